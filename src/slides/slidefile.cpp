// The slide file half of SlideCreator: ".vql" files holding a ciphered slide document.
#include "slides/slidecreator.h"

#include "crypto/qelucryptoutilities.h"
#include "crypto/slidefilekey.h"
#include "io/savefile.h"
#include "model/slide.h"
#include "slides/slidedocument.h"
#include "util/filenames.h"
#include "util/sessioncontext.h"
#include "util/logcategories.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <mutex>
#include <QSaveFile>
#include <QtDebug>

namespace {

const QByteArray kHeader = QByteArrayLiteral("vorelian");

// A slide file holds one ciphered document; even uncompressed, the longest text the cipher
// gives back fits in this with room to spare (Base64 adds a third).
constexpr qint64 kMaxSlideFileSize = 24 * 1024 * 1024;

} // namespace

bool SlideCreator::readSlideFileDocument(const QString& localPath, QString* document)
{
    QFile file(localPath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    if (file.size() > kMaxSlideFileSize) {
        qCDebug(logSlides).noquote() << QStringLiteral("Refused slide file %1: %2 bytes, more than %3.")
                                  .arg(localPath)
                                  .arg(file.size())
                                  .arg(kMaxSlideFileSize);
        return false;
    }
    QByteArray header = file.readLine();
    const QByteArray body = file.readAll();
    file.close();
    if (header.endsWith('\n'))
        header.chop(1);
    if (header.endsWith('\r'))
        header.chop(1);
    if (header != kHeader) {
        qCDebug(logSlides).noquote() << QString::fromLatin1(body);
        return false;
    }
    if (document)
        *document = QeluCryptoUtilities::instance()->simpleDeCryptString(QString::fromLatin1(body), kSlideFileKey);
    return true;
}

bool SlideCreator::saveSlideFile(QString name, Slide* slide, QString* error)
{
    const std::lock_guard locker(m_lock);
    if (!slide) {
        qCDebug(logSlides).noquote() << QStringLiteral("Cannot save slide file \"%1\": %2").arg(name, QStringLiteral("not a file name"));
        if (error)
            *error = QStringLiteral("not a file name");
        return false;
    }
    return saveSlideDocument(name, writeSlideDocument(slide), error);
}

bool SlideCreator::saveSlideDocument(QString name, QString document, QString* error)
{
    const std::lock_guard locker(m_lock);
    m_slideName = name;
    m_fileText = document;
    m_slideFolder = context()->slideTemplatesFolder();
    auto fail = [&](const QString& reason) {
        qCDebug(logSlides).noquote() << QStringLiteral("Cannot save slide file \"%1\": %2").arg(m_slideName, reason);
        if (error)
            *error = reason;
        return false;
    };
    if (!isPlainFileName(m_slideName))
        return fail(QStringLiteral("not a file name"));
    if (m_fileText.toUtf8().size() > QeluCryptoUtilities::kMaxPlainSize)
        return fail(QStringLiteral("the slide is too large to be read again"));
    // A file the reader would refuse would lose the slide: a text or a list longer than a
    // document may hold is reported now, while the slide is still in the editor.
    SlideDocument readable;
    if (!readable.read(m_fileText))
        return fail(QStringLiteral("it could not be read again. %1").arg(readable.refusal()));
    // Written beside the target and renamed over it only when complete, so that a failed save
    // never leaves a half-written file in place of a good one.
    QSaveFile file(QStringLiteral("%1/%2.vql").arg(m_slideFolder, m_slideName));
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    const QString cipher = QeluCryptoUtilities::instance()->simpleCryptString(m_fileText, kSlideFileKey);
    file.write(kHeader + '\n' + cipher.toLatin1());
    QString reason;
    if (!commitSaveFile(file, &reason))
        return fail(reason);
    return true;
}

Slide* SlideCreator::loadSlideFile(QString path)
{
    const std::lock_guard locker(m_lock);
    const QString localPath = localPathOf(path);
    QString document;
    // A body that does not decipher is a document nothing can be read from.
    if (!readSlideFileDocument(localPath, &document) || document.isEmpty())
        return nullptr;
    Slide* slide = slideFromDocument(document, false);
    if (slide)
        slide->setSourcePath(path);
    return slide;
}
