#pragma once

#include <QtGlobal>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

class InfoLog;

// Interleaved stereo samples at the output's rate, decoded before a run.
using SoundSamples = std::shared_ptr<const std::vector<float>>;

// Mixes the run's sounds into the output's buffers and notes when each one's first and last
// samples reach the output. The run asks for a sound from the engine thread (request); the
// output's thread renders every buffer with the run-clock time at which its first sample
// will be heard, read from the output's own clock; the stamps reach the records later
// (applyStamps), away from the output's thread, which must never wait.
class SoundMixer
{
public:
    explicit SoundMixer(int sampleRate = 48000);

    int sampleRate() const { return m_sampleRate; }

    // Before the run (the voices are fixed while it lasts): one voice per sound element.
    // Returns the voice's number.
    int addVoice(SoundSamples samples, InfoLog* record);
    void clear();

    // Any thread: start the voice from its beginning at the next buffer, or stop it there.
    void request(int voice, bool play);

    // Output thread: fills frames stereo frames. firstSampleMs is the run-clock time (ms,
    // fractions kept) at which out[0] reaches the output; negative while there is no run
    // clock (sounds then play unstamped).
    void render(float* out, unsigned long frames, double firstSampleMs);

    // Writes the stamps noted so far into the records: effective start at the first sample,
    // effective end at the last one (or where a stop cut it). Any thread but the output's.
    void applyStamps();
    // No voice plays or waits to start.
    bool idle() const;

private:
    struct Voice
    {
        SoundSamples samples;
        InfoLog* record = nullptr;
        std::atomic<int> request{0}; // 0 none, 1 play, 2 stop
        std::atomic<bool> active{false};
        // Output thread only.
        bool playing = false;
        size_t position = 0;
        // Stamps from the output thread, -1 until noted; the applied ones under m_applyLock.
        std::atomic<double> startMs{-1};
        std::atomic<double> endMs{-1};
        double appliedStart = -1;
        double appliedEnd = -1;
    };

    int m_sampleRate;
    std::vector<std::unique_ptr<Voice>> m_voices;
    std::mutex m_applyLock;
};
