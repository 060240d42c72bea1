#pragma once

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>

#include <cmath>

namespace vorelian_test {

// A PCM WAV file of 16-bit samples (interleaved when channels > 1), or of 8-bit ones.
inline QByteArray wavFile(const QByteArray& samples, int channels, int rate, int bits)
{
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    const int frameBytes = channels * bits / 8;
    out.writeRawData("RIFF", 4);
    out << quint32(36 + samples.size());
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(channels) << quint32(rate) << quint32(rate * frameBytes)
        << quint16(frameBytes) << quint16(bits);
    out.writeRawData("data", 4);
    out << quint32(samples.size());
    out.writeRawData(samples.constData(), samples.size());
    return data;
}

// A short mono 8-bit sound, enough for the archive and the media back end to take it as a
// sound file; seed, as samples at its end, gives each seed a file of its own content.
inline QByteArray wavFile(const QByteArray& seed = QByteArray())
{
    return wavFile(QByteArray(800, char(0x80)) + seed, 1, 8000, 8);
}

// A 1 kHz tone of toneMs at amplitude 16000 (of 32767), 16-bit, in channels at rate.
inline QByteArray toneWav(int toneMs, int channels = 2, int rate = 44100)
{
    QByteArray samples;
    QDataStream s(&samples, QIODevice::WriteOnly);
    s.setByteOrder(QDataStream::LittleEndian);
    const int frames = rate * toneMs / 1000;
    for (int i = 0; i < frames; ++i) {
        const auto v = qint16(16000 * std::sin(2 * M_PI * 1000.0 * i / rate));
        for (int c = 0; c < channels; ++c)
            s << v;
    }
    return wavFile(samples, channels, rate, 16);
}

} // namespace vorelian_test
