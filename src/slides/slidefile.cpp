// The slide file half of SlideCreator: ".vql" files holding a ciphered slide document.
#include "slides/slidecreator.h"

#include "app/applicationcore.h"
#include "crypto/qelucryptoutilities.h"
#include "crypto/slidefilekey.h"
#include "model/slide.h"
#include "slides/slidedocumentvalidator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QQmlEngine>
#include <QSaveFile>
#include <QScopedPointer>
#include <QtDebug>

namespace {

const QByteArray kHeader = QByteArrayLiteral("vorelian");

// Removes the temporary document whatever way the load leaves.
struct TemporaryDocument
{
    explicit TemporaryDocument(const QString& path)
        : m_path(path)
    {
    }
    ~TemporaryDocument() { QFile::remove(m_path); }
    QString m_path;
};

// A slide name becomes a file name in the slide folder; names from imported projects must
// not reach other folders.
bool isPlainFileName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

} // namespace

bool SlideCreator::readSlideFileDocument(const QString& localPath, QString* document)
{
    QFile file(localPath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray header = file.readLine();
    const QByteArray body = file.readAll();
    file.close();
    if (header.endsWith('\n'))
        header.chop(1);
    if (header.endsWith('\r'))
        header.chop(1);
    if (header != kHeader) {
        qDebug().noquote() << QString::fromLatin1(body);
        return false;
    }
    if (document)
        *document = QeluCryptoUtilities::instance()->simpleDeCryptString(QString::fromLatin1(body), kSlideFileKey);
    return true;
}

QObject* SlideCreator::instantiateThroughFile(QQmlEngine* engine, const QString& document, const QString& tempPath,
                                             QMutex* lock)
{
    QMutexLocker locker(lock);
    TemporaryDocument temporary(tempPath);
    QFile temp(tempPath);
    if (!temp.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return nullptr;
    const QByteArray bytes = document.toUtf8();
    const bool written = temp.write(bytes) == bytes.size();
    temp.close();
    return written ? instantiateDocument(engine, document, QUrl::fromLocalFile(tempPath)) : nullptr;
}

bool SlideCreator::saveSlideFile(QString name, Slide* slide)
{
    QMutexLocker locker(&m_lock);
    m_currentSlide = slide;
    m_slideName = name;
    m_fileText.clear();
    m_stream.setString(&m_fileText, QIODevice::ReadWrite);
    writeDocumentBody();
    m_stream.flush();
    m_stream.setString(nullptr);

    m_slideFolder = ApplicationCore::instance()->slideTemplatesPath();
    if (!slide || !isPlainFileName(m_slideName)) {
        qDebug().noquote() << QStringLiteral("Cannot save slide file: \"%1\" is not a file name.").arg(m_slideName);
        return false;
    }
    // Written beside the target and renamed over it, so that a failed save never leaves a
    // half-written file in place of a good one.
    QSaveFile file(QStringLiteral("%1/%2.vql").arg(m_slideFolder, m_slideName));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QString cipher = QeluCryptoUtilities::instance()->simpleCryptString(m_fileText, kSlideFileKey);
    file.write(kHeader + '\n' + cipher.toLatin1());
    return file.commit();
}

Slide* SlideCreator::loadSlideFile(QString path)
{
    QMutexLocker locker(&m_lock);
    const QString localPath = QString(path).remove(QStringLiteral("file:///"));
    QString document;
    if (!readSlideFileDocument(localPath, &document))
        return nullptr;
    // Checked before it touches the disk or the engine: a refused or undecipherable body is
    // a document the engine cannot create.
    if (document.isEmpty() || !SlideDocumentValidator::isAcceptable(document))
        return nullptr;

    ApplicationCore* core = ApplicationCore::instance();
    QQmlEngine engine;
    // As in slideFromDocument: unresolved model bindings are expected here, not news.
    engine.setOutputWarningsToStandardError(false);
    QScopedPointer<QObject> root(instantiateThroughFile(&engine, document, QStringLiteral("%1/temp.qml").arg(core->archivePath()),
                                                        core->tempDocumentLock()));
    if (!root)
        return nullptr;
    Slide* slide = readSlide(root.data(), document.toUtf8(), false);
    slide->setSourcePath(path);
    return slide;
}
