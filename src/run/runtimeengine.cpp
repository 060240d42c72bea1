#include "run/runtimeengine.h"

#include "logs/logmanager.h"
#include "model/infolog.h"
#include "model/slide.h"
#include "run/realtimescheduling.h"
#include "util/handoff.h"
#include "util/logcategories.h"

#include <QCoreApplication>
#include <QDebug>
#include <QTime>
#include <QTimer>

#include <thread>

namespace {

// A release confirmed only after this long without a new press: key repeat sends
// release-press pairs a few milliseconds apart.
const int kReleaseConfirmMs = 10;

QTimer* releaseTimer(const QVariantMap& entry)
{
    return qobject_cast<QTimer*>(entry.value(QStringLiteral("timer")).value<QObject*>());
}

} // namespace

RunTimeEngine::RunTimeEngine(QObject* parent)
    : QThread(parent)
{
}

RunTimeEngine::~RunTimeEngine()
{
    if (isRunning()) {
        requestStop();
        // The end of a run waits for this thread to serve its blocking calls.
        while (!wait(10))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    wait();
    qDeleteAll(m_createdRecords);
}

void RunTimeEngine::startRun(const QVariantList& slides, bool preview, int dummyScanTime, int startKey,
                             const RunOptions& options)
{
    if (slides.isEmpty() || isRunning())
        return;
    QList<Slide*> runSlides;
    for (const QVariant& value : slides) {
        if (auto* slide = qobject_cast<Slide*>(value.value<QObject*>()))
            runSlides.append(slide);
    }
    if (runSlides.isEmpty())
        return;

    setStartKey(startKey);
    setDummyScanTime(dummyScanTime);
    m_previewRun = preview;
    m_runSlides = runSlides;
    m_plan.clear();
    for (Slide* slide : qAsConst(runSlides))
        m_plan.append(RunPlanSlide{slide->duration(), slide->infoLog()});
    m_options = options;
    // Started here, before the thread: the start key reads it from this thread.
    m_clock.start();
    // Cleared here rather than in run(): a stop that comes before the thread gets going
    // must still count.
    m_stopRequested.store(false);
    // The manager must belong to this (GUI) thread, not be made on first use in the engine.
    LogManager::instance();
    start(QThread::HighPriority);
}

void RunTimeEngine::setPaused(bool paused)
{
    setIsInPause(paused);
    if (!paused) {
        std::lock_guard<std::mutex> locker(m_pauseLock);
        m_pauseCondition.notify_all();
    }
}

void RunTimeEngine::requestStop()
{
    m_stopRequested.store(true);
    setIsInPause(false);
    {
        std::lock_guard<std::mutex> locker(m_keyLock);
        m_keyCondition.notify_all();
    }
    std::lock_guard<std::mutex> locker(m_pauseLock);
    m_pauseCondition.notify_all();
}

void RunTimeEngine::checkStartKey(int key)
{
    if (key != startKey())
        return;
    if (m_acceptPulses.load())
        recordPulse(clockMsec(), false);
    releaseStartWait();
}

void RunTimeEngine::serialPulse(qint64 clockTime)
{
    if (m_acceptPulses.load())
        recordPulse(clockTime, false, true);
    releaseStartWait();
}

void RunTimeEngine::releaseStartWait()
{
    if (!waiting())
        return;
    std::lock_guard<std::mutex> locker(m_keyLock);
    m_keyReceived = true;
    m_keyCondition.notify_all();
}

qint64 RunTimeEngine::currentMsecAt(qint64 clockTime) const
{
    if (clockTime < 0)
        return currentMsec();
    // The run time moves with the clock except in pauses, which a button read a moment ago
    // hardly straddles.
    const qint64 ago = qMax<qint64>(0, clockMsec() - clockTime);
    return qMax<qint64>(0, currentMsec() - ago);
}

void RunTimeEngine::run()
{
    LogManager* logs = LogManager::instance();
    logs->resetRun();
    runOnThreadOf(this, [this] { onRemoveUserInputInfoLogs(); });
    {
        std::lock_guard<std::mutex> locker(m_pulseLock);
        m_pulses.clear();
    }
    m_runStartClock.store(-1);
    m_pausedNow.store(0);
    m_emulating = m_options.emulatePulses && !m_previewRun && m_options.trMs > 0;
    m_emulatorStarted = false;
    if (m_emulating)
        logs->addRunNote(kEmulatedPulsesNotice);
    for (const QString& note : qAsConst(m_options.notes))
        logs->addRunNote(note);

    setIsInPause(false);
    setRunning(true);
    m_active.store(true);

    RealTimeScheduling scheduling;
    if (m_options.realTime) {
        QString why;
        if (scheduling.raise(&why))
            qCDebug(logRun).noquote() << QStringLiteral("Run engine on real-time scheduling");
        else
            qInfo().noquote() << QStringLiteral("Real-time scheduling refused (%1); the run engine runs at normal priority").arg(why);
    }
    m_realTime = scheduling.raised();

    if (!m_previewRun) {
        waitForStartKey();
        countDownDummyScans();
    }
    emit dummyCountdown(QString());

    qint64 runTimeTotal = 0;
    present(runTimeTotal);
    awaitSlides();
    m_acceptPulses.store(false);
    // The end of the run waits and reports at the priority of everything else.
    scheduling.restore();
    m_realTime = false;

    if (!m_stopRequested.load() && !m_previewRun) {
        qCDebug(logRun).noquote() << QStringLiteral("---------------------                 TOTAL DURATION ")
                                  + QString::number(runTimeTotal);
        waitForLastRecord();
    }
    settleEffectiveStamps();
    m_runClockOn.store(false);

    setRunning(false);
    setCurrentMsec(0);
    runOnThreadOf(this, [this] { onCreateUserInputInfoLogs(); });
    logs->setPulses(runPulses(), m_options.trMs);
    logs->setTotalDuration(runTimeTotal);
    logs->report();
}

void RunTimeEngine::recordPulse(qint64 clockTime, bool emulated, bool serial)
{
    std::lock_guard<std::mutex> locker(m_pulseLock);
    m_pulses.append(ScannerPulse{0, clockTime, emulated, serial});
}

qint64 RunTimeEngine::runTimeNow() const
{
    if (!m_runClockOn.load())
        return -1;
    return clockMsec() - m_runStartClock.load() - m_pausedNow.load();
}

void RunTimeEngine::setEffectiveStamps(std::function<bool()> settled, std::function<void()> finish, int settleLimitMs)
{
    m_stampsSettled = std::move(settled);
    m_finishStamps = std::move(finish);
    m_settleLimitMs = settleLimitMs;
}

void RunTimeEngine::settleEffectiveStamps()
{
    // The last frame and the last samples reach the participant after the engine is done;
    // the report waits for them, briefly, on the run clock still running.
    if (m_stampsSettled) {
        QElapsedTimer waited;
        waited.start();
        while (!m_stampsSettled() && waited.elapsed() < m_settleLimitMs)
            msleep(2);
    }
    if (m_finishStamps)
        m_finishStamps();
}

QVector<ScannerPulse> RunTimeEngine::runPulses()
{
    // A run stopped before its first slide keeps the clock of its own start.
    const qint64 origin = qMax<qint64>(0, m_runStartClock.load());
    std::lock_guard<std::mutex> locker(m_pulseLock);
    QVector<ScannerPulse> pulses = m_pulses;
    for (ScannerPulse& pulse : pulses)
        pulse.time -= origin;
    return scannerpulses::numbered(pulses);
}

void RunTimeEngine::startEmulator(qint64 clockTime)
{
    if (!m_emulating || m_emulatorStarted)
        return;
    m_emulatorStarted = true;
    qInfo().noquote() << QStringLiteral("Scanner pulses are emulated: the run does not wait for the scanner");
    emulatePulse(clockTime);
    m_nextEmulatedPulse = clockTime + m_options.trMs;
}

void RunTimeEngine::deliverDuePulses(qint64 clockTime)
{
    if (!m_emulatorStarted)
        return;
    // Stamped with the time they were due: a scanner keeps its beat while the engine sleeps
    // or a pause holds it.
    while (m_nextEmulatedPulse <= clockTime) {
        emulatePulse(m_nextEmulatedPulse);
        m_nextEmulatedPulse += m_options.trMs;
    }
}

void RunTimeEngine::emulatePulse(qint64 clockTime)
{
    if (m_options.emulatedPulseWriter)
        m_options.emulatedPulseWriter();
    else
        recordPulse(clockTime, true);
}

void RunTimeEngine::waitForStartKey()
{
    if (startKey() < 0)
        return;
    {
        // Cleared before waiting is announced, so a key accepted from then on is not lost.
        std::lock_guard<std::mutex> locker(m_keyLock);
        m_keyReceived = false;
    }
    m_acceptPulses.store(true);
    setWaiting(true);
    if (m_emulating) {
        // The emulator's first pulse is the key that releases the run; sent through a serial
        // port, the trigger that reads it releases the run.
        startEmulator(clockMsec());
        if (!m_options.emulatedPulseWriter) {
            setWaiting(false);
            return;
        }
    }
    {
        std::unique_lock<std::mutex> locker(m_keyLock);
        m_keyCondition.wait(locker, [this] { return m_keyReceived || m_stopRequested.load(); });
    }
    setWaiting(false);
}

void RunTimeEngine::countDownDummyScans()
{
    const int total = dummyScanTime();
    if (total <= 0)
        return;
    setWaiting(true);
    QElapsedTimer elapsed;
    elapsed.start();
    qint64 remaining = total - elapsed.elapsed();
    while (remaining > 0 && m_active.load() && !m_stopRequested.load()) {
        msleep(1);
        deliverDuePulses(clockMsec());
        emit dummyCountdown(QTime(0, 0).addMSecs(int(remaining)).toString(QStringLiteral("mm:ss.zzz")));
        remaining = total - elapsed.elapsed();
    }
    setWaiting(false);
}

void RunTimeEngine::present(qint64& runTimeTotal)
{
    if (!m_active.load() || m_stopRequested.load())
        return;

    const bool keepInStep = m_options.keepInStep;
    const int count = m_plan.size();
    m_toldIndex = -1;
    // The first slide's times are set before it shows, so that its record opens at 0.
    tellSlide(0, 0, 0);
    showSlide(0, -1);
    // Announced even when a previous run left the index at 0.
    m_currentRuntimeIndex.store(0);
    emit currentRuntimeIndexChanged(0);
    qint64 runStart = clockMsec();
    m_runStartClock.store(runStart);
    m_runClockOn.store(true);
    // Without a start wait the emulator starts with the first slide; pulses count from here.
    startEmulator(runStart);
    m_acceptPulses.store(true);
    qint64 slideStart = runStart;

    qint64 completed = 0; // elapsed times of the slides already over
    qint64 paused = 0;    // pause time of the current slide
    QElapsedTimer passTimer;
    while (m_active.load()) {
        if (m_stopRequested.load()) {
            m_active.store(false);
            break;
        }
        // One reading serves both values, so local and global never disagree.
        const qint64 now = clockMsec();
        const qint64 local = now - slideStart - paused;
        const qint64 global = now - paused - runStart;

        qint64 pausedThisPass = 0;
        if (m_isInPause.load()) {
            QElapsedTimer pauseTimer;
            pauseTimer.start();
            {
                std::unique_lock<std::mutex> locker(m_pauseLock);
                m_pauseCondition.wait(locker, [this] {
                    return !m_isInPause.load() || m_stopRequested.load();
                });
            }
            pausedThisPass = pauseTimer.elapsed();
            paused += pausedThisPass;
            m_pausedNow.store(paused);
        }

        passTimer.start();
        const int index = m_currentRuntimeIndex.load();
        const qint64 duration = m_plan.at(index).duration;
        if (local < duration) {
            deliverDuePulses(now);
            tellSlide(index, local, global);
            setCurrentMsec(completed + local);
        } else {
            // In step, the slide's last tick is its planned end, which its record keeps; the
            // next slide's clock starts where the plan puts it, so this pass's lateness is
            // taken from it rather than added to every slide after it.
            const qint64 plannedEnd = slideStart - runStart + duration;
            if (keepInStep)
                tellSlide(index, duration, plannedEnd);
            else
                tellSlide(index, local, global);
            hideSlide(index);
            const int next = index + 1;
            m_currentRuntimeIndex.store(next);
            qint64 nextStartGlobal = global;
            if (keepInStep) {
                slideStart += paused + duration;
                nextStartGlobal = slideStart - runStart;
                completed += duration;
            } else {
                // A pause taken in this pass belongs to the slide that just ended, not the next.
                slideStart = now + pausedThisPass;
                completed += local;
            }
            paused = 0;
            m_pausedNow.store(0);
            if (next == count) {
                m_active.store(false);
                runTimeTotal = now - runStart;
                break;
            }
            deliverDuePulses(now);
            showSlide(next, nextStartGlobal);
        }

        if (m_realTime || keepInStep)
            sleepToNextPass(slideStart + paused + m_plan.at(m_currentRuntimeIndex.load()).duration);
        else if (passTimer.elapsed() == 0)
            msleep(1);
        else
            yieldCurrentThread();
    }
}

void RunTimeEngine::awaitSlides()
{
    // Queued after everything the copies were told, on the same thread: once it has run, so
    // has all of that. The GUI thread serves the engine's calls whenever it waits for it.
    runOnThreadOf(this, [] {});
}

void RunTimeEngine::tellSlide(int index, qint64 localTime, qint64 globalTime)
{
    // Passes come faster than the millisecond near a slide's end; a copy hears each time once.
    if (index == m_toldIndex && localTime == m_toldLocal)
        return;
    m_toldIndex = index;
    m_toldLocal = localTime;
    Slide* slide = m_runSlides.at(index);
    postToThreadOf(slide, [slide, localTime, globalTime] { slide->updateRuntime(localTime, globalTime); });
}

void RunTimeEngine::showSlide(int index, qint64 globalTime)
{
    Slide* slide = m_runSlides.at(index);
    postToThreadOf(slide, [slide, globalTime] {
        if (globalTime < 0) {
            // The first slide: its times were told already.
            slide->setVisible(true);
            slide->setRunning(true);
            return;
        }
        // A slide after the first starts its clock where the engine put it.
        slide->setRunning(true);
        slide->updateRuntime(0, globalTime);
        slide->setVisible(true);
    });
}

void RunTimeEngine::hideSlide(int index)
{
    Slide* slide = m_runSlides.at(index);
    postToThreadOf(slide, [slide] {
        slide->setRunning(false);
        slide->setVisible(false);
    });
}

void RunTimeEngine::sleepToNextPass(qint64 slideEnd)
{
    // At most a millisecond, never a spin: a real-time thread that only yielded would keep
    // every ordinary thread off its core. Close to a slide's end the sleep stops at the end
    // itself, so the switch comes on the millisecond it is due rather than up to one later.
    const qint64 toEnd = slideEnd * 1000000 - m_clock.nsecsElapsed();
    const qint64 sleepNs = qBound<qint64>(0, toEnd, 1000000);
    if (sleepNs > 0)
        std::this_thread::sleep_for(std::chrono::nanoseconds(sleepNs));
    else
        std::this_thread::sleep_for(std::chrono::microseconds(50));
}

void RunTimeEngine::waitForLastRecord()
{
    const int index = currentRuntimeIndex();
    if (index < 0 || m_plan.isEmpty())
        return;
    const InfoLog* record = m_plan.at(qMin(index, m_plan.size() - 1)).record;
    if (!record)
        return;

    // A record closes with a positive delta; one whose end equals its start never gets a
    // delta at all, so a set end time of the same value counts as closed too.
    auto closed = [record] {
        const qint64 end = record->endTime();
        if (end < 0)
            return false;
        return record->deltaTime() >= 0 || end == record->startTime();
    };
    const int step = m_endWaitStepMs.load();
    const int limit = m_endWaitLimitMs.load();
    int waited = 0;
    std::unique_lock<std::mutex> locker(m_pauseLock);
    while (!closed()) {
        if (waited >= limit || m_stopRequested.load()) {
            qWarning().noquote() << QStringLiteral("The last slide's timing record did not close; ending the run without it");
            return;
        }
        m_pauseCondition.wait_for(locker, std::chrono::milliseconds(step));
        waited += step;
        qCDebug(logRun).noquote() << QStringLiteral("---------------------       WAITING FOR FINISH.....");
    }
}

void RunTimeEngine::setEndWaitLimits(int stepMs, int limitMs)
{
    m_endWaitStepMs.store(qMax(1, stepMs));
    m_endWaitLimitMs.store(qMax(0, limitMs));
}

void RunTimeEngine::setCurrentMsec(qint64 currentMsec)
{
    if (m_currentMsec.exchange(currentMsec) == currentMsec)
        return;
    emit currentMsecChanged(currentMsec);
}

void RunTimeEngine::setCurrentRuntimeIndex(int currentRuntimeIndex)
{
    if (m_currentRuntimeIndex.exchange(currentRuntimeIndex) == currentRuntimeIndex)
        return;
    emit currentRuntimeIndexChanged(currentRuntimeIndex);
}

void RunTimeEngine::setRunning(bool running)
{
    if (m_running.exchange(running) == running)
        return;
    emit runningChanged(running);
}

void RunTimeEngine::setIsInPause(bool isInPause)
{
    if (m_isInPause.exchange(isInPause) == isInPause)
        return;
    emit isInPauseChanged(isInPause);
}

void RunTimeEngine::setWaitForKey(bool waitForKey)
{
    if (m_waitForKey.exchange(waitForKey) == waitForKey)
        return;
    emit waitForKeyChanged(waitForKey);
}

void RunTimeEngine::setStartKey(int startKey)
{
    if (m_startKey.exchange(startKey) == startKey)
        return;
    emit startKeyChanged(startKey);
}

void RunTimeEngine::setWaiting(bool waiting)
{
    if (m_waiting.exchange(waiting) == waiting)
        return;
    emit waitingChanged(waiting);
}

void RunTimeEngine::setDummyScanTime(int dummyScanTime)
{
    if (m_dummyScanTime.exchange(dummyScanTime) == dummyScanTime)
        return;
    emit dummyScanTimeChanged(dummyScanTime);
}

void RunTimeEngine::userInputDevicePressed(const QString& key, const QString& device, const QString& friendlyName,
                                           qint64 clockTime)
{
    const qint64 pressMsec = currentMsecAt(clockTime);
    const qint64 pressClock = clockTime < 0 ? clockMsec() : clockTime;
    auto entry = m_pressTable.find(key);
    if (entry == m_pressTable.end()) {
        auto* timer = new QTimer(this);
        timer->setSingleShot(true);
        timer->setInterval(kReleaseConfirmMs);
        connect(timer, &QTimer::timeout, this, &RunTimeEngine::onInsertTimer);
        m_pressTable.insert(key, QVariantMap{{QStringLiteral("timer"), QVariant::fromValue<QObject*>(timer)},
                                             {QStringLiteral("device"), device},
                                             {QStringLiteral("friendlyName"), friendlyName},
                                             {QStringLiteral("pressMsec"), pressMsec},
                                             {QStringLiteral("pressClock"), pressClock}});
        return;
    }
    QTimer* timer = releaseTimer(entry.value());
    if (timer && timer->isActive()) {
        // Released only a moment ago: the release is dropped and the press goes on.
        timer->stop();
        return;
    }
    entry.value().insert(QStringLiteral("pressMsec"), pressMsec);
    entry.value().insert(QStringLiteral("pressClock"), pressClock);
}

void RunTimeEngine::userInputDeviceReleased(const QString& key, qint64 clockTime)
{
    auto entry = m_pressTable.find(key);
    if (entry == m_pressTable.end())
        return;
    entry.value().insert(QStringLiteral("tempRelease"), currentMsecAt(clockTime));
    entry.value().insert(QStringLiteral("tempReleaseClock"), clockTime < 0 ? clockMsec() : clockTime);
    if (QTimer* timer = releaseTimer(entry.value()))
        timer->start();
}

void RunTimeEngine::onCreateUserInputInfoLogs()
{
    // The run's clock, on which slides and pulses are stamped, goes on through pauses; the
    // record's own times, like the progress shown, leave pauses out.
    const qint64 origin = qMax<qint64>(0, m_runStartClock.load());
    auto onRunClock = [origin](const QVariant& clock) { return clock.toLongLong() - origin; };
    const QStringList keys = m_completedPresses.uniqueKeys();
    for (const QString& key : keys) {
        // values() gives the newest first.
        for (const QVariantMap& press : m_completedPresses.values(key)) {
            auto* record = new InfoLog();
            m_createdRecords.append(record);
            record->setStartTime(press.value(QStringLiteral("pressMsec")).toLongLong());
            record->setEndTime(press.value(QStringLiteral("releaseMsec")).toLongLong());
            record->setReferenceObjectName(key);
            record->setExtraData({{QStringLiteral("device"), press.value(QStringLiteral("device"))},
                                  {QStringLiteral("friendlyName"), press.value(QStringLiteral("friendlyName"))},
                                  {QStringLiteral("runPressMsec"), onRunClock(press.value(QStringLiteral("pressClock")))},
                                  {QStringLiteral("runReleaseMsec"), onRunClock(press.value(QStringLiteral("releaseClock")))}});
        }
    }
}

void RunTimeEngine::onRemoveUserInputInfoLogs()
{
    m_completedPresses.clear();
    qDeleteAll(m_createdRecords);
    m_createdRecords.clear();
    for (const QVariantMap& entry : qAsConst(m_pressTable))
        delete releaseTimer(entry);
    m_pressTable.clear();
}

void RunTimeEngine::onInsertTimer()
{
    QObject* timer = sender();
    for (auto entry = m_pressTable.cbegin(); entry != m_pressTable.cend(); ++entry) {
        if (releaseTimer(entry.value()) != timer)
            continue;
        QVariantMap press = entry.value();
        press.insert(QStringLiteral("releaseMsec"), press.value(QStringLiteral("tempRelease")));
        press.insert(QStringLiteral("releaseClock"), press.value(QStringLiteral("tempReleaseClock")));
        m_completedPresses.insert(entry.key(), press);
    }
}
