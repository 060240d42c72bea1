/*
 * Judges from the bytes alone whether content is a complete picture, a playable sound or a text.
 * problem() picks the check by kind: a picture is first recognised by QImageReader, then JPEG, PNG
 * and BMP are followed through their own structure while other formats are decoded; a sound is
 * tried as WAVE first and as MPEG frames otherwise. The walkers hold the whole file in memory and
 * move a position from header to header, testing that the bytes are there before the unchecked
 * byte helpers read them. Nothing is kept between calls.
 */
#include "library/mediacheck.h"

#include <QBuffer>
#include <QImageReader>

namespace {

// MPEG audio scans this far for its first frame after an ID3 tag.
const int kMpegSearch = 64 * 1024;

// Each byte passes through quint8 first, because a signed char of 0xFF would otherwise spread its
// sign over the higher bits. The caller guarantees that at + 3 lies inside b.
quint32 bigEndian32(const QByteArray& b, int at)
{
    return (quint32(quint8(b[at])) << 24) | (quint32(quint8(b[at + 1])) << 16) | (quint32(quint8(b[at + 2])) << 8)
        | quint32(quint8(b[at + 3]));
}

quint32 littleEndian32(const QByteArray& b, int at)
{
    return quint32(quint8(b[at])) | (quint32(quint8(b[at + 1])) << 8) | (quint32(quint8(b[at + 2])) << 16)
        | (quint32(quint8(b[at + 3])) << 24);
}

quint8 byteAt(const QByteArray& b, int at)
{
    return quint8(b[at]);
}

// The length of the MPEG audio frame whose header starts at at; 0 when there is none.
int mpegFrameLength(const QByteArray& b, int at)
{
    if (at + 4 > b.size() || byteAt(b, at) != 0xFF || (byteAt(b, at + 1) & 0xE0) != 0xE0)
        return 0;
    const int version = (byteAt(b, at + 1) >> 3) & 3; // 0 MPEG 2.5, 1 reserved, 2 MPEG 2, 3 MPEG 1
    const int layer = (byteAt(b, at + 1) >> 1) & 3;   // 0 reserved, 1 III, 2 II, 3 I
    const int bitrateIndex = byteAt(b, at + 2) >> 4;
    const int rateIndex = (byteAt(b, at + 2) >> 2) & 3;
    const int padding = (byteAt(b, at + 2) >> 1) & 1;
    // Besides refusing reserved values this keeps the lookups below in bounds: the bitrate rows
    // end at index 14 and the rate rows at 2. Bitrate index 0 states no bitrate, so no length
    // could be worked out.
    if (version == 1 || layer == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
        return 0;
    static const int kBitrates[5][15] = {
        {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448}, // MPEG 1, layer I
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},    // MPEG 1, layer II
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},     // MPEG 1, layer III
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},    // MPEG 2 and 2.5, layer I
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}};        // MPEG 2 and 2.5, II and III
    static const int kRates[3][3] = {{11025, 12000, 8000}, {22050, 24000, 16000}, {44100, 48000, 32000}};
    const bool mpeg1 = version == 3;
    const int table = mpeg1 ? 3 - layer : (layer == 3 ? 3 : 4);
    const int bitrate = kBitrates[table][bitrateIndex] * 1000;
    const int rate = kRates[version == 0 ? 0 : version - 1][rateIndex];
    if (layer == 3)
        return (12 * bitrate / rate + padding) * 4;
    if (layer == 1 && !mpeg1)
        return 72 * bitrate / rate + padding;
    // Integer division is intended. The header bytes FF FB 90 00 mean MPEG 1 layer III, 128 kbit/s
    // at 44100 Hz without padding: 144 * 128000 / 44100 gives 417 bytes.
    return 144 * bitrate / rate + padding;
}

} // namespace

namespace mediacheck {

// Segments are jumped over by their length, so the end marker of a thumbnail embedded in one is
// not taken for the end of the picture. Bytes after the real end marker are ignored.
bool jpegComplete(const QByteArray& b)
{
    if (b.size() < 4 || byteAt(b, 0) != 0xFF || byteAt(b, 1) != 0xD8)
        return false;
    int at = 2;
    while (at + 1 < b.size()) {
        if (byteAt(b, at) != 0xFF)
            return false;
        // Fill bytes may precede a marker.
        while (at + 1 < b.size() && byteAt(b, at + 1) == 0xFF)
            ++at;
        if (at + 1 >= b.size())
            return false;
        const quint8 marker = byteAt(b, at + 1);
        at += 2;
        if (marker == 0xD9)
            return true;
        // These markers stand alone: no length follows, and reading one would misplace the walk.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue;
        if (at + 2 > b.size())
            return false;
        // The length includes its own two bytes but not the marker. After FF E0 the bytes 00 10
        // mean 16, which leads from the length field straight to the next marker.
        const int length = (byteAt(b, at) << 8) | byteAt(b, at + 1);
        if (length < 2 || at + length > b.size())
            return false;
        at += length;
        if (marker != 0xDA)
            continue;
        // The scan's coded data runs to the next marker that is not a stuffed byte or a restart.
        for (;;) {
            if (at + 1 >= b.size())
                return false;
            if (byteAt(b, at) == 0xFF) {
                const quint8 next = byteAt(b, at + 1);
                // Leaves at on the 0xFF, where the outer loop expects a marker; a progressive
                // picture comes through here once for each scan.
                if (next != 0x00 && !(next >= 0xD0 && next <= 0xD7) && next != 0xFF)
                    break;
                if (next != 0xFF) {
                    at += 2;
                    continue;
                }
            }
            ++at;
        }
    }
    return false;
}

// A chunk is 4 bytes of length, 4 of type, the data and 4 of checksum, hence the 12. The checksums
// are not compared. Positions are 64 bits wide because a stated length can reach 4 GB and would
// overflow an int before the bounds test.
bool pngComplete(const QByteArray& b)
{
    static const QByteArray kSignature("\x89PNG\r\n\x1a\n", 8);
    if (!b.startsWith(kSignature))
        return false;
    qint64 at = 8;
    while (at + 12 <= b.size()) {
        const qint64 length = bigEndian32(b, int(at));
        const QByteArray type = b.mid(int(at) + 4, 4);
        if (at + 12 + length > b.size())
            return false;
        if (type == "IEND")
            return true;
        at += 12 + length;
    }
    return false;
}

bool isWave(const QByteArray& b)
{
    return b.size() >= 12 && b.startsWith("RIFF") && b.mid(8, 4) == "WAVE";
}

bool waveComplete(const QByteArray& b)
{
    if (!isWave(b))
        return false;
    bool format = false;
    qint64 at = 12;
    while (at + 8 <= b.size()) {
        const QByteArray id = b.mid(int(at), 4);
        const qint64 size = littleEndian32(b, int(at) + 4);
        if (id == "data") {
            // Streaming writers leave the length open (0 or all ones).
            const bool open = size == 0 || size == 0xFFFFFFFF;
            // The walk ends at the first data chunk, so the format chunk has to come before it.
            return format && (open || at + 8 + size <= b.size());
        }
        if (at + 8 + size > b.size())
            return false;
        if (id == "fmt " && size >= 16)
            format = true;
        // Chunks start at even offsets: one of 25 bytes takes 8 + 25 + 1 = 34.
        at += 8 + size + (size & 1);
    }
    return false;
}

bool isMpegAudio(const QByteArray& b)
{
    int at = 0;
    if (b.startsWith("ID3") && b.size() >= 10) {
        const int size = (byteAt(b, 6) & 0x7F) << 21 | (byteAt(b, 7) & 0x7F) << 14 | (byteAt(b, 8) & 0x7F) << 7
            | (byteAt(b, 9) & 0x7F);
        // The tag size has seven bits in each byte and leaves out the 10 byte header: 00 00 02 01
        // is 2 * 128 + 1 = 257, so the search starts at 267, or at 277 when the flag announces a
        // footer. A tag longer than the content leaves nothing to search.
        at = 10 + size + ((byteAt(b, 5) & 0x10) ? 10 : 0);
    }
    const int end = qMin(b.size(), at + kMpegSearch);
    for (; at < end; ++at) {
        const int length = mpegFrameLength(b, at);
        if (length <= 0)
            continue;
        // A lone header can turn up by chance in other data, so a second must follow exactly where
        // the first frame ends. A frame that reaches or passes the end of the content counts too.
        if (at + length >= b.size() || mpegFrameLength(b, at + length) > 0)
            return true;
    }
    return false;
}

QString problem(MediaKind kind, const QByteArray& content)
{
    switch (kind) {
    case MediaKind::Image: {
        QBuffer buffer;
        buffer.setData(content);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        reader.setDecideFormatFromContent(true);
        if (!reader.canRead())
            return QStringLiteral("not an image");
        // The decoders fill what is missing of a cut file with grey; the files' own structure
        // tells.
        const QByteArray format = reader.format();
        bool complete = true;
        if (format == "jpeg")
            complete = jpegComplete(content);
        else if (format == "png")
            complete = pngComplete(content);
        else if (format == "bmp")
            complete = content.size() >= 6 && littleEndian32(content, 2) <= quint32(content.size());
        if (!complete)
            return QStringLiteral("truncated");
        if (!reader.size().isValid())
            return QStringLiteral("not an image");
        // Formats without a structural check are decoded in full here; the three checked above are
        // spared that cost.
        if (format != "jpeg" && format != "png" && format != "bmp" && reader.read().isNull())
            return QStringLiteral("not an image");
        return QString();
    }
    case MediaKind::Audio:
        if (isWave(content))
            return waveComplete(content) ? QString() : QStringLiteral("truncated");
        return isMpegAudio(content) ? QString() : QStringLiteral("unsupported sound");
    case MediaKind::Text:
        // An empty text passes, while UTF-16 text with Latin letters is refused for its zero
        // bytes.
        return content.contains('\0') ? QStringLiteral("not a text") : QString();
    }
    return QString();
}

} // namespace mediacheck
