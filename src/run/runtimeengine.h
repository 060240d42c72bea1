#pragma once

#include "logs/scannerpulses.h"

#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QVector>

#include <atomic>
#include <condition_variable>
#include <chrono>
#include <functional>
#include <mutex>

class InfoLog;
class Slide;

// What the engine thread knows of a run's slides: values taken on the GUI thread before the
// run, so that the engine reads no slide object while it presents them.
struct RunPlanSlide
{
    qint64 duration = 0;
    // The slide's timing record, read (never written) at the end of the run: its stamps are
    // atomics.
    const InfoLog* record = nullptr;
};

// How a run keeps time with the scanner; the defaults are the plain run.
struct RunOptions
{
    // The application delivers the start key itself every trMs on the run clock, the first
    // one releasing the run (not in previews).
    bool emulatePulses = false;
    // Each slide ends at its planned time from the run's start (the sum of the lengths
    // before it), so that a late switch is not carried into the slides after it.
    bool keepInStep = false;
    // Ask the system for real-time scheduling of the engine thread while the run lasts.
    bool realTime = false;
    // The project's TR: the emulator's period and the figure the pulses are checked against.
    int trMs = 0;
    // When set, the emulator sends each pulse through it (to a serial port, on the engine
    // thread) instead of logging it: the serial trigger then reads and logs it, and releases
    // the run, as it would the scanner's.
    std::function<void()> emulatedPulseWriter;
    // Said at the top of the run's report and in its spreadsheet (a serial port that failed).
    QStringList notes;
};

// What a run with emulated pulses says wherever the experimenter looks.
inline const QString kEmulatedPulsesNotice = QStringLiteral("Emulated pulses: not for scanning");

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
    void startRun(const QVariantList& slides, bool preview, int dummyScanTime, int startKey,
                  const RunOptions& options = RunOptions());
    void setPaused(bool paused);
    void requestStop();
    // The start key during a run is a scanner pulse, logged from the one that releases the
    // run on; it releases the start wait when the engine is waiting.
    void checkStartKey(int key);

    // A pulse from a serial trigger, from any thread, read at clockTime (clockNow()): logged
    // as the start key's presses are, and releasing the start wait.
    void serialPulse(qint64 clockTime);

    // Response buttons of the selected device, in the GUI thread: times are currentMsec, or
    // when clockTime (clockNow()) says when the button was read, currentMsec then.
    void userInputDevicePressed(const QString& key, const QString& device, const QString& friendlyName,
                                qint64 clockTime = -1);
    void userInputDeviceReleased(const QString& key, qint64 clockTime = -1);
    // Monotonic milliseconds since the run was started, from any thread once startRun() returned.
    qint64 clockNow() const { return clockMsec(); }

    // The end-of-run wait for the last slide's record to close: checks every stepMs and
    // gives up after limitMs (3 s and 9 s unless changed).
    void setEndWaitLimits(int stepMs, int limitMs);

    // The run clock now, from any thread: the run's milliseconds as the slides' own stamps
    // count them (0 = the first slide shown, the current slide's pauses left out); -1 before
    // the first slide and after the run.
    qint64 runTimeNow() const;
    // Where the run's effective times come from (the run window's frames, the sound output).
    // At the end of a run, on the engine thread, the engine waits up to settleLimitMs for
    // settled() (the last hide reached the screen, the last sound ended), then calls finish()
    // before the report.
    void setEffectiveStamps(std::function<bool()> settled, std::function<void()> finish, int settleLimitMs = 1000);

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

protected:
    void run() override;

private:
    // Monotonic milliseconds since the run began; slide and run start are points on it.
    qint64 clockMsec() const { return m_clock.elapsed(); }
    void waitForStartKey();
    void countDownDummyScans();
    void present(qint64& runTimeTotal);
    // Sleeps until the next pass: a millisecond, or less where the slide ends sooner.
    void sleepToNextPass(qint64 slideEnd);
    void waitForLastRecord();
    void settleEffectiveStamps();
    // Scanner pulses, from the GUI thread (the start key) and the engine thread (emulated).
    void recordPulse(qint64 clockTime, bool emulated, bool serial = false);
    // Releases the start wait, if the engine waits.
    void releaseStartWait();
    // currentMsec at clockTime, a moment that has passed; now for -1.
    qint64 currentMsecAt(qint64 clockTime) const;
    // The pulses of the run on the run clock (0 = the first slide shown).
    QVector<ScannerPulse> runPulses();
    // The emulator, on the engine thread: its first pulse now, then one each TR.
    void startEmulator(qint64 clockTime);
    void deliverDuePulses(qint64 clockTime);
    void emulatePulse(qint64 clockTime);
    // Tells the run copy at index what the engine decided; the copy (a GUI-thread object
    // that the views and the frame stamps watch) applies it on its own thread, in order.
    void tellSlide(int index, qint64 localTime, qint64 globalTime);
    void showSlide(int index, qint64 globalTime);
    void hideSlide(int index);
    // Returns once the run copies have applied all they were told, their records complete.
    void awaitSlides();

    // The run copies, touched only through tellSlide/showSlide/hideSlide (posted to their thread).
    QList<Slide*> m_runSlides;
    QVector<RunPlanSlide> m_plan;
    // What tellSlide last posted (engine thread only).
    int m_toldIndex = -1;
    qint64 m_toldLocal = -1;
    bool m_previewRun = false;
    RunOptions m_options;
    std::atomic<bool> m_active{false};
    std::atomic<bool> m_stopRequested{false};
    QElapsedTimer m_clock;
    std::atomic<int> m_endWaitStepMs{3000};
    std::atomic<int> m_endWaitLimitMs{9000};

    std::mutex m_pulseLock;
    QVector<ScannerPulse> m_pulses; // times on m_clock, under the pulse lock
    std::atomic<bool> m_acceptPulses{false};
    std::atomic<qint64> m_runStartClock{-1};
    // The current slide's pause time, for runTimeNow().
    std::atomic<qint64> m_pausedNow{0};
    std::atomic<bool> m_runClockOn{false};
    std::function<bool()> m_stampsSettled;
    std::function<void()> m_finishStamps;
    int m_settleLimitMs = 1000;
    // The emulator's state (engine thread only).
    bool m_emulating = false;
    bool m_emulatorStarted = false;
    // The engine thread runs real-time: it must sleep every pass, since a yield lets no
    // ordinary thread in.
    bool m_realTime = false;
    qint64 m_nextEmulatedPulse = 0;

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
