#include "app/applicationcore.h"

#include "library/archivefiles.h"
#include "library/archiveindex.h"
#include "model/archivetext.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>

// Text items of the controller: texts written in the application and stored like imported ones.

namespace {

const QString kAllTag = QStringLiteral("All");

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

void ApplicationCore::createNewText(QString nameFile, QString newText)
{
    storeNewText(completeTextName(nameFile), newText);
}

QObject* ApplicationCore::storeNewText(const QString& userName, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    const QString digest = archiveDigest(bytes);
    const QString stored = digest + QStringLiteral(".txt");
    const QString path = m_textArchivePath + QLatin1Char('/') + stored;

    // The archive holds each content once under one name and one set of tags: a text that is
    // already there stays as it is, under the name and tags it has.
    for (QObject* o : qAsConst(m_archiveText)) {
        auto* existing = qobject_cast<GenericTaggableObject*>(o);
        if (existing && existing->name() == stored) {
            logRefusedText(userName);
            qDebug().noquote() << QStringLiteral("createNewText, same content as ") + existing->originalFileName();
            return nullptr;
        }
    }

    // Nothing points at a file that was not written.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        logRefusedText(userName);
        return nullptr;
    }
    {
        QSettings index(mediaArchive(MediaKind::Text).indexFile, QSettings::IniFormat);
        writeArchiveIndexEntry(index, {stored, userName, {kAllTag}});
    }
    ArchiveText* item = addTextToArchive(path);
    item->setName(stored);
    item->setMd5(digest);
    item->setOriginalFileName(userName);
    item->setTags({kAllTag});
    emit archiveTextChanged(m_archiveText);
    return item;
}

void ApplicationCore::changeTextByName(QString nameFile, QString newText)
{
    const QString userName = completeTextName(nameFile);
    GenericTaggableObject* old = textWithUserName(m_archiveText, userName);
    if (!old)
        return;
    // Same content: the item, its file and its tags stay as they are.
    if (old->name() == archiveDigest(newText.toUtf8()) + QStringLiteral(".txt"))
        return;

    // The new text is stored first, so that a failure anywhere leaves the old one in place.
    QObject* created = storeNewText(userName, newText);
    if (!created)
        return;
    const QString indexFile = mediaArchive(MediaKind::Text).indexFile;
    const QString oldPath = localArchivePath(old->sourcePath());
    qDebug().noquote() << QStringLiteral("Remove file: ") + oldPath;
    if (QFileInfo::exists(oldPath) && !QFile::remove(oldPath)) {
        qDebug().noquote() << QStringLiteral("Cannot remove file: ") + oldPath;
        auto* newItem = qobject_cast<GenericTaggableObject*>(created);
        QFile::remove(localArchivePath(newItem->sourcePath()));
        {
            QSettings index(indexFile, QSettings::IniFormat);
            index.remove(newItem->name());
        }
        m_archiveText.removeAll(created);
        delete created;
        emit archiveTextChanged(m_archiveText);
        return;
    }
    if (!old->name().isEmpty()) {
        QSettings index(indexFile, QSettings::IniFormat);
        index.remove(old->name());
    }
    m_archiveText.removeAll(old);
    const bool heldByTemp = m_tempArchiveText.removeAll(old) > 0;
    removeElemToMultiSelect(old);
    delete old;
    emit archiveTextChanged(m_archiveText);
    if (heldByTemp)
        emit tempArchiveTextChanged(m_tempArchiveText);
}
