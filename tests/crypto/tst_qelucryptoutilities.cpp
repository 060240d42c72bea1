/*
 * Pins down the cipher format of QeluCryptoUtilities and its answer to bad input. Text goes
 * through simpleCryptString to Base64 and back through simpleDeCryptString, while encryptBytes
 * gives raw bytes for the tests that choose settings or forge data. The raw form is a version byte
 * 3, a flags byte (1 compressed, 2 checksum, 4 hash), a random byte, the integrity data if any,
 * and the payload. Damaged input and wrong keys must give an empty string, not garbage.
 */
#include "crypto/qelucryptoutilities.h"
#include "crypto/slidefilekey.h"
#include "testmain.h"

#include <QSet>
#include <QThread>

namespace {

QStringList g_messages;
// There is one slot, so recorders must not be nested: an inner one would overwrite the handler
// that the outer one has to restore.
QtMessageHandler g_previousHandler = nullptr;

void recordMessage(QtMsgType, const QMessageLogContext&, const QString& text)
{
    g_messages.append(text);
}

// Collects every log line written while it lives.
struct MessageRecorder
{
    MessageRecorder()
    {
        g_messages.clear();
        g_previousHandler = qInstallMessageHandler(recordMessage);
    }
    ~MessageRecorder() { qInstallMessageHandler(g_previousHandler); }
};

QByteArray decoded(const QString& text)
{
    return QByteArray::fromBase64(text.toLatin1());
}

// A cipher text whose payload is the given bytes, sent with the given flags byte.
QString forgedCipher(const QByteArray& payload, char flags, quint64 key)
{
    QeluCryptoUtilities::CipherSettings settings;
    // Keeps the payload bytes as given, so a compressed flag set afterwards makes the reader take
    // them for a compressed block.
    settings.compressionMode = QeluCryptoUtilities::CompressionNever;
    QByteArray bytes = QeluCryptoUtilities::encryptBytes(payload, key, settings);
    bytes[1] = flags; // the flags byte is covered by neither the XOR chain nor the checksum
    return QString::fromLatin1(bytes.toBase64());
}

} // namespace

class TestQeluCryptoUtilities : public QObject
{
    Q_OBJECT

private slots:
    void checksumIsX25()
    {
        // The well-known check value of CRC-16/X-25 for these nine digits; another CRC variant
        // would give a different number.
        QCOMPARE(qChecksum("123456789", 9), quint16(0x906E));
    }

    void shortTextIsNotCompressed()
    {
        auto* crypto = QeluCryptoUtilities::instance();
        const QString cipher = crypto->simpleCryptString(QStringLiteral("abc"), kSlideFileKey);
        // Two header bytes, one random byte, two checksum bytes and three letters make 8 bytes,
        // which Base64 pads to 12 characters.
        QCOMPARE(cipher.size(), 12);
        const QByteArray bytes = decoded(cipher);
        QCOMPARE(bytes.size(), 8);
        QCOMPARE(int(bytes.at(0)), 3);
        // Only the checksum flag is set; the compression bit 1 stays clear.
        QCOMPARE(int(bytes.at(1)), 2);
        QCOMPARE(crypto->simpleDeCryptString(cipher, kSlideFileKey), QStringLiteral("abc"));
    }

    void longRepetitiveTextIsCompressed()
    {
        auto* crypto = QeluCryptoUtilities::instance();
        const QString text = QStringLiteral("Rectangle{ anchors.fill: parent }\n").repeated(200);
        const QString cipher = crypto->simpleCryptString(text, kSlideFileKey);
        const QByteArray bytes = decoded(cipher);
        // Compression 1 plus checksum 2.
        QCOMPARE(int(bytes.at(1)), 3);
        // The text has 34 * 200 = 6800 characters, so the cipher must stay below 1700 bytes.
        QVERIFY(bytes.size() < text.size() / 4);
        QCOMPARE(crypto->simpleDeCryptString(cipher, kSlideFileKey), text);
    }

    void roundTrip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("one letter") << QStringLiteral("x");
        QTest::newRow("non-ascii") << QStringLiteral("Grüße, 東京 \"quoted\" \\ \n\r\t");
        QTest::newRow("document") << QStringLiteral("import QtQuick 2.9\n\nRectangle{\n\tid: root\n}\n").repeated(5);
    }

    void roundTrip()
    {
        QFETCH(QString, text);
        auto* crypto = QeluCryptoUtilities::instance();
        // The keys run from 1 to the largest int. 65536 is a case of its own: its two lowest bytes
        // are zero and only the third is set.
        for (int key : {1, 255, 65536, kSlideFileKey, 2147483647}) {
            const QString cipher = crypto->simpleCryptString(text, key);
            // An empty text is exempt, so the test leaves open whether its cipher is empty as
            // well.
            QVERIFY(cipher != text || text.isEmpty());
            QCOMPARE(crypto->simpleDeCryptString(cipher, key), text);
        }
    }

    void encryptionsDifferAndBothDecipher()
    {
        auto* crypto = QeluCryptoUtilities::instance();
        const QString text = QStringLiteral("same text");
        QSet<QString> forms;
        // The random first byte comes from a generator reseeded from the clock on each call.
        for (int i = 0; i < 12; ++i) {
            const QString cipher = crypto->simpleCryptString(text, kSlideFileKey);
            QCOMPARE(crypto->simpleDeCryptString(cipher, kSlideFileKey), text);
            forms.insert(cipher);
            // Lets the clock move on, since reseeding at the same time would repeat the random
            // byte.
            QThread::msleep(3);
        }
        // Single repeats are allowed, because one random byte has only 256 values; the test fails
        // only if all twelve forms are equal.
        QVERIFY(forms.size() > 1);
    }

    void wrongKeyGivesEmpty()
    {
        auto* crypto = QeluCryptoUtilities::instance();
        const QString text = QStringLiteral("Rectangle{}").repeated(30);
        const QString cipher = crypto->simpleCryptString(text, kSlideFileKey);
        // The nearest wrong key, one higher, must be noticed just as a distant one is.
        QCOMPARE(crypto->simpleDeCryptString(cipher, kSlideFileKey + 1), QString());
        QCOMPARE(crypto->simpleDeCryptString(cipher, 1), QString());
    }

    void nonPositiveKeyPassesThrough_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("zero") << 0;
        QTest::newRow("negative") << -5;
    }

    void nonPositiveKeyPassesThrough()
    {
        QFETCH(int, key);
        auto* crypto = QeluCryptoUtilities::instance();
        const QString text = QStringLiteral("plain text");
        // With a key of zero or less, both directions return their input unchanged, so the
        // deciphering call accepts text that is no cipher at all.
        QCOMPARE(crypto->simpleCryptString(text, key), text);
        QCOMPARE(crypto->simpleDeCryptString(text, key), text);
    }

    void wrongVersionIsLogged()
    {
        // Must come before the call; the test also fails if the message never appears. The first
        // of the three zero bytes is not the version 3.
        QTest::ignoreMessage(QtCriticalMsg, "Invalid version or not a cyphertext.");
        QCOMPARE(QeluCryptoUtilities::instance()->simpleDeCryptString(
                     QString::fromLatin1(QByteArray(3, '\0').toBase64()), kSlideFileKey),
                 QString());
    }

    void tooShortIsSilent()
    {
        QString result;
        {
            MessageRecorder recorder;
            // Both bytes are 3, so the version is right and only the length is wrong: nothing
            // follows the header.
            result = QeluCryptoUtilities::instance()->simpleDeCryptString(
                QString::fromLatin1(QByteArray(2, '\3').toBase64()), kSlideFileKey);
        }
        QCOMPARE(result, QString());
        QCOMPARE(g_messages, QStringList());
    }

    void damagedCipherGivesEmpty_data()
    {
        // A positive cut is the number of bytes to keep, 0 keeps all, -2 keeps half and -3 drops
        // the last byte. flip is the index of the byte to change, or -1 for none.
        QTest::addColumn<int>("cut");
        QTest::addColumn<int>("flip");
        QTest::newRow("truncated to 3 bytes") << 3 << -1;
        QTest::newRow("truncated to half") << -2 << -1;
        QTest::newRow("last byte dropped") << -3 << -1;
        // Index 20 lies past the five bytes of header, random byte and checksum, so it hits the
        // payload.
        QTest::newRow("payload byte flipped") << 0 << 20;
        // Index 3 is the first checksum byte, right after the random byte at index 2.
        QTest::newRow("checksum byte flipped") << 0 << 3;
    }

    void damagedCipherGivesEmpty()
    {
        QFETCH(int, cut);
        QFETCH(int, flip);
        auto* crypto = QeluCryptoUtilities::instance();
        const QString text = QStringLiteral("Rectangle{ color: \"red\" }\n").repeated(20);
        QByteArray bytes = decoded(crypto->simpleCryptString(text, kSlideFileKey));
        if (cut > 0)
            bytes.truncate(cut);
        else if (cut == -2)
            bytes.truncate(bytes.size() / 2);
        else if (cut == -3)
            bytes.chop(1);
        // XOR with 0x10 inverts one bit, so the byte is sure to change.
        if (flip >= 0)
            bytes[flip] = char(bytes[flip] ^ 0x10);
        QCOMPARE(crypto->simpleDeCryptString(QString::fromLatin1(bytes.toBase64()), kSlideFileKey), QString());
    }

    void hostileCompressionHeaderGivesEmpty_data()
    {
        QTest::addColumn<QByteArray>("payload");
        const QByteArray garbage = QByteArray("\x78\xda\x01\x02\x03\x04", 6);
        QTest::newRow("claims 2 GiB") << QByteArray("\x7f\xff\xff\xff", 4) + garbage;
        QTest::newRow("claims 4 GiB") << QByteArray("\xff\xff\xff\xff", 4) + garbage;
        // qCompress puts a 4-byte big-endian length before the zlib stream. mid(4) removes the
        // true length of 100, leaving a valid stream behind a false claim.
        QTest::newRow("claims 256 MiB") << QByteArray("\x10\x00\x00\x00", 4) + qCompress(QByteArray(100, 'a'), 9).mid(4);
        // Claims 0x1000 = 4096 bytes, but no stream follows.
        QTest::newRow("header only") << QByteArray("\x00\x00\x10\x00", 4);
        QTest::newRow("too short for a header") << QByteArray("\x00\x01", 2);
    }

    void hostileCompressionHeaderGivesEmpty()
    {
        QFETCH(QByteArray, payload);
        // Flags 3 announce compressed data with a checksum, so the payload is read as a length and
        // a stream.
        const QString cipher = forgedCipher(payload, 3, kSlideFileKey);
        QCOMPARE(QeluCryptoUtilities::instance()->simpleDeCryptString(cipher, kSlideFileKey), QString());
    }

    void boundedUncompressKeepsHonestData()
    {
        const QByteArray big(1 << 20, 'z');
        const QByteArray compressed = qCompress(big, 9);
        // Deflate expands a byte to at most about 1032. 1048576 / 1032 is a little over 1016, so
        // the honest block must have at least 1017 bytes to pass such a limit.
        QVERIFY(compressed.size() * 1032 > big.size());
        QCOMPARE(QeluCryptoUtilities::boundedUncompress(compressed), big);
        // The same data forged to claim more than deflate could ever produce is refused.
        QByteArray forged = compressed;
        // Leaves out the 4 length bytes and claims 1100 bytes for each byte of the stream, above
        // the 1032 that deflate can reach.
        const quint32 claim = quint32(compressed.size() - 4) * 1100u;
        forged[0] = char(claim >> 24);
        forged[1] = char(claim >> 16);
        forged[2] = char(claim >> 8);
        forged[3] = char(claim);
        QCOMPARE(QeluCryptoUtilities::boundedUncompress(forged), QByteArray());
    }

    // qUncompress keeps growing its buffer past the claimed size; the stream must end within it.
    void boundedUncompressStopsAtTheClaim()
    {
        const QByteArray big(8 << 20, '\0');
        QByteArray forged = qCompress(big, 9);
        // The stream is intact and yields 8388608 bytes, so only the low claim, stored as 00 00 03
        // E8, can cause the refusal.
        const quint32 claim = 1000;
        forged[0] = char(claim >> 24);
        forged[1] = char(claim >> 16);
        forged[2] = char(claim >> 8);
        forged[3] = char(claim);
        QCOMPARE(QeluCryptoUtilities::boundedUncompress(forged), QByteArray());
        // An honest stream just at its claim still comes back.
        const QByteArray exact(1000, 'q');
        QCOMPARE(QeluCryptoUtilities::boundedUncompress(qCompress(exact, 9)), exact);
        // Empty data gives the same value as a refusal, so the result alone cannot tell them
        // apart.
        QCOMPARE(QeluCryptoUtilities::boundedUncompress(qCompress(QByteArray(), 9)), QByteArray());
    }

    void hashIntegrityDeciphersByFlags()
    {
        QeluCryptoUtilities::CipherSettings settings;
        settings.integrityMode = QeluCryptoUtilities::IntegrityHash;
        settings.compressionMode = QeluCryptoUtilities::CompressionAlways;
        const QByteArray plain("ab");
        QByteArray bytes = QeluCryptoUtilities::encryptBytes(plain, kSlideFileKey, settings);
        // Compression 1 plus hash 4 gives 5; two letters are compressed only because the setting
        // demands it.
        QCOMPARE(int(bytes.at(1)), 1 | 4);
        auto* crypto = QeluCryptoUtilities::instance();
        const QString text = QString::fromLatin1(bytes.toBase64());
        // No settings are passed here, so the reader must learn the modes from the flags byte.
        QCOMPARE(crypto->simpleDeCryptString(text, kSlideFileKey), QStringLiteral("ab"));
        bytes[bytes.size() - 1] = char(bytes[bytes.size() - 1] ^ 1);
        QCOMPARE(crypto->simpleDeCryptString(QString::fromLatin1(bytes.toBase64()), kSlideFileKey), QString());
    }

    void xorChainMatchesHandComputation()
    {
        // Key 0x0102: key bytes 02 01 00 00 00 00 00 00; no integrity, no compression.
        QeluCryptoUtilities::CipherSettings settings;
        settings.integrityMode = QeluCryptoUtilities::IntegrityNone;
        settings.compressionMode = QeluCryptoUtilities::CompressionNever;
        const QByteArray bytes = QeluCryptoUtilities::encryptBytes("AB", 0x0102, settings);
        // Two header bytes, one random byte and two letters, with no integrity data between.
        QCOMPARE(bytes.size(), 5);
        QCOMPARE(int(bytes.at(0)), 3);
        QCOMPARE(int(bytes.at(1)), 0);
        // The first byte is random; every later one chains on its enciphered predecessor.
        const quint8 s0 = quint8(bytes.at(2));
        // The random byte uses up key byte 0, so the text starts at key byte 1. If s0 were 0x10,
        // s1 would be 0x41 ^ 0x01 ^ 0x10 = 0x50 and s2 would be 0x42 ^ 0x00 ^ 0x50 = 0x12.
        const quint8 s1 = quint8('A' ^ 0x01 ^ s0);
        const quint8 s2 = quint8('B' ^ 0x00 ^ s1);
        QCOMPARE(quint8(bytes.at(3)), s1);
        QCOMPARE(quint8(bytes.at(4)), s2);
    }
};

VORELIAN_TEST_MAIN(TestQeluCryptoUtilities)
#include "tst_qelucryptoutilities.moc"
