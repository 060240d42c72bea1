/*
 * Turns visibility changes of a run's slides into sound. prepare() finds the audio elements, opens
 * the default PortAudio device, gives each decodable sound a mixer voice and connects the
 * visibility signals to it; from then on those signals post requests to the mixer, while
 * PortAudio's callback pulls buffers through renderBuffer(). A timer and finish() move the noted
 * times into the records. The callback uses the mixer without a lock, so the stream is closed
 * before the mixer is replaced or destroyed.
 */
#include "run/soundoutput.h"

#include "model/audioelement.h"
#include "model/containerelement.h"
#include "model/slide.h"
#include "run/sounddecoder.h"

#include <QDebug>
#include <QHash>

#include <portaudio.h>

namespace {

int paCallback(const void*, void* output, unsigned long frames, const PaStreamCallbackTimeInfo* time,
               PaStreamCallbackFlags, void* self)
{
    // The DAC time is on the stream's clock; only its distance from now is used.
    double ahead = 0;
    if (time && time->outputBufferDacTime > 0 && time->currentTime > 0)
        ahead = time->outputBufferDacTime - time->currentTime;
    // With a DAC time of 12.510 s and a current time of 12.500 s the buffer is heard 0.010 s from
    // now; if either time is missing, it counts as heard at once.
    static_cast<SoundOutput*>(self)->renderBuffer(static_cast<float*>(output), frames, ahead);
    return paContinue;
}

} // namespace

SoundOutput::SoundOutput(QObject* parent)
    : QObject(parent)
    , m_mixer(std::make_unique<SoundMixer>())
{
    // Stamps reach the records a few times a second while the run lasts, and at its end.
    m_applyTimer.setInterval(50);
    connect(&m_applyTimer, &QTimer::timeout, this, [this] { m_mixer->applyStamps(); });
}

SoundOutput::~SoundOutput()
{
    // The stream goes first: its callback still uses the mixer and the clock, which are destroyed
    // after this body, and Pa_Terminate() must come last.
    close();
    if (m_initialised)
        Pa_Terminate();
}

void SoundOutput::setClock(Clock clock)
{
    // renderBuffer() reads the clock on the output's thread without a lock, so set it while no
    // stream runs.
    m_clock = std::move(clock);
}

void SoundOutput::fail(const QString& why)
{
    m_lastError = why;
    qWarning().noquote() << QStringLiteral("No sound output: %1. The run's sounds are not played; their records say \"not shown\".").arg(why);
}

bool SoundOutput::open()
{
    // PortAudio is initialised once and kept until the destructor, while streams come and go with
    // the runs.
    if (!m_initialised) {
        const PaError error = Pa_Initialize();
        if (error != paNoError) {
            fail(QString::fromUtf8(Pa_GetErrorText(error)));
            return false;
        }
        m_initialised = true;
    }
    const PaDeviceIndex device = Pa_GetDefaultOutputDevice();
    const PaDeviceInfo* info = device == paNoDevice ? nullptr : Pa_GetDeviceInfo(device);
    if (!info) {
        fail(QStringLiteral("the system has no audio output device"));
        return false;
    }
    PaStreamParameters parameters{};
    parameters.device = device;
    parameters.channelCount = 2;
    parameters.sampleFormat = paFloat32;
    parameters.suggestedLatency = info->defaultLowOutputLatency;
    // The device's own rate is taken over, and prepare() decodes and mixes at it.
    m_sampleRate = int(info->defaultSampleRate > 0 ? info->defaultSampleRate : 48000);
    const PaError error = Pa_OpenStream(&m_stream, nullptr, &parameters, m_sampleRate, paFramesPerBufferUnspecified,
                                        paClipOff, paCallback, this);
    if (error != paNoError) {
        // Left null, so that hasOutput() tells the truth and the next prepare() tries again.
        m_stream = nullptr;
        fail(QStringLiteral("%1 could not be opened (%2)").arg(QString::fromUtf8(info->name), QString::fromUtf8(Pa_GetErrorText(error))));
        return false;
    }
    const PaStreamInfo* stream = Pa_GetStreamInfo(m_stream);
    m_outputLatencyMs = stream ? stream->outputLatency * 1000.0 : -1;
    qInfo().noquote() << QStringLiteral("Sound output: %1 at %2 Hz, output latency %3 ms")
                             .arg(QString::fromUtf8(info->name))
                             .arg(m_sampleRate)
                             .arg(m_outputLatencyMs, 0, 'f', 1);
    return true;
}

void SoundOutput::close()
{
    if (!m_stream)
        return;
    // Waits until the pending buffers have been played, so no callback is running once this
    // returns.
    Pa_StopStream(m_stream);
    Pa_CloseStream(m_stream);
    m_stream = nullptr;
}

bool SoundOutput::prepare(const QList<Slide*>& slides, const PathOf& pathOf)
{
    reset();
    struct Sound
    {
        Slide* slide;
        ContainerElement* container;
        AudioElement* element;
    };
    QList<Sound> sounds;
    for (Slide* slide : slides) {
        for (GenericElement* e : slide->elementList()) {
            auto* container = qobject_cast<ContainerElement*>(e);
            for (GenericElement* m : container ? container->elementList() : QList<GenericElement*>()) {
                // Audio counts only directly inside a container of the slide and only with a
                // record to stamp.
                if (auto* audio = qobject_cast<AudioElement*>(m); audio && audio->infoLog())
                    sounds.append({slide, container, audio});
            }
        }
    }
    // A run without sounds needs no output at all.
    if (sounds.isEmpty())
        return true;
    // Opened before decoding, because open() settles the sample rate that the mixer and the
    // decoder need.
    if (!m_stream && !open())
        return false;

    m_mixer = std::make_unique<SoundMixer>(m_sampleRate);
    QHash<QString, SoundSamples> decoded;
    for (const Sound& sound : qAsConst(sounds)) {
        const QString path = pathOf(sound.element);
        // Elements that share a file share one decoded copy; a file that failed is not kept and is
        // tried again for the next element.
        SoundSamples samples = decoded.value(path);
        if (!samples) {
            QString error;
            samples = decodeSound(path, m_sampleRate, &error);
            if (!samples) {
                qWarning().noquote() << QStringLiteral("The sound %1 (%2) cannot be played: %3")
                                            .arg(sound.element->originalFileName(), path, error);
                continue;
            }
            decoded.insert(path, samples);
        }
        const int voice = m_mixer->addVoice(samples, sound.element->infoLog());
        // Each flag has its own allocation, so the pointer the lambda keeps stays valid as the
        // vector grows.
        m_wanted.push_back(std::make_unique<std::atomic<bool>>(false));
        std::atomic<bool>* wanted = m_wanted.back().get();
        SoundMixer* mixer = m_mixer.get();
        // On the engine thread, as the run switches: heard while its element, its container
        // and its slide are all visible, as the slide document shows them.
        auto update = [=] {
            const bool want = sound.element->visible() && sound.container->visible() && sound.slide->visible();
            // Acts only when the combined state flips: hiding the slide sends one stop, and hiding
            // its element afterwards finds the flag already false and sends nothing.
            if (wanted->exchange(want) != want)
                mixer->request(voice, want);
        };
        // Direct, so the request is posted within the visibility change itself; a queued call
        // would wait for this object's event loop and delay the sound.
        m_connections << connect(sound.element, &GenericElement::visibleChanged, this, update, Qt::DirectConnection)
                      << connect(sound.container, &GenericElement::visibleChanged, this, update, Qt::DirectConnection)
                      << connect(sound.slide, &Slide::visibleChanged, this, update, Qt::DirectConnection);
    }
    // Started last, since the voices must be complete before the callback begins to read them.
    const PaError error = Pa_IsStreamActive(m_stream) == 1 ? paNoError : Pa_StartStream(m_stream);
    if (error != paNoError) {
        fail(QString::fromUtf8(Pa_GetErrorText(error)));
        close();
        return false;
    }
    m_applyTimer.start();
    return true;
}

void SoundOutput::renderBuffer(float* out, unsigned long frames, double secondsAhead)
{
    const qint64 now = m_clock ? m_clock() : -1;
    // With the clock at 5000 and 0.0105 s ahead the first sample is stamped 5010.5 ms; without a
    // run clock -1 is passed on.
    m_mixer->render(out, frames, now < 0 ? -1.0 : double(now) + secondsAhead * 1000.0);
}

void SoundOutput::finish()
{
    // Must come before reset(), which discards the voices together with stamps not yet written.
    m_mixer->applyStamps();
}

void SoundOutput::reset()
{
    // Disconnected first, because the handlers hold plain pointers to the mixer and the flags
    // released below.
    for (const QMetaObject::Connection& c : qAsConst(m_connections))
        disconnect(c);
    m_connections.clear();
    m_applyTimer.stop();
    // The output's thread reads the voices: it stops before they go, and opens again with the
    // next run that has sounds.
    close();
    m_mixer = std::make_unique<SoundMixer>(m_sampleRate);
    m_wanted.clear();
}

bool SoundOutput::settled() const
{
    // Without a stream nothing takes up requests, so a voice marked active would otherwise keep
    // this false.
    return !m_stream || m_mixer->idle();
}
