/*
 * Turns text into a versioned byte string, XOR-chained with an eight-byte key and carried as
 * Base64, and back again. Encryption compresses the text where that pays, puts an integrity field
 * and one random byte in front, chains the result with the key and adds a two-byte header that
 * stays readable. Decryption undoes these steps in reverse order, guided by the flags in that
 * header and not by the caller's settings, which only receive the error code. The string functions
 * wrap the byte functions with default settings.
 */
#include "crypto/qelucryptoutilities.h"

#include "util/logcategories.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <mutex>
#include <QtDebug>
#include <QtGlobal>

#include <zlib.h>

namespace {

constexpr char kVersion = 3;
constexpr char kFlagCompressed = 0x01;
constexpr char kFlagChecksum = 0x02;
constexpr char kFlagHash = 0x04;
constexpr int kHashSize = 20;
// Deflate cannot expand data by more than about 1032:1; anything claiming more is damaged.
constexpr qint64 kMaxDeflateRatio = 1032;

// Least significant byte first, whatever the machine's own byte order: key 0x0102 gives 02 01 and
// six zero bytes. Both cipher loops index the result with i % 8, so it must stay eight bytes long.
QByteArray keyBytes(quint64 key)
{
    QByteArray bytes;
    for (int i = 0; i < 8; ++i)
        bytes.append(char((key >> (8 * i)) & 0xFF));
    return bytes;
}

// The cipher reseeds the calling thread's generator on every call (both directions).
void reseedThread()
{
    qsrand(uint(QDateTime::currentMSecsSinceEpoch() & 0xFFFF));
}

// The high byte goes first, so a checksum of 0x12AB is stored as 12 AB. The order is part of the
// format.
QByteArray checksumBytes(const QByteArray& data)
{
    const quint16 crc = qChecksum(data.constData(), uint(data.size()));
    QByteArray bytes;
    bytes.append(char(crc >> 8));
    bytes.append(char(crc & 0xFF));
    return bytes;
}

} // namespace

QeluCryptoUtilities::QeluCryptoUtilities(QObject* parent)
    : QObject(parent)
{
}

// The parent counts only in the call that creates the object; later callers get the existing one
// whatever they pass.
QeluCryptoUtilities* QeluCryptoUtilities::instance(QObject* parent)
{
    static std::mutex lock;
    static QeluCryptoUtilities* s_instance = nullptr;
    // Held over both the test and the creation, so two threads arriving first together cannot make
    // two objects.
    const std::lock_guard locker(lock);
    if (!s_instance)
        s_instance = new QeluCryptoUtilities(parent);
    return s_instance;
}

QString QeluCryptoUtilities::simpleCryptString(QString input, int cryptoKey)
{
    // A key of zero or less switches ciphering off. simpleDeCryptString does the same, so a text
    // still survives the round trip.
    if (cryptoKey <= 0)
        return input;
    reseedThread();
    CipherSettings settings;
    const QByteArray cipher = encryptBytes(input.toUtf8(), quint64(cryptoKey), settings);
    if (cipher.isEmpty())
        return QString();
    return QString::fromLatin1(cipher.toBase64());
}

QString QeluCryptoUtilities::simpleDeCryptString(QString input, int cryptoKey)
{
    if (cryptoKey <= 0)
        return input;
    reseedThread();
    CipherSettings settings;
    const QByteArray plain = decryptBytes(QByteArray::fromBase64(input.toLatin1()), quint64(cryptoKey), settings);
    // The error code decides, not the length, because an empty text is a valid result.
    if (settings.lastError != ErrorNone)
        return QString();
    return QString::fromUtf8(plain);
}

QByteArray QeluCryptoUtilities::encryptBytes(const QByteArray& plain, quint64 key, CipherSettings& settings)
{
    // The key always expands to eight bytes, so the "No key set." case cannot arise here.
    const QByteArray k = keyBytes(key);
    QByteArray payload = plain;
    char flags = 0;
    if (settings.compressionMode == CompressionAlways) {
        payload = qCompress(payload, 9);
        flags |= kFlagCompressed;
    } else if (settings.compressionMode == CompressionAuto) {
        // qCompress adds a length header and zlib framing, so short texts grow: "abc" would take
        // 15 bytes instead of 3 and stays as it is.
        const QByteArray compressed = qCompress(payload, 9);
        if (compressed.size() < payload.size()) {
            payload = compressed;
            flags |= kFlagCompressed;
        }
    }

    // The field covers the payload in its stored form, after compression, so decryption can check
    // it before it inflates anything.
    QByteArray integrity;
    if (settings.integrityMode == IntegrityChecksum) {
        integrity = checksumBytes(payload);
        flags |= kFlagChecksum;
    } else if (settings.integrityMode == IntegrityHash) {
        integrity = QCryptographicHash::hash(payload, QCryptographicHash::Sha1);
        flags |= kFlagHash;
    }

    QByteArray stream;
    stream.reserve(1 + integrity.size() + payload.size());
    // Each output byte feeds the next, so this byte alters the whole cipher text: one text under
    // one key comes out differently when the byte differs.
    stream.append(char(qrand() & 0xFF));
    stream.append(integrity);
    stream.append(payload);

    char last = 0;
    // With key 1 the stream 10 20 30 (hex) becomes 11 31 01: 10^01^00, then 20^00^11, then
    // 30^00^31.
    for (int i = 0; i < stream.size(); ++i) {
        stream[i] = char(stream[i] ^ k[i % 8] ^ last);
        last = stream[i];
    }

    QByteArray result;
    result.reserve(2 + stream.size());
    result.append(kVersion);
    result.append(flags);
    result.append(stream);
    settings.lastError = ErrorNone;
    return result;
}

QByteArray QeluCryptoUtilities::decryptBytes(const QByteArray& cipher, quint64 key, CipherSettings& settings)
{
    const QByteArray k = keyBytes(key);
    // Two header bytes and the random byte are the least that encryptBytes produces.
    if (cipher.size() < 3) {
        settings.lastError = ErrorIntegrityFailed;
        return QByteArray();
    }
    if (cipher.at(0) != kVersion) {
        qCritical() << "Invalid version or not a cyphertext.";
        settings.lastError = ErrorUnknownVersion;
        return QByteArray();
    }

    const char flags = cipher.at(1);
    QByteArray stream = cipher.mid(2);
    char last = 0;
    for (int i = 0; i < stream.size(); ++i) {
        // Saved before it is overwritten, since the chain runs over cipher bytes: 11 31 01 with
        // key 1 gives back 10 20 30.
        const char c = stream[i];
        stream[i] = char(c ^ last ^ k[i % 8]);
        last = c;
    }
    stream.remove(0, 1);

    if (flags & kFlagChecksum) {
        if (stream.size() < 2) {
            settings.lastError = ErrorIntegrityFailed;
            return QByteArray();
        }
        const QByteArray stored = stream.left(2);
        stream.remove(0, 2);
        if (checksumBytes(stream) != stored) {
            settings.lastError = ErrorIntegrityFailed;
            return QByteArray();
        }
    } else if (flags & kFlagHash) {
        if (stream.size() < kHashSize) {
            settings.lastError = ErrorIntegrityFailed;
            return QByteArray();
        }
        const QByteArray stored = stream.left(kHashSize);
        stream.remove(0, kHashSize);
        if (QCryptographicHash::hash(stream, QCryptographicHash::Sha1) != stored) {
            settings.lastError = ErrorIntegrityFailed;
            return QByteArray();
        }
    }

    // A refused or damaged compressed payload comes back as an empty array, with ErrorNone set
    // below.
    if (flags & kFlagCompressed) {
        stream = boundedUncompress(stream);
    } else if (stream.size() > kMaxPlainSize) {
        qCDebug(logFiles).noquote() << QStringLiteral("Refused cipher text: more than %1 bytes of text.").arg(kMaxPlainSize);
        stream.clear();
    }

    settings.lastError = ErrorNone;
    return stream;
}

QByteArray QeluCryptoUtilities::boundedUncompress(const QByteArray& data)
{
    if (data.size() < 4)
        return QByteArray();
    // Big-endian, as qCompress writes it: 00 00 01 00 claims 256 bytes. The 64-bit type keeps a
    // large first byte from turning the value negative.
    const qint64 claimed = (qint64(quint8(data.at(0))) << 24) | (qint64(quint8(data.at(1))) << 16)
        | (qint64(quint8(data.at(2))) << 8) | qint64(quint8(data.at(3)));
    const qint64 streamSize = data.size() - 4;
    // A stream of 20 bytes may claim up to 20 * 1032 + 64 = 20704 bytes.
    if (claimed > streamSize * kMaxDeflateRatio + 64)
        return QByteArray();
    // Past this test the claim fits the int that sizes the buffer.
    if (claimed > kMaxPlainSize) {
        qCDebug(logFiles).noquote() << QStringLiteral("Refused cipher text: it claims %1 bytes of text, more than %2.")
                                  .arg(claimed)
                                  .arg(kMaxPlainSize);
        return QByteArray();
    }
    // qUncompress would grow its buffer for as long as the stream goes on, whatever the header
    // claimed; here the stream must end within the claimed size.
    QByteArray out(int(claimed), Qt::Uninitialized);
    // The zeroed allocator fields make inflateInit use zlib's own allocation functions.
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        return QByteArray();
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData() + 4));
    zs.avail_in = uInt(streamSize);
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = uInt(out.size());
    int result = inflate(&zs, Z_FINISH);
    if ((result == Z_BUF_ERROR || result == Z_OK) && zs.avail_out == 0) {
        // Output full: the stream is honest only if nothing at all is left to come.
        Bytef probe = 0;
        zs.next_out = &probe;
        zs.avail_out = 1;
        result = inflate(&zs, Z_FINISH);
        // Success with the probe byte untouched means only the end marker or trailing checksum was
        // left; a filled probe means more text than claimed.
        if (result != Z_STREAM_END || zs.avail_out == 0)
            result = Z_DATA_ERROR;
    }
    const uLong produced = zs.total_out;
    inflateEnd(&zs);
    // A stream that ends early is refused too, as the rest of the buffer was never initialised.
    if (result != Z_STREAM_END || qint64(produced) != claimed)
        return QByteArray();
    return out;
}
