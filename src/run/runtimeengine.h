#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QString>
#include <QThread>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <atomic>
#include <condition_variable>
#include <chrono>
#include <mutex>

class InfoLog;
class Slide;

// Presents a run on its own high-priority thread: waits for the scanner's start key, counts
// down the dummy scans, then shows the run slides one after the other on a millisecond
// clock. The object lives in the GUI thread; only run() executes on the engine thread, so
// every value both sides touch is atomic or guarded by one of the two locks.
class RunTimeEngine : public QThread
{
    Q_OBJECT
    Q_PROPERTY(qint64 currentMsec READ currentMsec WRITE setCurrentMsec NOTIFY currentMsecChanged)
    Q_PROPERTY(int currentRuntimeIndex READ currentRuntimeIndex WRITE setCurrentRuntimeIndex NOTIFY currentRuntimeIndexChanged)
    Q_PROPERTY(bool running READ running WRITE setRunning NOTIFY runningChanged)
    Q_PROPERTY(bool isInPause READ isInPause WRITE setIsInPause NOTIFY isInPauseChanged)
    Q_PROPERTY(bool waitForKey READ waitForKey WRITE setWaitForKey NOTIFY waitForKeyChanged)
    Q_PROPERTY(int startKey READ startKey WRITE setStartKey NOTIFY startKeyChanged)
    Q_PROPERTY(bool waiting READ waiting WRITE setWaiting NOTIFY waitingChanged)
    Q_PROPERTY(int dummyScanTime READ dummyScanTime WRITE setDummyScanTime NOTIFY dummyScanTimeChanged)

public:
    explicit RunTimeEngine(QObject* parent = nullptr);
    // Stops a run still going and waits for it, serving its end-of-run calls meanwhile.
    ~RunTimeEngine() override;

    qint64 currentMsec() const { return m_currentMsec.load(); }
    int currentRuntimeIndex() const { return m_currentRuntimeIndex.load(); }
    bool running() const { return m_running.load(); }
    bool isInPause() const { return m_isInPause.load(); }
    bool waitForKey() const { return m_waitForKey.load(); }
    int startKey() const { return m_startKey.load(); }
    bool waiting() const { return m_waiting.load(); }
    int dummyScanTime() const { return m_dummyScanTime.load(); }

    // Ignored for an empty list or while a run is going. slides holds Slide pointers.
    void startRun(const QVariantList& slides, bool preview, int dummyScanTime, int startKey);
    void setPaused(bool paused);
    void requestStop();
    // Releases the start wait when key is the start key and the engine is waiting.
    void checkStartKey(int key);

    // Response buttons of the selected device, in the GUI thread: times are currentMsec.
    void userInputDevicePressed(const QString& key, const QString& device, const QString& friendlyName);
    void userInputDeviceReleased(const QString& key);

    // The end-of-run wait for the last slide's record to close: checks every stepMs and
    // gives up after limitMs (3 s and 9 s unless changed).
    void setEndWaitLimits(int stepMs, int limitMs);

public slots:
    void setCurrentMsec(qint64 currentMsec);
    void setCurrentRuntimeIndex(int currentRuntimeIndex);
    void setRunning(bool running);
    void setIsInPause(bool isInPause);
    void setWaitForKey(bool waitForKey);
    void setStartKey(int startKey);
    void setWaiting(bool waiting);
    void setDummyScanTime(int dummyScanTime);

    // Response devices: the first two run in the GUI thread while the engine thread waits.
    void onCreateUserInputInfoLogs();
    void onRemoveUserInputInfoLogs();
    void onInsertTimer();

signals:
    void currentMsecChanged(qint64 currentMsec);
    void currentRuntimeIndexChanged(int currentRuntimeIndex);
    void runningChanged(bool running);
    void isInPauseChanged(bool isInPause);
    void waitForKeyChanged(bool waitForKey);
    void startKeyChanged(int startKey);
    void waitingChanged(bool waiting);
    void dummyScanTimeChanged(int dummyScanTime);
    // Remaining countdown as "mm:ss.zzz", then one empty text when it is over.
    void dummyCountdown(QString text);
    // Blocking queued to the slots of the same name: the engine thread waits for them.
    void createUserInputInfoLogs();
    void removeUserInputInfoLogs();

protected:
    void run() override;

private:
    // Monotonic milliseconds since the run began; slide and run start are points on it.
    qint64 clockMsec() const { return m_clock.elapsed(); }
    void waitForStartKey();
    void countDownDummyScans();
    void present(qint64& runTimeTotal);
    void waitForLastRecord();

    QList<Slide*> m_runSlides;
    bool m_previewRun = false;
    std::atomic<bool> m_active{false};
    std::atomic<bool> m_stopRequested{false};
    QElapsedTimer m_clock;
    std::atomic<int> m_endWaitStepMs{3000};
    std::atomic<int> m_endWaitLimitMs{9000};

    // Standard primitives rather than Qt's: thread checkers see through them.
    std::mutex m_keyLock;
    std::condition_variable m_keyCondition;
    bool m_keyReceived = false;
    std::mutex m_pauseLock;
    std::condition_variable m_pauseCondition;

    std::atomic<qint64> m_currentMsec{0};
    std::atomic<int> m_currentRuntimeIndex{-1};
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_isInPause{false};
    std::atomic<bool> m_waitForKey{false};
    std::atomic<int> m_startKey{-1};
    std::atomic<bool> m_waiting{false};
    std::atomic<int> m_dummyScanTime{0};

    // Response devices (GUI-thread state between the start and the end of a run).
    QMap<QString, QVariantMap> m_pressTable;
    QMultiMap<QString, QVariantMap> m_completedPresses;
    QList<InfoLog*> m_createdRecords;
};
