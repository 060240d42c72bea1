/*
 * Reads the INI index of a media archive into entries and changes it without risking the existing
 * file. The two write functions only edit a QSettings handed to them; updateArchiveIndex supplies
 * one over a scratch copy, reads the outcome back through a second copy and only then replaces the
 * index.
 */
#include "library/archiveindex.h"

#include "io/savefile.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSettings>

namespace {

const QString kOriginalFileName = QStringLiteral("originalFileName");
const QString kTags = QStringLiteral("tags");
const QString kTag = QStringLiteral("tag");

void writeTagsArray(QSettings& index, const QStringList& tags)
{
    // beginWriteArray does not clear old elements: going from three tags to one would leave the
    // second and third in the file. The removal is relative to the open group, so other entries
    // keep their tags.
    index.remove(kTags);
    index.beginWriteArray(kTags, tags.size());
    for (int i = 0; i < tags.size(); ++i) {
        index.setArrayIndex(i);
        index.setValue(kTag, tags.at(i));
    }
    index.endArray();
}

// Every key and value of a settings file as QSettings reads it.
QMap<QString, QVariant> contentOf(QSettings& settings)
{
    QMap<QString, QVariant> content;
    for (const QString& key : settings.allKeys())
        content.insert(key, settings.value(key));
    return content;
}

bool readWhole(const QString& path, QByteArray* content)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    *content = file.readAll();
    // readAll returns whatever it got before a failure, so the error is checked afterwards.
    return file.error() == QFileDevice::NoError;
}

// A uniquely named scratch file beside target, removed whatever way the update leaves.
struct ScratchFile
{
    explicit ScratchFile(const QString& target)
    {
        static QAtomicInt counter;
        path = QStringLiteral("%1.update-%2-%3")
                   .arg(target)
                   .arg(QCoreApplication::applicationPid())
                   .arg(counter.fetchAndAddRelaxed(1));
    }
    // The QSettings objects on these paths live in inner blocks of updateArchiveIndex, so they are
    // gone before the file is removed.
    ~ScratchFile() { QFile::remove(path); }
    QString path;
};

} // namespace

QList<ArchiveIndexEntry> readArchiveIndex(const QString& indexPath)
{
    QSettings index(indexPath, QSettings::IniFormat);
    QList<ArchiveIndexEntry> entries;
    const QStringList groups = index.childGroups();
    entries.reserve(groups.size());
    for (const QString& group : groups) {
        ArchiveIndexEntry entry;
        entry.storedName = group;
        index.beginGroup(group);
        entry.originalFileName = index.value(kOriginalFileName).toString();
        // A group without the array gives size 0 and thus an entry without tags. Each begin needs
        // its end, or the next group would be looked up inside this one.
        const int size = index.beginReadArray(kTags);
        for (int i = 0; i < size; ++i) {
            index.setArrayIndex(i);
            entry.tags.append(index.value(kTag).toString());
        }
        index.endArray();
        index.endGroup();
        entries.append(entry);
    }
    return entries;
}

void writeArchiveIndexEntry(QSettings& index, const ArchiveIndexEntry& entry)
{
    index.beginGroup(entry.storedName);
    index.setValue(kOriginalFileName, entry.originalFileName);
    writeTagsArray(index, entry.tags);
    index.endGroup();
}

void writeArchiveIndexTags(QSettings& index, const QString& storedName, const QStringList& tags)
{
    index.beginGroup(storedName);
    writeTagsArray(index, tags);
    index.endGroup();
}

bool updateArchiveIndex(const QString& indexPath, const std::function<void(QSettings&)>& change, QString* error)
{
    auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    // A missing index counts as empty, so the first update creates it. One that exists but cannot
    // be read stops the update; otherwise its entries would be lost.
    QByteArray previous;
    if (QFileInfo::exists(indexPath) && !readWhole(indexPath, &previous))
        return fail(QStringLiteral("the index cannot be read"));

    // QSettings reports nothing when its file came out short; the result is therefore read back
    // through a second copy (a fresh path, so no cached parse answers for it) and compared with
    // what was meant, before it replaces the index.
    const ScratchFile edited(indexPath);
    const ScratchFile check(indexPath);
    QString reason;
    // Starting from the previous bytes keeps every group that the change does not touch.
    if (!writeWholeFile(edited.path, previous, &reason))
        return fail(reason);
    QMap<QString, QVariant> expected;
    {
        QSettings settings(edited.path, QSettings::IniFormat);
        change(settings);
        // Forces the write now, so that the status and the bytes read below reflect the change.
        settings.sync();
        if (settings.status() != QSettings::NoError)
            return fail(QStringLiteral("the index cannot be written"));
        // Taken from the object that made the change, so it holds what was meant even if the file
        // came out short.
        expected = contentOf(settings);
    }
    QByteArray updated;
    // An empty reason means that reading failed, since writeWholeFile fills it in when it fails.
    if (!readWhole(edited.path, &updated) || !writeWholeFile(check.path, updated, &reason))
        return fail(reason.isEmpty() ? QStringLiteral("the index cannot be written") : reason);
    {
        QSettings written(check.path, QSettings::IniFormat);
        if (written.status() != QSettings::NoError || contentOf(written) != expected)
            return fail(QStringLiteral("the index could not be written completely"));
    }
    // Writes the same bytes the check copy was made from.
    return writeWholeFile(indexPath, updated, error);
}
