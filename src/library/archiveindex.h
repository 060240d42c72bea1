#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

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

// Applies change to the index at indexPath and replaces the file only when the whole new index
// was written; otherwise the previous file stays and false is returned with the reason in error.
// QSettings cannot be trusted with this alone: on a full disk it writes an empty index over the
// good one and reports no error. The change works on a scratch copy beside the index, which is
// read back and compared before it takes the index's place.
bool updateArchiveIndex(const QString& indexPath, const std::function<void(QSettings&)>& change,
                        QString* error = nullptr);
