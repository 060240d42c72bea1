#pragma once

#include "run/framestamper.h"
#include "run/runtimeengine.h"
#include "run/soundoutput.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

class Preferences;
class QQuickItem;

// Runs and previews of the timeline, and the response devices whose buttons a run logs. Makes
// the run copies of the timeline slides (which the run views bind to by index), drives the
// engine thread and mirrors its state for the interface. The countdown, the start key and the
// device table come from the preferences. GUI thread.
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

    bool running() const { return m_running; }
    bool preview() const { return m_preview; }
    bool engineWaiting() const { return m_engineWaiting; }
    QString dummyCountDown() const { return m_dummyCountDown; }
    QString currentRuntimeMsec() const { return m_currentRuntimeMsec; }
    QVariantList runtimeSlides() const { return m_runtimeSlides; }

    // Starts a run (or a preview) of the timeline slides given, in the project's TR (ms);
    // resumes one in pause.
    void start(const QVariantList& timelineSlides, bool preview, int projectTr);
    void pause();
    void stop();
    void keyPressed(int key);
    // Stops a run in progress and waits for the engine thread to end, running the event loop
    // since the end of a run calls into this thread through blocking signals.
    void stopAndWait();
    // Deletes the run copies; announced when announce.
    void clearRuntimeSlides(bool announce);

    // ---- Response devices -------------------------------------------------------------------
    QVariantMap userDevices() const { return m_userDevices; }
    QString currentUserDevice() const { return m_currentUserDevice; }
    // Reads the device table, writing the one of "No User Input Device" first when it is empty.
    void loadUserDevices();
    // keys are "<key>@@-@@<label>" entries.
    void addUserInputDevice(const QString& deviceName, const QStringList& keys);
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
    void runningChanged(bool running);
    void previewChanged(bool preview);
    void engineWaitingChanged(bool engineWaiting);
    void dummyCountDownChanged(QString dummyCountDown);
    void currentRuntimeMsecChanged(QString currentRuntimeMsec);
    void runtomeSlidesChanged(QVariantList runtimeSlides);
    void addedSlide(QString qmlCode);
    void startPrefetch();
    void userDevicesChanged(QVariantMap userDevices);
    void currentUserDeviceChanged(QString currentUserDevice);

private:
    // Engine thread, at the end of a run: the last effective stamps, the records that were
    // due and never reached the participant marked so, and the frame figures for the report.
    void finishEffectiveStamps();

    Preferences* m_preferences = nullptr;
    // Declared before the engine: the engine's thread calls into both until it ends.
    FrameStamper m_frames;
    SoundOutput m_sound;
    RunTimeEngine m_engine;
    QVariantList m_runtimeSlides;
    bool m_running = false;
    bool m_preview = false;
    bool m_engineWaiting = false;
    QString m_dummyCountDown;
    QString m_currentRuntimeMsec = QStringLiteral("00:00.000");
    QVariantMap m_userDevices;
    QString m_currentUserDevice;
};
