#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

// Keyed string cipher for slide documents: a versioned byte string with a random first byte,
// an integrity field and optional zlib compression, XOR-chained with the key and carried as
// Base64 text. Stateless; every call builds its own settings, so any thread may use it.
class QeluCryptoUtilities : public QObject
{
    Q_OBJECT
public:
    enum CompressionMode { CompressionAuto = 0, CompressionAlways = 1, CompressionNever = 2 };
    enum IntegrityMode { IntegrityNone = 0, IntegrityChecksum = 1, IntegrityHash = 2 };
    enum Error { ErrorNone = 0, ErrorNoKeySet = 1, ErrorUnknownVersion = 2, ErrorIntegrityFailed = 3 };

    // The transient settings of one operation.
    struct CipherSettings
    {
        CompressionMode compressionMode = CompressionAuto;
        IntegrityMode integrityMode = IntegrityChecksum;
        Error lastError = ErrorNone;
    };

    // The longest text the cipher gives back: the texts it protects are slide documents of tens
    // of kilobytes, and a few hundred kilobytes of compressed cipher text could otherwise claim
    // hundreds of megabytes.
    static constexpr int kMaxPlainSize = 16 * 1024 * 1024;

    static QeluCryptoUtilities* instance(QObject* parent = nullptr);

    Q_INVOKABLE QString simpleCryptString(QString input, int cryptoKey);
    Q_INVOKABLE QString simpleDeCryptString(QString input, int cryptoKey);

    // The byte-level operations behind the two invokables, with explicit settings.
    static QByteArray encryptBytes(const QByteArray& plain, quint64 key, CipherSettings& settings);
    static QByteArray decryptBytes(const QByteArray& cipher, quint64 key, CipherSettings& settings);

    // qUncompress trusts the 4-byte length header and allocates what it claims; this refuses a
    // header that no zlib stream of the given size could honour, or that claims more than
    // kMaxPlainSize, and returns an empty array.
    static QByteArray boundedUncompress(const QByteArray& data);

private:
    explicit QeluCryptoUtilities(QObject* parent = nullptr);
};
