#pragma once

#include "run/framestamper.h"
#include "run/runtimeengine.h"
#include "run/serialinput.h"
#include "run/soundoutput.h"

#include <QDateTime>
#include <QObject>
#include <QString>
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

    bool running() const { return m_running; }
    bool preview() const { return m_preview; }
    bool engineWaiting() const { return m_engineWaiting; }
    QString dummyCountDown() const { return m_dummyCountDown; }
    QString currentRuntimeMsec() const { return m_currentRuntimeMsec; }
    QVariantList runtimeSlides() const { return m_runtimeSlides; }

    // Starts a run (or a preview) of the timeline slides given, in the project's TR (ms), of
    // the project saved in projectFile (empty when it has no file); resumes one in pause.
    void start(const QVariantList& timelineSlides, bool preview, int projectTr, const QString& projectFile = QString());
    void pause();
    void stop();
    void keyPressed(int key);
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
    void addUserInputDevice(const QString& deviceName, const QStringList& keys, const QVariantMap& serial = {});
    // A serial device's port settings and "releases" (button -> release byte); empty for a
    // keyboard device.
    QVariantMap serialDevice(const QString& deviceName) const { return m_serialDevices.value(deviceName).toMap(); }
    // The serial ports the system offers, by name.
    static QStringList serialPortNames();
    // What is missing for a run as set up: the serial trigger's port and the selected
    // device's port when the system does not offer them; empty when all is present.
    QStringList absentSerialPorts() const;
    void removeUserInputDevice(const QString& deviceName);
    void userInputDevicePressed(const QString& key);
    void userInputDeviceReleased(const QString& key);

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
