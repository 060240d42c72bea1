#pragma once

#include "run/framestamper.h"
#include "run/runtimeengine.h"
#include "run/serialinput.h"
#include "run/soundoutput.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <vector>

class Preferences;
class QQuickItem;

// Runs and previews of the timeline, and the response devices whose buttons a run logs. Makes
// the run copies of the timeline slides (which the run views bind to by index), drives the
// engine thread and mirrors its state for the interface. The countdown, the start key and the
// device table come from the preferences. Every run's log is handed to the log keeper once it
// has ended, before anything can delete its records. GUI thread.
class RunControl : public QObject
{
    Q_OBJECT

    Q_PROPERTY(bool running READ running WRITE setRunning NOTIFY runningChanged)
    Q_PROPERTY(bool preview READ preview WRITE setPreview NOTIFY previewChanged)
    Q_PROPERTY(bool engineWaiting READ engineWaiting WRITE setEngineWaiting NOTIFY engineWaitingChanged)
    Q_PROPERTY(QString dummyCountDown READ dummyCountDown WRITE setDummyCountDown NOTIFY dummyCountDownChanged)
    Q_PROPERTY(QString currentRuntimeMsec READ currentRuntimeMsec WRITE setCurrentRuntimeMsec NOTIFY currentRuntimeMsecChanged)
    Q_PROPERTY(QVariantMap userDevices READ userDevices NOTIFY userDevicesChanged)
    Q_PROPERTY(QString currentUserDevice READ currentUserDevice WRITE setCurrentUserDevice NOTIFY currentUserDeviceChanged)

public:
    explicit RunControl(Preferences* preferences, QObject* parent = nullptr);
    // Deletes the run copies; the caller has stopped the run first (stopAndWait).
    ~RunControl() override;

    RunTimeEngine* engine() { return &m_engine; }
    FrameStamper* frameStamper() { return &m_frames; }
    SoundOutput* soundOutput() { return &m_sound; }
    // The run window shows the item made for a run copy: its frames stamp the copy's records.
    void watchRunWindowSlide(QQuickItem* item);

    // Writes the log of a run that has ended: the project it ran (its file), when it started,
    // and whether it was a preview.
    using LogKeeper = std::function<void(const QString& project, const QDateTime& started, bool preview)>;
    void setLogKeeper(LogKeeper keeper) { m_logKeeper = std::move(keeper); }

    // What a run of the open project plays: the timeline's slides, the project's TR (ms) and
    // its file (empty when it has none).
    struct Programme
    {
        QVariantList slides;
        int projectTr = 0;
        QString projectFile;
    };
    void setProgramme(std::function<Programme()> programme) { m_programme = std::move(programme); }

    bool running() const { return m_running; }
    bool preview() const { return m_preview; }
    bool engineWaiting() const { return m_engineWaiting; }
    QString dummyCountDown() const { return m_dummyCountDown; }
    QString currentRuntimeMsec() const { return m_currentRuntimeMsec; }
    QVariantList runtimeSlides() const { return m_runtimeSlides; }

    // Starts a run (or a preview) of the timeline slides given, in the project's TR (ms), of
    // the project saved in projectFile (empty when it has no file); resumes one in pause.
    void start(const QVariantList& timelineSlides, bool preview, int projectTr, const QString& projectFile = QString());
    // A run (or preview) of the open project's programme.
    Q_INVOKABLE void startAdministration(bool preview);
    Q_INVOKABLE void pauseAdministration();
    Q_INVOKABLE void stopAdministration();
    Q_INVOKABLE void keyPressed(int key);
    // Where the logs of the open project's runs are kept, as a file URL.
    Q_INVOKABLE QUrl runLogFolder() const;
    // A run kept earlier, read back from its "_log.json" (a file URL or path) in the log
    // window's form (name, totalDuration, slideList, mediaList); empty, with the failure
    // announced, when it cannot be read.
    Q_INVOKABLE QVariantMap readRunLog(const QString& path);
    // Stops a run in progress and waits for the engine thread to end, running the event loop
    // since the end of a run calls into this thread through blocking signals.
    void stopAndWait();
    // Deletes the run copies, once the log of the run they showed is kept; announced when
    // announce.
    void clearRuntimeSlides(bool announce);
    // Hands the log of a run that has ended and was not kept yet to the log keeper.
    void keepRunLog();

    // ---- Response devices -------------------------------------------------------------------
    QVariantMap userDevices() const { return m_userDevices; }
    QString currentUserDevice() const { return m_currentUserDevice; }
    // Reads the device table. An empty one (a first start) is written first: the placeholder
    // "No User Input Device" and the device "Keyboard" with the buttons 1 to 4, selected.
    void loadUserDevices();
    // keys are "<key>@@-@@<label>" entries; a serial device's may go on with "@@-@@<release>",
    // the byte the box sends when the button goes up. With port settings in serial
    // (SerialPortSettings::toMap()) the device is a serial port whose buttons are bytes,
    // entered as a character or a number ("a", "97", "0x61"); without, it is the keyboard.
    Q_INVOKABLE void addUserInputDevice(const QString& deviceName, const QStringList& keys,
                                        const QVariantMap& serial = QVariantMap());
    // A serial device's port settings and "releases" (button -> release byte); empty for a
    // keyboard device.
    Q_INVOKABLE QVariantMap serialDevice(const QString& deviceName) const
    {
        return m_serialDevices.value(deviceName).toMap();
    }
    // The serial ports the system offers, by name.
    Q_INVOKABLE QStringList serialPortNames() const;
    // What is missing for a run as set up: the serial trigger's port and the selected
    // device's port when the system does not offer them; empty when all is present.
    QStringList absentSerialPorts() const;
    Q_INVOKABLE void removeUserInputDevice(const QString& deviceName);
    Q_INVOKABLE void userInputDevicePressed(const QString& key);
    Q_INVOKABLE void userInputDeviceReleased(const QString& key);
    // A key code as the interface shows it ("Space", "F5").
    Q_INVOKABLE QString getStringKey(int key) const;

    void setRunning(bool running);
    void setPreview(bool preview);
    void setEngineWaiting(bool engineWaiting);
    void setDummyCountDown(QString dummyCountDown);
    void setCurrentRuntimeMsec(QString currentRuntimeMsec);
    // The engine's run time as "mm:ss.zzz".
    void onCurrentRuntimeMsec(qint64 msec);
    void setCurrentUserDevice(QString currentUserDevice);

signals:
    // A serial port that could not be opened as a run started, or went away during it, in
    // words for the user.
    void serialFailed(QString message);
    // A kept run that could not be read back, in words for the user.
    void failed(QString message);
    void runningChanged(bool running);
    void previewChanged(bool preview);
    void engineWaitingChanged(bool engineWaiting);
    void dummyCountDownChanged(QString dummyCountDown);
    void currentRuntimeMsecChanged(QString currentRuntimeMsec);
    void runtomeSlidesChanged(QVariantList runtimeSlides);
    void startPrefetch();
    void userDevicesChanged(QVariantMap userDevices);
    void currentUserDeviceChanged(QString currentUserDevice);

private:
    // Engine thread, at the end of a run: the last effective stamps, the records that were
    // due and never reached the participant marked so, and the frame figures for the report.
    void finishEffectiveStamps();
    // Opens the serial trigger (not in previews) and the selected device's port when they
    // are serial; what failed goes into notes and is announced. Ports are read from start on.
    void openSerialInputs(bool preview, QStringList* notes);
    void startSerialInputs();
    void closeSerialInputs();
    void serialButton(const QString& button, qint64 clockTime, bool press);
    void serialLost(const QString& reason, qint64 clockTime);

    Preferences* m_preferences = nullptr;
    // Declared before the engine: the engine's thread calls into both until it ends.
    FrameStamper m_frames;
    SoundOutput m_sound;
    RunTimeEngine m_engine;
    LogKeeper m_logKeeper;
    std::function<Programme()> m_programme;
    // A run was started whose log is not kept yet.
    bool m_logPending = false;
    QDateTime m_runStarted;
    QString m_runProject;
    bool m_runWasPreview = false;
    int m_runsStarted = 0;
    int m_runsFinished = 0;
    QVariantList m_runtimeSlides;
    bool m_running = false;
    bool m_preview = false;
    bool m_engineWaiting = false;
    QString m_dummyCountDown;
    QString m_currentRuntimeMsec = QStringLiteral("00:00.000");
    QVariantMap m_userDevices;
    // Serial devices by name: port settings and "releases".
    QVariantMap m_serialDevices;
    struct OpenSerial
    {
        std::unique_ptr<SerialInput> input;
        SerialCodes codes;
    };
    std::vector<OpenSerial> m_serialInputs;
    // The port the emulator writes its pulses to, when it does.
    std::unique_ptr<SerialInput> m_emulatorPort;
    QString m_currentUserDevice;
};
