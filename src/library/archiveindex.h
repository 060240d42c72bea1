#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QSettings;

// The index file of a media archive: one INI group per stored file, holding the name the file
// had when it was imported ("originalFileName") and its tags (array "tags", key "tag").

struct ArchiveIndexEntry
{
    QString storedName;
    QString originalFileName;
    QStringList tags;
};

// Every group of the index, in the order the settings class returns them.
QList<ArchiveIndexEntry> readArchiveIndex(const QString& indexPath);

// Writes the group of a newly stored file.
void writeArchiveIndexEntry(QSettings& index, const ArchiveIndexEntry& entry);

// Replaces the tags array of one group.
void writeArchiveIndexTags(QSettings& index, const QString& storedName, const QStringList& tags);
