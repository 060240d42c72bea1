/*
 * Checks how scanner pulses are numbered, compared with the project TR and laid out as sheet rows.
 * The helper pulsesAt turns plain times into numbered pulses for the warning and sheet checks,
 * while the ordering check hands unsorted pulses to numbered() directly. Warning texts are
 * compared in full, so a change of wording or number format fails here.
 */
#include "logs/scannerpulses.h"
#include "testmain.h"

Q_DECLARE_METATYPE(QVector<qint64>)

namespace {

QVector<ScannerPulse> pulsesAt(const QVector<qint64>& times)
{
    QVector<ScannerPulse> pulses;
    // The leading 0 is overwritten by numbered(), which counts from 1.
    for (qint64 time : times)
        pulses.append(ScannerPulse{0, time, false});
    return scannerpulses::numbered(pulses);
}

} // namespace

// What a run's scanner pulses tell against the project TR, and their sheet.
class TestScannerPulses : public QObject
{
    Q_OBJECT
private slots:
    void warnings_data();
    void warnings();
    void numberedInTimeOrder();
    void sheetRowsGiveIntervalAndSource();
};

void TestScannerPulses::warnings_data()
{
    QTest::addColumn<QVector<qint64>>("times");
    QTest::addColumn<int>("trMs");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("in step") << QVector<qint64>{0, 2000, 4000, 6000} << 2000 << QStringList{};
    // The last gap is two TRs. The mean is off as well, 8000 / 3 = 2666.7 ms, yet only the miss is
    // expected: it takes the place of the mean warning.
    QTest::newRow("missed pulse") << QVector<qint64>{0, 2000, 4000, 8000} << 2000
                                  << QStringList{QStringLiteral("Missed scanner pulse: pulse 4 at 8000 ms came 4000 ms after pulse 3 (TR 2000 ms)")};
    // A gap of 3000 ms is exactly 1.5 TR and must not count as missed, so the mean of 5000 / 2 =
    // 2500 ms is reported.
    QTest::newRow("one and a half TR is no miss") << QVector<qint64>{0, 2000, 5000} << 2000
                                                  << QStringList{QStringLiteral("Scanner pulses came every 2500.0 ms on average, but the project TR is 2000 ms")};
    QTest::newRow("mean off by 1.5 %") << QVector<qint64>{0, 2030, 4060, 6090} << 2000
                                       << QStringList{QStringLiteral("Scanner pulses came every 2030.0 ms on average, but the project TR is 2000 ms")};
    // 6057 / 3 = 2019 ms, 0.95 % above the TR, stays quiet.
    QTest::newRow("mean within 1 %") << QVector<qint64>{0, 2019, 4039, 6057} << 2000 << QStringList{};
    QTest::newRow("negative times before the first slide") << QVector<qint64>{-4000, -2000, 0, 2000} << 2000 << QStringList{};
    QTest::newRow("one pulse") << QVector<qint64>{0} << 2000 << QStringList{};
    // A TR of 0 turns off both checks, however uneven the pulses are.
    QTest::newRow("no TR") << QVector<qint64>{0, 100, 5000} << 0 << QStringList{};
}

void TestScannerPulses::warnings()
{
    QFETCH(QVector<qint64>, times);
    QFETCH(int, trMs);
    QFETCH(QStringList, expected);
    QCOMPARE(scannerpulses::warnings(pulsesAt(times), trMs), expected);
}

void TestScannerPulses::numberedInTimeOrder()
{
    // A key press and an emulated pulse may be recorded out of order across threads.
    const QVector<ScannerPulse> pulses = scannerpulses::numbered(
        {ScannerPulse{0, 2000, true}, ScannerPulse{0, 1990, false}, ScannerPulse{0, 0, true}});
    QCOMPARE(pulses.size(), 3);
    QCOMPARE(pulses.at(0).time, qint64(0));
    QCOMPARE(pulses.at(1).time, qint64(1990));
    QVERIFY(!pulses.at(1).emulated);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(pulses.at(i).number, i + 1);
}

void TestScannerPulses::sheetRowsGiveIntervalAndSource()
{
    QVector<ScannerPulse> pulses = pulsesAt({-2000, 0, 2001});
    pulses[2].emulated = true;
    const QList<QStringList> rows = scannerpulses::sheetRows(pulses);
    QCOMPARE(scannerpulses::sheetHeader(), (QStringList{"Pulse", "Time", "Interval", "Source"}));
    QCOMPARE(rows.size(), 3);
    // The first pulse has no predecessor, so its interval is empty rather than 0.
    QCOMPARE(rows.at(0), (QStringList{"1", "-2000", "", "scanner"}));
    QCOMPARE(rows.at(1), (QStringList{"2", "0", "2000", "scanner"}));
    QCOMPARE(rows.at(2), (QStringList{"3", "2001", "2001", "emulated"}));
}

VORELIAN_TEST_MAIN(TestScannerPulses)
#include "tst_scannerpulses.moc"
