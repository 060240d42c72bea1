#include "app/applicationcore.h"

#include "io/savefile.h"
#include "library/archivefiles.h"
#include "library/archiveindex.h"
#include "model/archivetext.h"
#include "util/filenames.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

// Text items of the controller: texts written in the application and stored like imported ones.

namespace {

GenericTaggableObject* textWithUserName(const QList<QObject*>& texts, const QString& userName)
{
    for (QObject* o : texts) {
        auto* text = qobject_cast<GenericTaggableObject*>(o);
        if (text && text->originalFileName() == userName)
            return text;
    }
    return nullptr;
}

void logRefusedText(const QString& userName)
{
    qDebug().noquote() << QStringLiteral("createNewText, Error setting contain: ") + userName;
}

} // namespace

bool ApplicationCore::fileTextNameExist(QString name)
{
    return textWithUserName(m_archiveText, completeTextName(name)) != nullptr;
}

bool ApplicationCore::createNewText(QString nameFile, QString newText)
{
    const QString userName = completeTextName(nameFile);
    QString error;
    if (storeNewText(userName, newText, QString(), &error))
        return true;
    reportFailure(QStringLiteral("Cannot store the text %1: %2.").arg(userName, error));
    return false;
}

QObject* ApplicationCore::storeNewText(const QString& userName, const QString& text, const QString& replacedName,
                                       QString* error)
{
    const QByteArray bytes = text.toUtf8();
    const QString digest = archiveDigest(bytes);
    const QString stored = digest + QStringLiteral(".txt");
    const QString path = textArchivePath() + QLatin1Char('/') + stored;

    // The archive holds each content once under one name and one set of tags: a text that is
    // already there stays as it is, under the name and tags it has.
    for (QObject* o : qAsConst(m_archiveText)) {
        auto* existing = qobject_cast<GenericTaggableObject*>(o);
        if (existing && existing->name() == stored) {
            logRefusedText(userName);
            qDebug().noquote() << QStringLiteral("createNewText, same content as ") + existing->originalFileName();
            *error = QStringLiteral("it has the same content as %1").arg(existing->originalFileName());
            return nullptr;
        }
    }

    // Nothing points at a file that was not written, and no file stays that nothing points at.
    if (!writeWholeFile(path, bytes, error)) {
        logRefusedText(userName);
        *error = QStringLiteral("%1 cannot be written (%2)").arg(path, *error);
        return nullptr;
    }
    const QString indexFile = mediaArchive(MediaKind::Text).indexFile;
    QString reason;
    const bool indexed = updateArchiveIndex(
        indexFile,
        [&](QSettings& index) {
            if (!replacedName.isEmpty())
                index.remove(replacedName);
            writeArchiveIndexEntry(index, {stored, userName, {kAllTag}});
        },
        &reason);
    if (!indexed) {
        QFile::remove(path);
        logRefusedText(userName);
        *error = QStringLiteral("the index %1 cannot be written (%2)").arg(indexFile, reason);
        return nullptr;
    }
    ArchiveText* item = addTextToArchive(path);
    item->setName(stored);
    item->setMd5(digest);
    item->setOriginalFileName(userName);
    item->setTags({kAllTag});
    emit archiveTextChanged(m_archiveText);
    return item;
}

bool ApplicationCore::changeTextByName(QString nameFile, QString newText)
{
    const QString userName = completeTextName(nameFile);
    GenericTaggableObject* old = textWithUserName(m_archiveText, userName);
    if (!old)
        return false;
    // Same content: the item, its file and its tags stay as they are.
    if (old->name() == archiveDigest(newText.toUtf8()) + QStringLiteral(".txt"))
        return true;

    // The new text is stored first, and takes the old one's place in the index in the same
    // step, so that a failure anywhere leaves the old one in place.
    QString error;
    QObject* created = storeNewText(userName, newText, old->name(), &error);
    if (!created) {
        reportFailure(QStringLiteral("Cannot store the changed text %1: %2.").arg(userName, error));
        return false;
    }
    const QString indexFile = mediaArchive(MediaKind::Text).indexFile;
    const QString oldPath = localPathOf(old->sourcePath());
    qDebug().noquote() << QStringLiteral("Remove file: ") + oldPath;
    if (QFileInfo::exists(oldPath) && !QFile::remove(oldPath)) {
        qDebug().noquote() << QStringLiteral("Cannot remove file: ") + oldPath;
        auto* newItem = qobject_cast<GenericTaggableObject*>(created);
        const ArchiveIndexEntry oldEntry{old->name(), old->originalFileName(), old->tags()};
        updateArchiveIndex(indexFile, [&](QSettings& index) {
            index.remove(newItem->name());
            writeArchiveIndexEntry(index, oldEntry);
        });
        QFile::remove(localPathOf(newItem->sourcePath()));
        m_archiveText.removeAll(created);
        delete created;
        emit archiveTextChanged(m_archiveText);
        reportFailure(QStringLiteral("Cannot change the text %1: its old file %2 cannot be removed.").arg(userName, oldPath));
        return false;
    }
    m_archiveText.removeAll(old);
    const bool heldByTemp = m_tempArchiveText.removeAll(old) > 0;
    removeElemToMultiSelect(old);
    delete old;
    emit archiveTextChanged(m_archiveText);
    if (heldByTemp)
        emit tempArchiveTextChanged(m_tempArchiveText);
    return true;
}
