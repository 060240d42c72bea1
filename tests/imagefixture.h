#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>

namespace vorelian_test {

// A small PNG picture, its bytes told apart by seed (kept in a text chunk), so that each seed
// gives a file of its own content as the archive stores media by their digest.
inline QByteArray pngFile(const QByteArray& seed = QByteArray())
{
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    if (!seed.isEmpty())
        picture.setText(QStringLiteral("seed"), QString::fromUtf8(seed));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

} // namespace vorelian_test
