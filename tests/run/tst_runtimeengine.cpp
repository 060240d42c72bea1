#include "app/applicationcore.h"
#include "logs/logmanager.h"
#include "model/infolog.h"
#include "model/slide.h"
#include "project/timeline.h"
#include "run/runtimeengine.h"
#include "emissionthreads.h"
#include "testmain.h"
#include "util/handoff.h"

#include <QElapsedTimer>
#include <QThread>
#include <QTime>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Generous bound on how late a run may end on a busy shared machine; the orders and lower
// bounds are what the tests hold the engine to.
const qint64 Slack = 400;

// Collects engine signals in the GUI thread. Signals from the engine thread arrive queued,
// so the list is only ever touched here.
class Recorder : public QObject
{
public:
    explicit Recorder(RunTimeEngine* engine)
    {
        connect(engine, &RunTimeEngine::waitingChanged, this, [this](bool v) { waiting.append(v); });
        connect(engine, &RunTimeEngine::runningChanged, this, [this](bool v) { running.append(v); });
        connect(engine, &RunTimeEngine::dummyCountdown, this, [this](const QString& t) { countdown.append(t); });
        connect(engine, &RunTimeEngine::currentMsecChanged, this, [this](qint64 v) { msec.append(v); });
        connect(engine, &RunTimeEngine::currentRuntimeIndexChanged, this, [this](int v) { index.append(v); });
    }
    QList<bool> waiting;
    QList<bool> running;
    QStringList countdown;
    QList<qint64> msec;
    QList<int> index;
};

// Runs an action on the GUI thread, and waits for it, the moment the engine thread begins
// writing its end-of-run report.
QtMessageHandler g_previousHandler = nullptr;
std::function<void()> g_atReport;

void reportHook(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (QThread::currentThread() != qApp->thread() && g_atReport
        && message.startsWith(QLatin1String("******************************* REPORT"))) {
        const std::function<void()> action = std::move(g_atReport);
        g_atReport = nullptr;
        runOnThreadOf(qApp, action);
    }
    g_previousHandler(type, context, message);
}

} // namespace

class TestRunTimeEngine : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void previewStartsAtOnce_data();
    void previewStartsAtOnce();
    void startWaitTakesOnlyItsKey();
    void threeSlidesRunInOrder();
    void pauseHoldsTheSlideClock();
    void pauseInTheLastPassOfASlide();
    void pressAfterAPauseOnTheRunClock();
    void stopBeforeFirstSlide_data();
    void stopBeforeFirstSlide();
    void countdownTextsDecreaseThenEmpty();
    void zeroLengthLastSlideEndsTheRun();
    void endWaitGivesUp();
    void startRunIgnoredWhileRunningOrEmpty();
    void reportSurvivesRunCopiesDeletedMeanwhile();
    void startKeyPressesArePulses();
    void emulatorReleasesTheRunAndPulsesEachTr_data();
    void emulatorReleasesTheRunAndPulsesEachTr();
    void lateSwitch_data();
    void lateSwitch();
    void runCopiesChangeOnlyOnTheirThread();

private:
    QVariantList makeSlides(int count, int trMs);
    // Runs the event loop until the engine thread has ended and its queued signals are in.
    bool finish(RunTimeEngine& engine, int timeoutMs);

    ApplicationCore* m_core = nullptr;
    std::vector<std::unique_ptr<Slide>> m_slides;
};

void TestRunTimeEngine::initTestCase()
{
    m_core = ApplicationCore::instance();
    QVERIFY(m_core->waitForInitialisation());
}

void TestRunTimeEngine::cleanup()
{
    m_slides.clear();
}

QVariantList TestRunTimeEngine::makeSlides(int count, int trMs)
{
    m_core->timeline()->editCurrentProjectTRDuration(trMs);
    Slide source;
    QVariantList list;
    for (int i = 0; i < count; ++i) {
        source.setOriginalFileName(QStringLiteral("slide%1").arg(i));
        m_slides.emplace_back(new Slide(source, true));
        list.append(QVariant::fromValue<QObject*>(m_slides.back().get()));
    }
    return list;
}

bool TestRunTimeEngine::finish(RunTimeEngine& engine, int timeoutMs)
{
    // Set on the engine thread as its last act, so that everything it wrote is visible
    // here once the flag reads true. The run cannot end unseen before this: its first and
    // last steps wait for this thread's event loop.
    auto done = std::make_shared<std::atomic<bool>>(false);
    const QMetaObject::Connection connection = connect(
        &engine, &QThread::finished, &engine, [done] { done->store(true); }, Qt::DirectConnection);
    QElapsedTimer timer;
    timer.start();
    while (!done->load() && timer.elapsed() < timeoutMs)
        QTest::qWait(5);
    disconnect(connection);
    if (!done->load() || !engine.wait(1000))
        return false;
    QCoreApplication::processEvents();
    return true;
}

void TestRunTimeEngine::previewStartsAtOnce_data()
{
    QTest::addColumn<int>("startKey");
    QTest::addColumn<int>("dummyScanTime");
    QTest::newRow("start key") << int(Qt::Key_Space) << 0;
    QTest::newRow("start key and dummy scans") << int(Qt::Key_Space) << 5000;
    QTest::newRow("dummy scans only") << -1 << 5000;
}

void TestRunTimeEngine::previewStartsAtOnce()
{
    QFETCH(int, startKey);
    QFETCH(int, dummyScanTime);
    RunTimeEngine engine;
    Recorder recorder(&engine);
    const QVariantList slides = makeSlides(2, 50);

    QElapsedTimer wall;
    wall.start();
    engine.startRun(slides, true, dummyScanTime, startKey);
    QVERIFY(finish(engine, 4000));

    QVERIFY(wall.elapsed() < 100 + Slack);
    QVERIFY(recorder.waiting.isEmpty());
    QCOMPARE(recorder.countdown, QStringList{QString()});
    QCOMPARE(m_slides[0]->infoLog()->startTime(), qint64(0));
    QVERIFY(m_slides[1]->infoLog()->endTime() >= 100);
    QCOMPARE(engine.startKey(), startKey);
    QCOMPARE(engine.dummyScanTime(), dummyScanTime);
}

void TestRunTimeEngine::startWaitTakesOnlyItsKey()
{
    RunTimeEngine engine;
    Recorder recorder(&engine);
    const QVariantList slides = makeSlides(1, 50);

    // A start key before the run waits is not remembered.
    engine.checkStartKey(Qt::Key_Space);
    engine.startRun(slides, false, 0, Qt::Key_Space);
    QTRY_VERIFY_WITH_TIMEOUT(engine.waiting(), 2000);

    engine.checkStartKey(Qt::Key_A);
    QTest::qWait(150);
    QVERIFY(engine.waiting());
    QVERIFY(!m_slides[0]->visible());
    QCOMPARE(m_slides[0]->infoLog()->startTime(), qint64(-1));

    engine.checkStartKey(Qt::Key_Space);
    QVERIFY(finish(engine, 2000));
    QCOMPARE(recorder.waiting, (QList<bool>{true, false}));
    QCOMPARE(m_slides[0]->infoLog()->startTime(), qint64(0));
    QVERIFY(m_slides[0]->infoLog()->endTime() >= 50);
}

void TestRunTimeEngine::threeSlidesRunInOrder()
{
    RunTimeEngine engine;
    Recorder recorder(&engine);
    LogManager* logs = LogManager::instance();
    const QVariantList slides = makeSlides(3, 200);

    QElapsedTimer wall;
    wall.start();
    engine.startRun(slides, false, 0, -1);
    QVERIFY(finish(engine, 600 + 2 * Slack));
    const qint64 elapsed = wall.elapsed();

    QVERIFY2(elapsed >= 600 && elapsed < 600 + Slack, qPrintable(QString::number(elapsed)));
    QCOMPARE(engine.currentRuntimeIndex(), 3);
    QCOMPARE(engine.currentMsec(), qint64(0));
    QVERIFY(!engine.running());
    QCOMPARE(recorder.running, (QList<bool>{true, false}));
    QCOMPARE(recorder.index, QList<int>{0});
    QVERIFY(recorder.waiting.isEmpty());
    QCOMPARE(recorder.msec.last(), qint64(0));
    // The run time climbs while the slides are shown.
    const QList<qint64> shown = recorder.msec.mid(0, recorder.msec.size() - 1);
    QVERIFY(std::is_sorted(shown.begin(), shown.end()));
    QVERIFY(shown.last() >= 400);

    const qint64 total = logs->totalDuration();
    QVERIFY2(total >= 600 && total < 600 + Slack, qPrintable(QString::number(total)));

    // Each slide's record opens where the previous one closed and lasts at least its length.
    qint64 previousEnd = 0;
    for (const auto& slide : m_slides) {
        const InfoLog* record = slide->infoLog();
        QCOMPARE(record->startTime(), previousEnd);
        QVERIFY(record->deltaTime() >= 200);
        QCOMPARE(record->localStartTime(), qint64(0));
        QVERIFY(record->localEndTime() >= 200);
        QVERIFY(!slide->visible());
        QVERIFY(!slide->running());
        previousEnd = record->endTime();
    }
    QCOMPARE(previousEnd, total);
    const QVariantList slideList = logs->slideList();
    QCOMPARE(slideList.size(), 3);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(slideList.at(i).value<InfoLog*>(), m_slides[size_t(i)]->infoLog());
}

void TestRunTimeEngine::pauseHoldsTheSlideClock()
{
    RunTimeEngine engine;
    Recorder recorder(&engine);
    QSignalSpy pauseSpy(&engine, &RunTimeEngine::isInPauseChanged);
    const QVariantList slides = makeSlides(3, 300);
    const qint64 pauseMs = 400;

    QElapsedTimer wall;
    wall.start();
    engine.startRun(slides, true, 0, -1);
    QTRY_VERIFY_WITH_TIMEOUT(m_slides[1]->visible(), 2000);
    engine.setPaused(true);
    QTest::qWait(50);
    const qint64 held = engine.currentMsec();
    QTest::qWait(int(pauseMs) - 50);
    QCOMPARE(engine.currentMsec(), held);
    QVERIFY(m_slides[1]->visible());
    engine.setPaused(false);
    QVERIFY(finish(engine, 900 + int(pauseMs) + 2 * int(Slack)));

    QVERIFY(wall.elapsed() >= 900 + pauseMs);
    QCOMPARE(pauseSpy.count(), 2);
    // The pause is left out of the paused slide's own times.
    const InfoLog* second = m_slides[1]->infoLog();
    QVERIFY(second->deltaTime() >= 300);
    QVERIFY2(second->deltaTime() < 300 + Slack, qPrintable(QString::number(second->deltaTime())));
    QVERIFY(second->localEndTime() < 300 + Slack);
    QVERIFY(held < 600);
    QVERIFY(!recorder.msec.isEmpty());
}

void TestRunTimeEngine::pauseInTheLastPassOfASlide()
{
    RunTimeEngine engine;
    const QVariantList slides = makeSlides(2, 200);
    // On the engine thread: pause near the end of the first slide and hold the engine until
    // the slide's time is up, so that the pass that ends the slide is the one that pauses.
    std::atomic<bool> paused{false};
    connect(m_slides[0].get(), &Slide::runningProgressChanged, m_slides[0].get(),
            [&](qlonglong local) {
                if (local < 150 || paused.exchange(true))
                    return;
                engine.setPaused(true);
                QThread::msleep(200 - local + 30);
            },
            Qt::DirectConnection);

    engine.startRun(slides, true, 0, -1);
    QTRY_VERIFY_WITH_TIMEOUT(engine.isInPause(), 2000);
    QTest::qWait(300);
    QVERIFY(!m_slides[1]->visible());
    QElapsedTimer afterPause;
    afterPause.start();
    engine.setPaused(false);
    QVERIFY(finish(engine, 200 + 2 * int(Slack)));

    // The pause belongs to the slide that ended; the next one is still shown its full length.
    QVERIFY2(afterPause.elapsed() >= 190, qPrintable(QString::number(afterPause.elapsed())));
    const InfoLog* first = m_slides[0]->infoLog();
    QVERIFY(first->localEndTime() >= 200);
    QVERIFY(first->localEndTime() < 200 + Slack);
    const InfoLog* second = m_slides[1]->infoLog();
    QCOMPARE(second->localStartTime(), qint64(0));
    QVERIFY(second->localEndTime() >= 200);
    QCOMPARE(second->startTime(), first->endTime());
}

void TestRunTimeEngine::pressAfterAPauseOnTheRunClock()
{
    RunTimeEngine engine;
    const QVariantList slides = makeSlides(3, 300);
    const qint64 pauseMs = 400;
    engine.startRun(slides, true, 0, -1);
    QTRY_VERIFY_WITH_TIMEOUT(m_slides[0]->visible(), 2000);
    engine.setPaused(true);
    QTest::qWait(int(pauseMs));
    engine.setPaused(false);
    QTRY_VERIFY_WITH_TIMEOUT(m_slides[1]->visible(), 2000);
    engine.userInputDevicePressed(QStringLiteral("1"), QStringLiteral("Box"), QStringLiteral("Left"));
    QTest::qWait(50);
    engine.userInputDeviceReleased(QStringLiteral("1"));
    QVERIFY(finish(engine, 900 + 2 * int(Slack)));

    const InfoLog* press = nullptr;
    for (InfoLog* record : LogManager::instance()->logElements()) {
        if (record->logSourceType() == 2)
            press = record;
    }
    QVERIFY(press);
    // The record's own times leave the pause out; on the run's clock, which stamps the slides,
    // the press comes after the second slide's onset, the pause included.
    const qint64 onRunClock = press->extraData().value(QStringLiteral("runPressMsec")).toLongLong();
    const qint64 released = press->extraData().value(QStringLiteral("runReleaseMsec")).toLongLong();
    QVERIFY2(onRunClock - press->startTime() >= pauseMs - 20,
             qPrintable(QStringLiteral("%1 %2").arg(onRunClock).arg(press->startTime())));
    QVERIFY(onRunClock >= m_slides[1]->infoLog()->startTime());
    QVERIFY(onRunClock < m_slides[1]->infoLog()->endTime());
    QVERIFY(released - onRunClock >= 50);
}

void TestRunTimeEngine::stopBeforeFirstSlide_data()
{
    QTest::addColumn<int>("startKey");
    QTest::addColumn<int>("dummyScanTime");
    QTest::newRow("during the start wait") << int(Qt::Key_Space) << 0;
    QTest::newRow("during the countdown") << -1 << 5000;
}

void TestRunTimeEngine::stopBeforeFirstSlide()
{
    QFETCH(int, startKey);
    QFETCH(int, dummyScanTime);
    RunTimeEngine engine;
    Recorder recorder(&engine);
    LogManager* logs = LogManager::instance();
    logs->setTotalDuration(1234);
    const QVariantList slides = makeSlides(2, 100);
    QSignalSpy shown(m_slides[0].get(), &Slide::visibleChanged);

    QElapsedTimer wall;
    wall.start();
    engine.startRun(slides, false, dummyScanTime, startKey);
    QTRY_VERIFY_WITH_TIMEOUT(engine.waiting(), 2000);
    QTest::qWait(100);
    engine.requestStop();
    QVERIFY(finish(engine, 2000));

    QVERIFY(wall.elapsed() < 2000);
    QCOMPARE(shown.count(), 0);
    QCOMPARE(m_slides[0]->infoLog()->startTime(), qint64(-1));
    QCOMPARE(logs->totalDuration(), qint64(0));
    QCOMPARE(recorder.running, (QList<bool>{true, false}));
    QCOMPARE(recorder.waiting, (QList<bool>{true, false}));
    QVERIFY(recorder.countdown.last().isEmpty());
    QVERIFY(!engine.waiting());
}

void TestRunTimeEngine::countdownTextsDecreaseThenEmpty()
{
    RunTimeEngine engine;
    Recorder recorder(&engine);
    const QVariantList slides = makeSlides(1, 50);
    const int dummy = 300;

    QElapsedTimer wall;
    wall.start();
    engine.startRun(slides, false, dummy, -1);
    QVERIFY(finish(engine, 2000));
    QVERIFY(wall.elapsed() >= dummy + 50);

    QStringList texts = recorder.countdown;
    QVERIFY(texts.size() > 10);
    QCOMPARE(texts.count(QString()), 1);
    QVERIFY(texts.takeLast().isEmpty());
    QList<int> remaining;
    for (const QString& text : texts) {
        const QTime time = QTime::fromString(text, QStringLiteral("mm:ss.zzz"));
        QVERIFY2(time.isValid(), qPrintable(text));
        remaining.append(QTime(0, 0).msecsTo(time));
    }
    QVERIFY(remaining.first() <= dummy);
    QVERIFY(remaining.first() > dummy - 100);
    QVERIFY(remaining.last() > 0);
    QVERIFY(remaining.last() < 50);
    QVERIFY(std::is_sorted(remaining.rbegin(), remaining.rend()));
    QCOMPARE(recorder.waiting, (QList<bool>{true, false}));
    // The first slide starts after the countdown, on a clock of its own.
    QCOMPARE(m_slides[0]->infoLog()->startTime(), qint64(0));
}

void TestRunTimeEngine::zeroLengthLastSlideEndsTheRun()
{
    // A slide of no length opens and closes its record at the same time, so the record
    // never gets a delta; the end of the run must not wait for one.
    RunTimeEngine engine;
    const QVariantList slides = makeSlides(1, 0);
    QElapsedTimer wall;
    wall.start();
    engine.startRun(slides, false, 0, -1);
    QVERIFY(finish(engine, 2000));
    QVERIFY(wall.elapsed() < 1000);
    const InfoLog* record = m_slides[0]->infoLog();
    QCOMPARE(record->startTime(), record->endTime());
    QCOMPARE(record->deltaTime(), qint64(-1));
}

void TestRunTimeEngine::endWaitGivesUp()
{
    RunTimeEngine engine;
    engine.setEndWaitLimits(50, 200);
    const QVariantList slides = makeSlides(1, 50);
    // Something reopens the record just after the slide closes it.
    InfoLog* record = m_slides[0]->infoLog();
    connect(m_slides[0].get(), &Slide::visibleChanged, record,
            [record](bool visible) {
                if (!visible)
                    record->setEndTime(-1);
            },
            Qt::DirectConnection);

    QTest::ignoreMessage(QtWarningMsg, "The last slide's timing record did not close; ending the run without it");
    QElapsedTimer wall;
    wall.start();
    engine.startRun(slides, false, 0, -1);
    QVERIFY(finish(engine, 3000));
    QVERIFY(wall.elapsed() >= 50 + 200);
    QVERIFY(LogManager::instance()->totalDuration() >= 50);
}

void TestRunTimeEngine::startRunIgnoredWhileRunningOrEmpty()
{
    RunTimeEngine engine;
    engine.startRun(QVariantList(), false, 0, -1);
    QVERIFY(!engine.isRunning());

    const QVariantList first = makeSlides(1, 50);
    const QVariantList second = makeSlides(1, 50);
    engine.startRun(first, false, 0, Qt::Key_Space);
    QTRY_VERIFY_WITH_TIMEOUT(engine.waiting(), 2000);
    engine.startRun(second, true, 1000, Qt::Key_A);
    QCOMPARE(engine.startKey(), int(Qt::Key_Space));
    engine.checkStartKey(Qt::Key_Space);
    QVERIFY(finish(engine, 2000));
    QVERIFY(m_slides[0]->infoLog()->endTime() >= 50);
    QCOMPARE(m_slides[1]->infoLog()->startTime(), qint64(-1));
}

void TestRunTimeEngine::reportSurvivesRunCopiesDeletedMeanwhile()
{
    RunTimeEngine engine;
    const QVariantList slides = makeSlides(3, 20);
    // The interface may delete the run copies (and with them their records) while the engine
    // thread writes the report.
    g_atReport = [this] { m_slides.clear(); };
    g_previousHandler = qInstallMessageHandler(reportHook);
    engine.startRun(slides, true, 0, -1);
    const bool finished = finish(engine, 4000);
    qInstallMessageHandler(g_previousHandler);
    QVERIFY(finished);
    QVERIFY(m_slides.empty());
    QVERIFY(!g_atReport);
    // What is published afterwards never names a record that is gone.
    LogManager* logs = LogManager::instance();
    QVERIFY(logs->slideList().isEmpty());
    QVERIFY(logs->mediaList().isEmpty());
    QVERIFY(logs->logElements().isEmpty());
}

void TestRunTimeEngine::startKeyPressesArePulses()
{
    RunTimeEngine engine;
    LogManager* logs = LogManager::instance();
    const QVariantList slides = makeSlides(3, 200);
    RunOptions options;
    options.trMs = 200;

    engine.startRun(slides, false, 0, Qt::Key_Space, options);
    // Before the run waits for it, the start key is nothing.
    engine.checkStartKey(Qt::Key_Space);
    QTRY_VERIFY_WITH_TIMEOUT(engine.waiting(), 2000);
    QTest::qWait(20);
    engine.checkStartKey(Qt::Key_Space);
    QTRY_VERIFY_WITH_TIMEOUT(m_slides[1]->visible(), 2000);
    engine.checkStartKey(Qt::Key_Space);
    engine.checkStartKey(Qt::Key_A);
    QTRY_VERIFY_WITH_TIMEOUT(m_slides[2]->visible(), 2000);
    engine.checkStartKey(Qt::Key_Space);
    QVERIFY(finish(engine, 2000));

    const QVector<ScannerPulse> pulses = logs->pulses();
    QCOMPARE(pulses.size(), 3);
    QCOMPARE(logs->pulseTrMs(), 200);
    // The releasing press comes just before the first slide, on the run clock.
    QVERIFY2(pulses.at(0).time <= 0 && pulses.at(0).time > -Slack, qPrintable(QString::number(pulses.at(0).time)));
    QVERIFY(pulses.at(1).time >= 200 && pulses.at(1).time < 400 + Slack);
    QVERIFY(pulses.at(2).time >= 400 && pulses.at(2).time < 600 + Slack);
    for (int i = 0; i < pulses.size(); ++i) {
        QCOMPARE(pulses.at(i).number, i + 1);
        QVERIFY(!pulses.at(i).emulated);
    }
}

void TestRunTimeEngine::emulatorReleasesTheRunAndPulsesEachTr_data()
{
    QTest::addColumn<bool>("preview");
    QTest::addColumn<int>("dummyScanTime");
    QTest::newRow("run") << false << 0;
    QTest::newRow("run with dummy scans") << false << 200;
    QTest::newRow("preview") << true << 0;
}

void TestRunTimeEngine::emulatorReleasesTheRunAndPulsesEachTr()
{
    QFETCH(bool, preview);
    QFETCH(int, dummyScanTime);
    RunTimeEngine engine;
    Recorder recorder(&engine);
    const QVariantList slides = makeSlides(3, 100);
    RunOptions options;
    options.emulatePulses = true;
    options.trMs = 100;

    // Nobody presses the start key.
    engine.startRun(slides, preview, dummyScanTime, Qt::Key_Space, options);
    QVERIFY(finish(engine, 3000));
    QVERIFY(m_slides[2]->infoLog()->endTime() >= 300);

    const QVector<ScannerPulse> pulses = LogManager::instance()->pulses();
    if (preview) {
        QVERIFY(recorder.waiting.isEmpty());
        QVERIFY(pulses.isEmpty());
        return;
    }
    // The start wait, released at once, then the countdown.
    QCOMPARE(recorder.waiting.size(), dummyScanTime > 0 ? 4 : 2);
    // The first pulse released the run, the dummy scans before the first slide.
    QVERIFY(pulses.size() >= 3 + dummyScanTime / 100);
    QVERIFY2(pulses.first().time <= -dummyScanTime && pulses.first().time > -dummyScanTime - Slack,
             qPrintable(QString::number(pulses.first().time)));
    for (int i = 0; i < pulses.size(); ++i) {
        QVERIFY(pulses.at(i).emulated);
        QCOMPARE(pulses.at(i).number, i + 1);
        if (i > 0)
            QCOMPARE(scannerpulses::interval(pulses, i), qint64(100));
    }
    // None after the run has ended.
    QVERIFY(pulses.last().time <= LogManager::instance()->totalDuration());
    QVERIFY(scannerpulses::warnings(pulses, 100).isEmpty());
}

void TestRunTimeEngine::lateSwitch_data()
{
    QTest::addColumn<bool>("keepInStep");
    QTest::addColumn<bool>("realTime");
    QTest::newRow("slip") << false << false;
    QTest::newRow("in step") << true << false;
    QTest::newRow("in step, real-time where allowed") << true << true;
}

void TestRunTimeEngine::lateSwitch()
{
    QFETCH(bool, keepInStep);
    QFETCH(bool, realTime);
    RunTimeEngine engine;
    const QVariantList slides = makeSlides(4, 100);
    RunOptions options;
    options.keepInStep = keepInStep;
    options.realTime = realTime;
    // The engine thread stalls for 40 ms near the first slide's end: the second of the
    // emulator's pulses, due at 80 ms, is sent through a writer that blocks.
    std::atomic<bool> stalled{false};
    int pulses = 0;
    options.emulatePulses = true;
    options.trMs = 80;
    options.emulatedPulseWriter = [&stalled, &pulses] {
        if (++pulses == 2) {
            QThread::msleep(40);
            stalled.store(true);
        }
    };

    engine.startRun(slides, false, 0, -1, options);
    QVERIFY(finish(engine, 2000));
    QVERIFY(stalled.load());

    const qint64 total = LogManager::instance()->totalDuration();
    const InfoLog* first = m_slides[0]->infoLog();
    if (!keepInStep) {
        // The overrun is carried into every slide after it.
        QVERIFY2(first->endTime() >= 120, qPrintable(QString::number(first->endTime())));
        QVERIFY2(total >= 420, qPrintable(QString::number(total)));
        return;
    }
    // Every slide ends at its planned time, the overrun taken from the one after the stall.
    for (int i = 0; i < 4; ++i) {
        const InfoLog* record = m_slides[size_t(i)]->infoLog();
        QCOMPARE(record->startTime(), qint64(100 * i));
        QCOMPARE(record->endTime(), qint64(100 * (i + 1)));
        QCOMPARE(record->localEndTime(), qint64(100));
    }
    QVERIFY2(total >= 400 && total < 400 + Slack, qPrintable(QString::number(total)));
}

void TestRunTimeEngine::runCopiesChangeOnlyOnTheirThread()
{
    RunTimeEngine engine;
    const QVariantList slides = makeSlides(3, 50);
    // The views and the frame stamps read the copies and their records on the GUI thread;
    // the engine only tells them what to do.
    vorelian_test::EmissionThreads threads;
    for (const auto& slide : m_slides) {
        threads.watch(slide.get(), &Slide::visibleChanged, slide.get());
        threads.watch(slide.get(), &Slide::runningChanged, slide.get());
        threads.watch(slide.get(), &Slide::runningProgressChanged, slide.get());
        threads.watch(slide->infoLog(), &InfoLog::startTimeChanged, slide.get());
        threads.watch(slide->infoLog(), &InfoLog::endTimeChanged, slide.get());
    }
    // In step, so that the records say exactly where each slide began.
    RunOptions options;
    options.keepInStep = true;
    engine.startRun(slides, true, 0, -1, options);
    QVERIFY(finish(engine, 2000));
    QVERIFY(threads.heard.load() >= 3 * 4);
    QCOMPARE(threads.elsewhere.load(), 0);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(m_slides[size_t(i)]->infoLog()->startTime(), qint64(50 * i));
        QVERIFY(!m_slides[size_t(i)]->visible());
    }
}

VORELIAN_TEST_MAIN(TestRunTimeEngine)
#include "tst_runtimeengine.moc"
