#pragma once

#include <QString>
#include <QVariantList>

// Reads the tags of library slide files from their stored documents, without creating them.
class TemplateTagReader
{
public:
    // The tags of the slide file at path, or false when the file is unreadable, has another
    // header, does not decipher, or holds a document that is refused or could not be created.
    static bool readTags(const QString& path, QVariantList* tags);
};
