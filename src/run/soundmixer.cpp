/*
 * Hands work between threads through atomics in each voice: request() posts a play or a stop,
 * render() takes it at the next buffer, mixes the voice and notes its times, and applyStamps()
 * copies changed times into the records. The list of voices has no lock against render(), so it
 * must not change while the output runs.
 */
#include "run/soundmixer.h"

#include "model/infolog.h"

#include <algorithm>
#include <cmath>

SoundMixer::SoundMixer(int sampleRate)
    : m_sampleRate(sampleRate)
{
}

int SoundMixer::addVoice(SoundSamples samples, InfoLog* record)
{
    auto voice = std::make_unique<Voice>();
    voice->samples = std::move(samples);
    voice->record = record;
    m_voices.push_back(std::move(voice));
    return int(m_voices.size()) - 1;
}

void SoundMixer::clear()
{
    std::lock_guard<std::mutex> locker(m_applyLock);
    m_voices.clear();
}

void SoundMixer::request(int voice, bool play)
{
    if (voice < 0 || voice >= int(m_voices.size()))
        return;
    Voice& v = *m_voices[size_t(voice)];
    // Set before the request is posted: in the other order render() could take a stop and clear
    // active first, and this store would then leave a silent voice marked busy.
    v.active.store(true);
    v.request.store(play ? 1 : 2);
}

void SoundMixer::render(float* out, unsigned long frames, double firstSampleMs)
{
    std::fill(out, out + frames * 2, 0.0f);
    const double msPerFrame = 1000.0 / m_sampleRate;
    for (const std::unique_ptr<Voice>& owned : m_voices) {
        Voice& v = *owned;
        // Only the latest request since the previous buffer counts, so a play overtaken by a stop
        // starts nothing.
        const int request = v.request.exchange(0);
        if (request == 1) {
            v.playing = true;
            v.position = 0;
            // The old end is cleared before the new start is stored, so applyStamps() cannot pair
            // the two.
            v.endMs.store(-1);
            v.startMs.store(firstSampleMs);
        } else if (request == 2 && v.playing) {
            // Cut here: the last sample heard ended the previous buffer.
            v.playing = false;
            v.endMs.store(firstSampleMs);
        }
        if (!v.playing) {
            if (request == 2)
                v.active.store(false);
            continue;
        }
        const std::vector<float>& samples = *v.samples;
        const size_t total = samples.size() / 2;
        const size_t n = std::min<size_t>(frames, total - std::min(total, v.position));
        const float* from = samples.data() + v.position * 2;
        for (size_t i = 0; i < n * 2; ++i)
            out[i] += from[i];
        v.position += n;
        if (v.position >= total) {
            v.playing = false;
            v.active.store(false);
            // The end is the time of the last sample mixed, not of the one after it: 100 frames
            // left at 48000 Hz end 99 / 48 = 2.06 ms after the buffer's first sample.
            v.endMs.store(firstSampleMs + double(n == 0 ? 0 : n - 1) * msPerFrame);
        }
    }
    for (unsigned long i = 0; i < frames * 2; ++i)
        out[i] = std::max(-1.0f, std::min(1.0f, out[i]));
}

void SoundMixer::applyStamps()
{
    std::lock_guard<std::mutex> locker(m_applyLock);
    for (const std::unique_ptr<Voice>& owned : m_voices) {
        Voice& v = *owned;
        InfoLog* record = v.record;
        if (!record)
            continue;
        const double start = v.startMs.load();
        if (start >= 0 && start != v.appliedStart) {
            v.appliedStart = start;
            const qint64 at = qint64(std::llround(start));
            record->setEffectiveStartTime(at);
            record->setLocalEffectiveStartTime(record->localTimeAt(at));
            record->setNeverShown(false);
        }
        const double end = v.endMs.load();
        // Without a run clock the start stays -1, yet the end can come out positive (-1 + 2.06 =
        // 1.06), so an end counts only after a start was applied.
        if (end >= 0 && end != v.appliedEnd && v.appliedStart >= 0) {
            v.appliedEnd = end;
            const qint64 at = qint64(std::llround(end));
            record->setEffectiveEndTime(at);
            record->setLocalEffectiveEndTime(record->localTimeAt(at));
        }
    }
}

bool SoundMixer::idle() const
{
    return std::none_of(m_voices.begin(), m_voices.end(),
                        [](const std::unique_ptr<Voice>& v) { return v->active.load(); });
}
