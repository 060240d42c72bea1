#pragma once

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>

namespace vorelian_test {

// A short mono 8-bit sound, enough for the archive and the media back end to take it as a
// sound file; seed, as samples at its end, gives each seed a file of its own content.
inline QByteArray wavFile(const QByteArray& seed = QByteArray())
{
    const QByteArray samples = QByteArray(800, char(0x80)) + seed;
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + samples.size());
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << quint32(8000) << quint32(8000) << quint16(1) << quint16(8);
    out.writeRawData("data", 4);
    out << quint32(samples.size());
    out.writeRawData(samples.constData(), samples.size());
    return data;
}

} // namespace vorelian_test
