/*
 * Checks how serial bytes are turned into scanner pulses and button events, first as plain
 * functions and then through a real reader on a linked pair of ports. The table-driven tests go
 * from text to byte, back to text, and from byte to event. The port tests open one end, start the
 * reader with a code table and a clock function, and write to or take away the other end. Signals
 * come back through ReaderSpy, whose counts grow when this thread handles events, so the first
 * look at a count is a QTRY wait.
 */
#include "ptypair.h"
#include "run/serialinput.h"
#include "testmain.h"

#include <QElapsedTimer>
#include <QVariantList>

// Lets the kind travel in a QVariant, which the test table's column and QFETCH need. It stands at
// file scope, ahead of its first use.
Q_DECLARE_METATYPE(SerialEvent::Kind)

namespace {

// The reader thread's signals, recorded on this thread, which reads them (a QSignalSpy would
// record on the emitting thread while this one reads).
class ReaderSpy : public QObject
{
public:
    // The argument types are deduced from the signal's pointer, so one constructor serves signals
    // of different shapes; each call becomes one row with the arguments in signal order.
    template <typename... Args>
    ReaderSpy(SerialInput* input, void (SerialInput::*signal)(Args...))
    {
        connect(input, signal, this, [this](Args... args) { m_calls.append(QVariantList{QVariant::fromValue(args)...}); },
                Qt::QueuedConnection);
    }
    int size() const { return m_calls.size(); }
    const QVariantList& at(int i) const { return m_calls.at(i); }

private:
    QList<QVariantList> m_calls;
};

} // namespace

class TestSerialInput : public QObject
{
    Q_OBJECT
private slots:
    void parseCode_data();
    void parseCode();
    void codeText_data();
    void codeText();
    void byteMeaning_data();
    void byteMeaning();
    void bytesAreStampedWhenRead();
    void bytesBeforeStartWait();
    void missingPortSaysWhy_data();
    void missingPortSaysWhy();
    void vanishingPortIsReported();
};

// -1 marks text that names no byte. A single character stands for itself, so "1" gives 0x31 (49),
// while "97" is read as a number; 255 still fits and 256 does not.
void TestSerialInput::parseCode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("byte");
    QTest::newRow("character") << "a" << 0x61;
    QTest::newRow("digit is the character") << "1" << 0x31;
    QTest::newRow("decimal") << "97" << 97;
    QTest::newRow("hexadecimal") << "0x61" << 0x61;
    QTest::newRow("hexadecimal capitals") << "0X0D" << 0x0D;
    QTest::newRow("zero byte") << "0x00" << 0;
    QTest::newRow("largest") << "255" << 255;
    QTest::newRow("over a byte") << "256" << -1;
    QTest::newRow("word") << "ab" << -1;
    QTest::newRow("hex prefix alone") << "0x" << -1;
    QTest::newRow("empty") << "" << -1;
    // One character, but its code 0x20AC is above 255, so the single-character reading cannot give
    // a byte.
    QTest::newRow("beyond Latin-1") << QString(QChar(0x20AC)) << -1;
}

void TestSerialInput::parseCode()
{
    QFETCH(QString, text);
    QFETCH(int, byte);
    QCOMPARE(serialcodes::parse(text), byte);
}

void TestSerialInput::codeText_data()
{
    QTest::addColumn<int>("byte");
    QTest::addColumn<QString>("text");
    QTest::newRow("letter") << 0x61 << "a";
    QTest::newRow("digit") << 0x35 << "5";
    QTest::newRow("space is a number") << 0x20 << "0x20";
    QTest::newRow("control") << 0x0D << "0x0D";
    QTest::newRow("high") << 0xFF << "0xFF";
}

void TestSerialInput::codeText()
{
    QFETCH(int, byte);
    QFETCH(QString, text);
    QCOMPARE(serialcodes::text(byte), text);
    // The text must parse back to the same byte: 0x35 is written "5", which reads as the character
    // 0x35 and not as the number 5.
    QCOMPARE(serialcodes::parse(text), byte);
}

void TestSerialInput::byteMeaning_data()
{
    QTest::addColumn<int>("byte");
    QTest::addColumn<SerialEvent::Kind>("kind");
    QTest::addColumn<QString>("button");
    // A box that sends "5" for the scanner, "1" and "2" down, "a" and "b" up.
    QTest::newRow("pulse") << int('5') << SerialEvent::Pulse << "";
    QTest::newRow("press") << int('2') << SerialEvent::Press << "2";
    // A release carries the name of its button, not its own byte: 'a' reports "1", the name that
    // the press '1' also reports.
    QTest::newRow("release") << int('a') << SerialEvent::Release << "1";
    QTest::newRow("pulse wins over a button") << int('9') << SerialEvent::Pulse << "";
    QTest::newRow("unknown") << int('x') << SerialEvent::None << "";
    QTest::newRow("zero byte") << 0 << SerialEvent::None << "";
}

void TestSerialInput::byteMeaning()
{
    QFETCH(int, byte);
    QFETCH(SerialEvent::Kind, kind);
    QFETCH(QString, button);
    SerialCodes codes;
    codes.pulse = '5';
    codes.presses = {{'1', "1"}, {'2', "2"}, {'9', "9"}};
    codes.releases = {{'a', "1"}, {'b', "2"}};
    // '9' is already a press code; making it the pulse code too gives this row its clash. The row
    // is found by its tag, so renaming it there means renaming it here.
    if (QByteArray(QTest::currentDataTag()) == "pulse wins over a button")
        codes.pulse = '9';
    const SerialEvent event = serialcodes::map(codes, byte);
    QCOMPARE(event.kind, kind);
    QCOMPARE(event.button, button);
}

void TestSerialInput::bytesAreStampedWhenRead()
{
    REQUIRE_SOCAT();
    PtyPair pty;
    QVERIFY(pty.start());
    QVERIFY(pty.openWriter(pty.b()));
    SerialInput input;
    QString error;
    QVERIFY2(input.open({pty.a(), 115200, 8, "none", "1"}, &error), qPrintable(error));
    SerialCodes codes;
    codes.pulse = '5';
    codes.presses = {{'1', "1"}};
    codes.releases = {{'a', "1"}};
    QElapsedTimer clock;
    clock.start();
    // The reader stamps with the same clock that times the writes below, so the two can be
    // compared directly.
    input.start(codes, [&clock] { return clock.elapsed(); });
    ReaderSpy pulses(&input, &SerialInput::pulse);
    ReaderSpy presses(&input, &SerialInput::pressed);
    ReaderSpy releases(&input, &SerialInput::released);

    // The signals reach this thread only once all is written (it sleeps between the bytes):
    // stamps taken here would all come after the last byte, the reader's come with each.
    const std::vector<std::pair<char, int>> played{{'5', 100}, {'1', 150}, {'x', 170}, {'a', 230}, {'5', 300}};
    std::vector<qint64> wrote;
    for (const auto& [byte, at] : played) {
        while (clock.elapsed() < at)
            QThread::usleep(200);
        // Taken before the write, so a correct stamp cannot be smaller. The index follows the
        // played list: 0 and 4 are pulses, 1 the press, 3 the release; 2 is the unknown 'x'.
        wrote.push_back(clock.elapsed());
        QVERIFY(pty.write(byte));
        QThread::msleep(30);
    }
    // Held a while longer: whatever this thread stamped would come after.
    QThread::msleep(300);
    // At least 330 ms after the last write and before any event is handled, so a stamp made on
    // delivery would fail the upper bound.
    const qint64 lastWritten = clock.elapsed();
    QTRY_COMPARE(pulses.size(), 2);
    QTRY_COMPARE(releases.size(), 1);
    // No waiting here: the press was sent before the release, and queued signals from one thread
    // arrive in order.
    QCOMPARE(presses.size(), 1);
    // Each stamp comes after its byte's writing and before this thread could look at it;
    // how close it comes is the benchmark's figure.
    auto near = [&](const QList<QVariant>& signal, int argument, size_t index) {
        const qint64 time = signal.at(argument).toLongLong();
        return time >= wrote[index] && time < lastWritten;
    };
    QVERIFY2(near(pulses.at(0), 0, 0), qPrintable(pulses.at(0).at(0).toString()));
    QVERIFY(near(pulses.at(1), 0, 4));
    QCOMPARE(presses.at(0).at(0).toString(), QStringLiteral("1"));
    QVERIFY(near(presses.at(0), 1, 1));
    QCOMPARE(releases.at(0).at(0).toString(), QStringLiteral("1"));
    QVERIFY(near(releases.at(0), 1, 3));
}

void TestSerialInput::bytesBeforeStartWait()
{
    REQUIRE_SOCAT();
    PtyPair pty;
    QVERIFY(pty.start());
    QVERIFY(pty.openWriter(pty.b()));
    QVERIFY(pty.write('5')); // before the port opens: not this run's
    // Gives the byte time to reach the port before it is opened; arriving later, it would count as
    // a second pulse.
    QThread::msleep(50);
    SerialInput input;
    QVERIFY(input.open({pty.a(), 9600, 8, "none", "1"}, nullptr));
    QVERIFY(pty.write('5')); // after it opened, before the run reads: this run's
    QThread::msleep(50);
    // Connected before the start, because a byte is already waiting and its pulse could otherwise
    // be missed.
    ReaderSpy pulses(&input, &SerialInput::pulse);
    SerialCodes codes;
    codes.pulse = '5';
    input.start(codes, [] { return qint64(7); });
    QTRY_COMPARE(pulses.size(), 1);
    // The wait above ends at the first pulse; this one leaves time for a wrongly kept early byte
    // to show up as a second.
    QTest::qWait(100);
    QCOMPARE(pulses.size(), 1);
}

void TestSerialInput::missingPortSaysWhy_data()
{
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no such device") << "/nonexistent/ttyUSB7" << "/nonexistent/ttyUSB7 cannot be opened";
    QTest::newRow("no port chosen") << "" << "no port chosen";
}

void TestSerialInput::missingPortSaysWhy()
{
    QFETCH(QString, port);
    QFETCH(QString, reason);
    SerialInput input;
    QString error;
    QVERIFY(!input.open({port, 9600, 8, "none", "1"}, &error));
    // Matches part of the message, so further detail around the reason does not matter.
    QVERIFY2(error.contains(reason), qPrintable(error));
    QVERIFY(!input.isOpen());
}

void TestSerialInput::vanishingPortIsReported()
{
    REQUIRE_SOCAT();
    PtyPair pty;
    QVERIFY(pty.start());
    SerialInput input;
    QVERIFY(input.open({pty.a(), 9600, 8, "none", "1"}, nullptr));
    // No codes are needed, as no byte is sent. The fixed clock makes the time reported with the
    // loss exactly 1234.
    input.start(SerialCodes(), [] { return qint64(1234); });
    ReaderSpy lost(&input, &SerialInput::lost);
    pty.stop();
    QTRY_COMPARE(lost.size(), 1);
    QVERIFY2(lost.at(0).at(0).toString().contains(pty.a()), qPrintable(lost.at(0).at(0).toString()));
    QCOMPARE(lost.at(0).at(1).toLongLong(), qint64(1234));
    // Waited for, since the port may still count as open when the loss signal is handled.
    QTRY_VERIFY(!input.isOpen());
}

VORELIAN_TEST_MAIN(TestSerialInput)
#include "tst_serialinput.moc"
