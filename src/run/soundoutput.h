#pragma once

#include "run/soundmixer.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>

class AudioElement;
class Slide;
typedef void PaStream;

// Plays a run's sounds through the default audio output (PortAudio), decoded into memory
// before the trigger and started by the run's own visibility changes on the engine thread.
// A sound's effective start is the output clock's time of its first sample (the buffer's
// DAC time), its end that of its last. Without an output device the sounds are not played
// and say so in the log.
class SoundOutput : public QObject
{
    Q_OBJECT

public:
    // The run clock in ms, negative while no run presents.
    using Clock = std::function<qint64()>;
    // The file of a sound element.
    using PathOf = std::function<QString(const AudioElement*)>;

    explicit SoundOutput(QObject* parent = nullptr);
    ~SoundOutput() override;

    void setClock(Clock clock);

    // GUI thread, before the run: decodes the sounds of the run copies and opens the output
    // when there is a sound at all. False when sounds cannot be played (the reason is in the
    // debug log and in lastError()).
    bool prepare(const QList<Slide*>& slides, const PathOf& pathOf);
    // Any thread, at the end of the run: the last stamps reach the records, the output closes.
    void finish();
    // GUI thread: forgets the run's sounds (before its copies go).
    void reset();

    // No sound plays or waits to start (always, without an output).
    bool settled() const;
    bool hasOutput() const { return m_stream != nullptr; }
    // What the output reported when it opened (ms), -1 without one.
    double outputLatencyMs() const { return m_outputLatencyMs; }
    QString lastError() const { return m_lastError; }

    // Output thread: one buffer whose first sample is heard secondsAhead from now.
    void renderBuffer(float* out, unsigned long frames, double secondsAhead);

private:
    bool open();
    void close();
    void fail(const QString& why);

    Clock m_clock;
    std::unique_ptr<SoundMixer> m_mixer;
    QList<QMetaObject::Connection> m_connections;
    // Per voice: whether the run wants it heard (element, container and slide all visible).
    std::vector<std::unique_ptr<std::atomic<bool>>> m_wanted;
    QTimer m_applyTimer;
    PaStream* m_stream = nullptr;
    bool m_initialised = false;
    double m_outputLatencyMs = -1;
    int m_sampleRate = 48000;
    QString m_lastError;
};
