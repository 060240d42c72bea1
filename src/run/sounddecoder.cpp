/*
 * Loads a whole file into memory through libsndfile, then resamples it by walking the output
 * frames and blending the two source frames around each one's position.
 */
#include "run/sounddecoder.h"

#include <QFile>

#include <sndfile.h>

#include <cmath>

SoundSamples decodeSound(const QString& path, int sampleRate, QString* error)
{
    SF_INFO info{};
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!file) {
        if (error)
            *error = QString::fromLocal8Bit(sf_strerror(nullptr));
        return nullptr;
    }
    std::vector<float> read(size_t(info.frames) * size_t(info.channels));
    const sf_count_t frames = sf_readf_float(file, read.data(), info.frames);
    sf_close(file);
    if (frames <= 0 || info.channels <= 0 || info.samplerate <= 0) {
        if (error)
            *error = QStringLiteral("no samples");
        return nullptr;
    }

    const int channels = info.channels;
    auto sampleAt = [&](sf_count_t frame, int channel) {
        // A channel past the last reads the last one, so mono gives its single channel to both
        // sides.
        return read[size_t(frame) * size_t(channels) + size_t(std::min(channel, channels - 1))];
    };
    const double step = double(info.samplerate) / sampleRate;
    // Counts the output frames whose position stays within the source: 4 frames at 24000 Hz for
    // 48000 Hz give step 0.5 and floor(3 / 0.5) + 1 = 7, at positions 0 to 3.
    const auto outFrames = size_t(std::floor(double(frames - 1) / step)) + 1;
    auto out = std::make_shared<std::vector<float>>(outFrames * 2);
    for (size_t i = 0; i < outFrames; ++i) {
        const double at = double(i) * step;
        const auto a = sf_count_t(at);
        const sf_count_t b = std::min(a + 1, frames - 1);
        const auto t = float(at - double(a));
        for (int c = 0; c < 2; ++c)
            (*out)[i * 2 + size_t(c)] = sampleAt(a, c) * (1 - t) + sampleAt(b, c) * t;
    }
    return out;
}
