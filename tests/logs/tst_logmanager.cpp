/*
 * Checks how LogManager turns live records into its media and slide lists, its debug report and
 * its presentation figures, and what a reset or a deletion does to them. Tests create records with
 * record() or through slides, and report() then picks them up from the list of live records. The
 * report's text is caught by a message handler that a test installs just around the calls it
 * examines. cleanup() takes that handler out, destroys the records and clears the pulses, since
 * LogManager outlives the single test.
 */
#include "app/applicationcore.h"
#include "logs/logmanager.h"
#include "model/infolog.h"
#include "model/slide.h"
#include "testmain.h"

#include <QThread>

#include <memory>
#include <vector>

namespace {

// At file level because a Qt message handler is a plain function and cannot carry state of its
// own.
QStringList s_lines;
// Doubles as the sign that capturing is on: it is set on installing and nulled on restoring.
// captureLines() calls it unchecked, so it must be valid for as long as that handler is installed.
QtMessageHandler s_previousHandler = nullptr;

// Keeps the report's lines (the debug log is its only output) and passes everything on.
void captureLines(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    // Warnings are passed on but not stored, so the expected lists contain debug lines only.
    // Passing on matters as well: QtTest's own handler has to see a message to match it against
    // ignoreMessage().
    if (type == QtDebugMsg)
        s_lines.append(text);
    s_previousHandler(type, context, text);
}

// The report block of one record, as it must appear in the debug log.
QStringList block(const QString& name, qint64 start, qint64 end, qint64 delta, bool withEffective)
{
    QStringList lines;
    // A record without a start time has this extra line in front of its name.
    if (start < 0)
        lines << QStringLiteral("COME MAI?");
    lines << QStringLiteral("Object Name: ") + name
          << QStringLiteral("   Teorically Presentation Time: %1").arg(start)
          << QStringLiteral("   Teorically Stop Time:         %1").arg(end)
          << QStringLiteral("   Teorically Delta Time:        %1").arg(delta);
    // The values are fixed at -1, so this form fits only records for which no effective times were
    // set.
    if (withEffective) {
        lines << QStringLiteral("*************************************")
              << QStringLiteral("   Effective Presentation Time:  -1")
              << QStringLiteral("   Effective Stop Time:          -1")
              << QStringLiteral("   Effective Delta Time:         -1");
    }
    lines << QStringLiteral("###############################################################");
    return lines;
}

} // namespace

class TestLogManager : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void reportGroupsMediaByNameAndStart();
    void reportListsSlidesOnceInOrder();
    void reportLines();
    void reportSaysWhatNeverReachedTheScreen();
    void resetEmptiesListsAndTotal();
    void stoppedRunReportsWithZeroTotal();
    void deletedRecordsLeaveTheLists();
    void reportListsPulsesAndWarns();
    void engineThreadReportsReachListenersOnTheLogsThread();

private:
    // A record without source, made to look like the given kind.
    InfoLog* record(int kind, const QString& name, qint64 start, qint64 end = -1);
    QList<InfoLog*> mediaEntry(const QString& name) const;

    LogManager* m_logs = nullptr;
    // Owns the records in the order of creation; deletedRecordsLeaveTheLists() erases them by
    // position.
    std::vector<std::unique_ptr<InfoLog>> m_records;
    std::vector<std::unique_ptr<Slide>> m_slides;
};

void TestLogManager::initTestCase()
{
    QVERIFY(ApplicationCore::instance()->waitForInitialisation());
    m_logs = LogManager::instance();
}

// The lists under test are built from the live records, so a leftover would falsify them. The
// captured lines are dropped for the same reason.
void TestLogManager::init()
{
    QVERIFY(m_logs->logElements().isEmpty());
    s_lines.clear();
}

void TestLogManager::cleanup()
{
    // Still set only if a test ended while capturing; the original handler then has to return
    // before the next test runs.
    if (s_previousHandler) {
        qInstallMessageHandler(s_previousHandler);
        s_previousHandler = nullptr;
    }
    m_records.clear();
    m_slides.clear();
    // Pulses belong to LogManager and not to a record, so destroying the records does not remove
    // them.
    m_logs->setPulses({}, 0);
}

InfoLog* TestLogManager::record(int kind, const QString& name, qint64 start, qint64 end)
{
    m_records.emplace_back(new InfoLog(nullptr));
    InfoLog* log = m_records.back().get();
    log->setLogSourceType(kind);
    log->setReferenceObjectName(name);
    // A negative value means "leave unset". The field then keeps its initial -1, which is what the
    // report prints for it.
    if (start >= 0)
        log->setStartTime(start);
    if (end >= 0)
        log->setEndTime(end);
    return log;
}

// The map holds its records wrapped in QVariant. An unknown name gives an empty list, so callers
// can compare without asking for the key first.
QList<InfoLog*> TestLogManager::mediaEntry(const QString& name) const
{
    QList<InfoLog*> list;
    for (const QVariant& value : m_logs->mediaList().value(name).toList())
        list.append(value.value<InfoLog*>());
    return list;
}

void TestLogManager::reportGroupsMediaByNameAndStart()
{
    // Created out of time order on purpose, the later showing of face.png first, so that order of
    // creation cannot pass for order by start time.
    InfoLog* late = record(0, QStringLiteral("face.png"), 5000, 7000);
    InfoLog* other = record(0, QStringLiteral("tone.wav"), 3000, 4000);
    InfoLog* early = record(0, QStringLiteral("face.png"), 1000, 2000);
    InfoLog* press = record(2, QStringLiteral("1"), 1500, 1700);
    QSignalSpy mediaSpy(m_logs, &LogManager::mediaListChanged);
    QSignalSpy elementsSpy(m_logs, &LogManager::logElementsChanged);

    m_logs->report();

    // The keys come back sorted as text, which puts "1" ahead of the letters.
    QCOMPARE(m_logs->mediaList().keys(),
             (QStringList{QStringLiteral("1"), QStringLiteral("face.png"), QStringLiteral("tone.wav")}));
    QCOMPARE(mediaEntry(QStringLiteral("face.png")), (QList<InfoLog*>{early, late}));
    QCOMPARE(mediaEntry(QStringLiteral("tone.wav")), QList<InfoLog*>{other});
    QCOMPARE(mediaEntry(QStringLiteral("1")), QList<InfoLog*>{press});
    QVERIFY(m_logs->slideList().isEmpty());
    // Across all names the records are ordered by start: 1000, 1500, 3000, 5000.
    const QList<InfoLog*> sorted{early, press, other, late};
    QCOMPARE(m_logs->logElements(), sorted);
    QCOMPARE(mediaSpy.count(), 1);
    QCOMPARE(elementsSpy.count(), 1);
    // The signal carries the sorted list itself, so a listener sees the same order as a caller of
    // logElements().
    QCOMPARE(elementsSpy.at(0).at(0).value<QList<InfoLog*>>(), sorted);
}

void TestLogManager::reportListsSlidesOnceInOrder()
{
    Slide source;
    m_slides.emplace_back(new Slide(source, true));
    m_slides.emplace_back(new Slide(source, true));
    // The slide created first starts later, so the expected order below is the reverse of
    // creation.
    m_slides[0]->infoLog()->setStartTime(400);
    m_slides[1]->infoLog()->setStartTime(0);
    record(0, QStringLiteral("face.png"), 100);

    m_logs->report();
    // The second call must rebuild the lists; appending would give four slides and two entries for
    // face.png.
    m_logs->report();

    const QVariantList slides = m_logs->slideList();
    // The template source is alive during both reports but is not among the slides; only the two
    // copies are.
    QCOMPARE(slides.size(), 2);
    QCOMPARE(slides.at(0).value<InfoLog*>(), m_slides[1]->infoLog());
    QCOMPARE(slides.at(1).value<InfoLog*>(), m_slides[0]->infoLog());
    QCOMPARE(m_logs->mediaList().size(), 1);
    QCOMPARE(mediaEntry(QStringLiteral("face.png")).size(), 1);
}

void TestLogManager::reportLines()
{
    record(0, QStringLiteral("face.png"), 1000, 3000);
    record(2, QStringLiteral("1"), 1200, 1400);
    // Has neither start nor end, so it sorts before the others with -1. It is not counted as never
    // shown at the end, because that count follows the flag set by setNeverShown() and not missing
    // times.
    record(0, QStringLiteral("never.png"), -1);

    s_previousHandler = qInstallMessageHandler(captureLines);
    m_logs->report();
    // Taken out before the comparison, so that output of the checks is not captured as well.
    qInstallMessageHandler(s_previousHandler);
    s_previousHandler = nullptr;

    QStringList expected{QStringLiteral("******************************* REPORT ****************************")};
    expected << block(QStringLiteral("never.png"), -1, -1, -1, true)
             << block(QStringLiteral("face.png"), 1000, 3000, 2000, true)
             << block(QStringLiteral("1"), 1200, 1400, 200, false)
             << QStringLiteral("Dropped frames: 0") << QStringLiteral("Largest onset lateness: 0 ms")
             << QStringLiteral("Records never shown: 0");
    QCOMPARE(s_lines, expected);
}

void TestLogManager::reportSaysWhatNeverReachedTheScreen()
{
    InfoLog* shown = record(0, QStringLiteral("face.png"), 1000, 3000);
    // Planned for 1000 and seen at 1033, which gives the 33 ms of lateness expected below. The
    // other record has no effective start and adds nothing to that figure.
    shown->setEffectiveStartTime(1033);
    shown->setEffectiveStartFrame(7);
    InfoLog* missed = record(0, QStringLiteral("flash.png"), 3000, 3020);
    missed->setNeverShown(true);
    // One dropped frame at a frame interval of 1000 / 60, about 16.7 ms.
    m_logs->setFrameFigures(1, 1000.0 / 60);
    QSignalSpy figures(m_logs, &LogManager::presentationFiguresChanged);

    s_previousHandler = qInstallMessageHandler(captureLines);
    m_logs->report();
    qInstallMessageHandler(s_previousHandler);
    s_previousHandler = nullptr;

    QVERIFY(s_lines.contains(QStringLiteral("   First Frame:                  7")));
    const int flash = int(s_lines.indexOf(QStringLiteral("Object Name: flash.png")));
    // indexOf() gives -1 when the line is missing, and the offset below would then point into
    // another record.
    QVERIFY(flash > 0);
    // Counted from the name line: three planned times, the line of stars and three effective times
    // come first, so "not shown" is the eighth line after it.
    QCOMPARE(s_lines.at(flash + 8), QStringLiteral("   not shown"));
    QCOMPARE(s_lines.mid(s_lines.size() - 3),
             QStringList({QStringLiteral("Dropped frames: 1"), QStringLiteral("Largest onset lateness: 33 ms"),
                          QStringLiteral("Records never shown: 1")}));
    QCOMPARE(m_logs->droppedFrames(), 1);
    QCOMPARE(m_logs->largestOnsetLateness(), qint64(33));
    QCOMPARE(m_logs->recordsNeverShown(), 1);
    QVERIFY(figures.count() >= 1);

    // A new run starts from nothing.
    m_logs->resetRun();
    QCOMPARE(m_logs->droppedFrames(), 0);
    QCOMPARE(m_logs->recordsNeverShown(), 0);
    // Compared with 0.0 exactly, which works because the reset assigns zero and does not calculate
    // it.
    QCOMPARE(m_logs->frameIntervalMs(), 0.0);
}

void TestLogManager::resetEmptiesListsAndTotal()
{
    record(0, QStringLiteral("face.png"), 100);
    m_logs->report();
    // Needs to differ from 0, otherwise the reset would have nothing to announce for the total.
    m_logs->setTotalDuration(6000);
    QSignalSpy mediaSpy(m_logs, &LogManager::mediaListChanged);
    QSignalSpy slideSpy(m_logs, &LogManager::slideListChanged);
    QSignalSpy totalSpy(m_logs, &LogManager::totalDurationChanged);

    m_logs->resetRun();

    QVERIFY(m_logs->mediaList().isEmpty());
    QVERIFY(m_logs->slideList().isEmpty());
    QCOMPARE(m_logs->totalDuration(), qint64(0));
    QCOMPARE(mediaSpy.count(), 1);
    QCOMPARE(slideSpy.count(), 1);
    QCOMPARE(totalSpy.count(), 1);
    // The live records stay listed.
    QCOMPARE(m_logs->logElements().size(), 1);

    // The total is already 0, so a second reset does not signal it again and the count stays at 1.
    m_logs->resetRun();
    QCOMPARE(totalSpy.count(), 1);
}

// A run that was stopped sets its total to 0, the value it already has after the reset, so no
// change is signalled. The report must still print the record and fill the media list.
void TestLogManager::stoppedRunReportsWithZeroTotal()
{
    record(0, QStringLiteral("face.png"), 100, 300);
    m_logs->resetRun();
    QSignalSpy totalSpy(m_logs, &LogManager::totalDurationChanged);

    s_previousHandler = qInstallMessageHandler(captureLines);
    m_logs->setTotalDuration(0);
    m_logs->report();
    qInstallMessageHandler(s_previousHandler);
    s_previousHandler = nullptr;

    QCOMPARE(m_logs->totalDuration(), qint64(0));
    QCOMPARE(totalSpy.count(), 0);
    QVERIFY(s_lines.contains(QStringLiteral("Object Name: face.png")));
    QCOMPARE(mediaEntry(QStringLiteral("face.png")).size(), 1);
}

void TestLogManager::deletedRecordsLeaveTheLists()
{
    Slide source;
    m_slides.emplace_back(new Slide(source, true));
    m_slides[0]->infoLog()->setStartTime(0);
    InfoLog* first = record(0, QStringLiteral("face.png"), 100, 300);
    record(0, QStringLiteral("face.png"), 500, 700);
    record(0, QStringLiteral("tone.wav"), 100, 900);
    m_logs->report();
    QSignalSpy mediaSpy(m_logs, &LogManager::mediaListChanged);
    QSignalSpy slideSpy(m_logs, &LogManager::slideListChanged);

    // The run's copies go (a new project, the next run): the lists keep no pointer to them,
    // and say so once.
    m_records.erase(m_records.begin() + 2);
    // The entry at position 2 was erased first; the other way round the remaining entries would
    // have moved down by one. What is left is the second face.png.
    m_records.erase(m_records.begin());
    m_slides.clear();
    // The only record of tone.wav is gone, so its key must go too instead of staying with an empty
    // list.
    QCOMPARE(m_logs->mediaList().keys(), QStringList{QStringLiteral("face.png")});
    QCOMPARE(mediaEntry(QStringLiteral("face.png")).size(), 1);
    // The pointer first is dangling by now and is only compared as an address, never followed.
    QVERIFY(mediaEntry(QStringLiteral("face.png")).first() != first);
    QVERIFY(m_logs->slideList().isEmpty());
    // The lists are correct at once, but the signal comes later from the event loop, which lets
    // three deletions share one notification.
    QCOMPARE(mediaSpy.count(), 0);
    // Keeps the event loop running until the signal arrives; a plain comparison would fail here.
    QTRY_COMPARE(mediaSpy.count(), 1);
    QCOMPARE(slideSpy.count(), 1);
    QCOMPARE(mediaSpy.at(0).at(0).toMap(), m_logs->mediaList());
    // Gives a second, unwanted signal time to arrive before the count is checked again.
    QTest::qWait(20);
    QCOMPARE(mediaSpy.count(), 1);
}

void TestLogManager::reportListsPulsesAndWarns()
{
    // Out of order as the engine may record them; the third is emulated.
    m_logs->setPulses({ScannerPulse{0, 2000, false}, ScannerPulse{0, 0, false}, ScannerPulse{0, 4000, true},
                       ScannerPulse{0, 8000, false}},
                      2000);
    // Pulse 4 comes 8000 - 4000 = 4000 ms after pulse 3, twice the TR of 2000 ms, so one pulse is
    // missing in between. The text uses the numbers given after sorting.
    QTest::ignoreMessage(QtWarningMsg, "Missed scanner pulse: pulse 4 at 8000 ms came 4000 ms after pulse 3 (TR 2000 ms)");

    s_previousHandler = qInstallMessageHandler(captureLines);
    m_logs->report();
    qInstallMessageHandler(s_previousHandler);
    s_previousHandler = nullptr;

    // Pulses are listed by time and numbered from 1, although they were passed unsorted and with
    // number 0. The first has no interval, and the emulated one is marked. The warning is absent
    // because only debug lines are captured.
    const QStringList expected{QStringLiteral("******************************* REPORT ****************************"),
                               QStringLiteral("Scanner pulses: 4"),
                               QStringLiteral("   Pulse 1 at 0 ms"),
                               QStringLiteral("   Pulse 2 at 2000 ms, interval 2000 ms"),
                               QStringLiteral("   Pulse 3 at 4000 ms, interval 2000 ms (emulated)"),
                               QStringLiteral("   Pulse 4 at 8000 ms, interval 4000 ms"),
                               QStringLiteral("Dropped frames: 0"),
                               QStringLiteral("Largest onset lateness: 0 ms"),
                               QStringLiteral("Records never shown: 0")};
    QCOMPARE(s_lines, expected);
    QCOMPARE(m_logs->pulses().at(3).number, 4);

    // A new run starts without them.
    m_logs->resetRun();
    QVERIFY(m_logs->pulses().isEmpty());
}

void TestLogManager::engineThreadReportsReachListenersOnTheLogsThread()
{
    record(0, QStringLiteral("face.png"), 0, 1000);
    // What the interface binds to hears every notifier on its own thread, whoever reported.
    QStringList heard;
    // Filled in step with heard, one entry per signal received.
    QList<QThread*> threads;
    // Returns a handler for one signal. It copies name, whose parameter ends with this call, but
    // refers to the two lists, so the connections must not outlive this function.
    auto listen = [&](const char* name) {
        return [&heard, &threads, name] {
            heard << QString::fromLatin1(name);
            threads << QThread::currentThread();
        };
    };
    // A direct connection runs the handler on the thread that emits. An automatic one would move
    // the call to this object's thread and hide an emission from the wrong one.
    QList<QMetaObject::Connection> connections{
        connect(m_logs, &LogManager::presentationFiguresChanged, this, listen("figures"), Qt::DirectConnection),
        connect(m_logs, &LogManager::totalDurationChanged, this, listen("total"), Qt::DirectConnection),
        connect(m_logs, &LogManager::slideListChanged, this, listen("slides"), Qt::DirectConnection),
        connect(m_logs, &LogManager::logElementsChanged, this, listen("records"), Qt::DirectConnection)};

    // Stands in for the engine by making the calls of a whole run, from reset to report, on
    // another thread.
    std::unique_ptr<QThread> engine(QThread::create([this] {
        m_logs->resetRun();
        m_logs->setFrameFigures(2, 1000.0 / 60);
        m_logs->setTotalDuration(1000);
        m_logs->report();
    }));
    engine->start();
    // wait() blocks this thread without running its event loop, so notifications queued for it are
    // delivered only in the check below.
    QVERIFY(engine->wait(10000));
    QTRY_VERIFY(heard.contains(QStringLiteral("records")));
    // The handlers write into local lists, and destroying the records in cleanup() can signal
    // again, so they are disconnected before those lists go.
    for (const QMetaObject::Connection& c : connections)
        disconnect(c);
    for (const char* name : {"figures", "total", "slides", "records"})
        QVERIFY2(heard.contains(QLatin1String(name)), name);
    // Compares with the thread LogManager lives on, for each notification and not just the last.
    for (QThread* thread : qAsConst(threads))
        QCOMPARE(thread, m_logs->thread());
}

VORELIAN_TEST_MAIN(TestLogManager)
#include "tst_logmanager.moc"
