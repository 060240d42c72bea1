#include "library/archiveindex.h"

#include <QSettings>

namespace {

const QString kOriginalFileName = QStringLiteral("originalFileName");
const QString kTags = QStringLiteral("tags");
const QString kTag = QStringLiteral("tag");

void writeTagsArray(QSettings& index, const QStringList& tags)
{
    index.remove(kTags);
    index.beginWriteArray(kTags, tags.size());
    for (int i = 0; i < tags.size(); ++i) {
        index.setArrayIndex(i);
        index.setValue(kTag, tags.at(i));
    }
    index.endArray();
}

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
