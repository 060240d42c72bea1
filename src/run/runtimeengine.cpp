#include "run/runtimeengine.h"

#include "logs/logmanager.h"
#include "model/infolog.h"
#include "model/slide.h"

#include <QCoreApplication>
#include <QDebug>
#include <QTime>
#include <QTimer>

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
    connect(this, &RunTimeEngine::createUserInputInfoLogs, this,
            &RunTimeEngine::onCreateUserInputInfoLogs, Qt::BlockingQueuedConnection);
    connect(this, &RunTimeEngine::removeUserInputInfoLogs, this,
            &RunTimeEngine::onRemoveUserInputInfoLogs, Qt::BlockingQueuedConnection);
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

void RunTimeEngine::startRun(const QVariantList& slides, bool preview, int dummyScanTime, int startKey)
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
    if (key != startKey() || !waiting())
        return;
    std::lock_guard<std::mutex> locker(m_keyLock);
    m_keyReceived = true;
    m_keyCondition.notify_all();
}

void RunTimeEngine::run()
{
    m_clock.start();
    LogManager* logs = LogManager::instance();
    logs->resetRun();
    emit removeUserInputInfoLogs();

    setIsInPause(false);
    setRunning(true);
    m_active.store(true);

    if (!m_previewRun) {
        waitForStartKey();
        countDownDummyScans();
    }
    emit dummyCountdown(QString());

    qint64 runTimeTotal = 0;
    present(runTimeTotal);

    if (!m_stopRequested.load() && !m_previewRun) {
        qDebug().noquote() << QStringLiteral("---------------------                 TOTAL DURATION ")
                                  + QString::number(runTimeTotal);
        waitForLastRecord();
    }

    setRunning(false);
    setCurrentMsec(0);
    emit createUserInputInfoLogs();
    logs->setTotalDuration(runTimeTotal);
    logs->report();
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
    setWaiting(true);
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
        emit dummyCountdown(QTime(0, 0).addMSecs(int(remaining)).toString(QStringLiteral("mm:ss.zzz")));
        remaining = total - elapsed.elapsed();
    }
    setWaiting(false);
}

void RunTimeEngine::present(qint64& runTimeTotal)
{
    if (!m_active.load() || m_stopRequested.load())
        return;

    const int count = m_runSlides.size();
    Slide* first = m_runSlides.first();
    first->updateRuntime(0, 0);
    first->setVisible(true);
    first->setRunning(true);
    // Announced even when a previous run left the index at 0.
    m_currentRuntimeIndex.store(0);
    emit currentRuntimeIndexChanged(0);
    qint64 runStart = clockMsec();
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
        }

        passTimer.start();
        const int index = m_currentRuntimeIndex.load();
        Slide* slide = m_runSlides.at(index);
        if (local < slide->duration()) {
            slide->updateRuntime(local, global);
            setCurrentMsec(completed + local);
        } else {
            slide->updateRuntime(local, global);
            slide->setRunning(false);
            slide->setVisible(false);
            const int next = index + 1;
            m_currentRuntimeIndex.store(next);
            paused = 0;
            // A pause taken in this pass belongs to the slide that just ended, not the next.
            slideStart = now + pausedThisPass;
            completed += local;
            if (next == count) {
                Slide* last = m_runSlides.last();
                last->setVisible(false);
                last->setRunning(false);
                m_active.store(false);
                runTimeTotal = now - runStart;
                break;
            }
            Slide* following = m_runSlides.at(next);
            following->setRunning(true);
            following->updateRuntime(0, global);
            following->setVisible(true);
        }

        if (passTimer.elapsed() == 0)
            msleep(1);
        else
            yieldCurrentThread();
    }
}

void RunTimeEngine::waitForLastRecord()
{
    const int index = currentRuntimeIndex();
    if (index < 0 || m_runSlides.isEmpty())
        return;
    Slide* slide = m_runSlides.at(qMin(index, m_runSlides.size() - 1));
    InfoLog* record = slide->infoLog();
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
        qDebug().noquote() << QStringLiteral("---------------------       WAITING FOR FINISH.....");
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

void RunTimeEngine::userInputDevicePressed(const QString& key, const QString& device, const QString& friendlyName)
{
    auto entry = m_pressTable.find(key);
    if (entry == m_pressTable.end()) {
        auto* timer = new QTimer(this);
        timer->setSingleShot(true);
        timer->setInterval(kReleaseConfirmMs);
        connect(timer, &QTimer::timeout, this, &RunTimeEngine::onInsertTimer);
        m_pressTable.insert(key, QVariantMap{{QStringLiteral("timer"), QVariant::fromValue<QObject*>(timer)},
                                             {QStringLiteral("device"), device},
                                             {QStringLiteral("friendlyName"), friendlyName},
                                             {QStringLiteral("pressMsec"), currentMsec()}});
        return;
    }
    QTimer* timer = releaseTimer(entry.value());
    if (timer && timer->isActive()) {
        // Released only a moment ago: the release is dropped and the press goes on.
        timer->stop();
        return;
    }
    entry.value().insert(QStringLiteral("pressMsec"), currentMsec());
}

void RunTimeEngine::userInputDeviceReleased(const QString& key)
{
    auto entry = m_pressTable.find(key);
    if (entry == m_pressTable.end())
        return;
    entry.value().insert(QStringLiteral("tempRelease"), currentMsec());
    if (QTimer* timer = releaseTimer(entry.value()))
        timer->start();
}

void RunTimeEngine::onCreateUserInputInfoLogs()
{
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
                                  {QStringLiteral("friendlyName"), press.value(QStringLiteral("friendlyName"))}});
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
        m_completedPresses.insert(entry.key(), press);
    }
}
