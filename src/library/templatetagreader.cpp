/*
 * Parses a slide file's text, takes the root's "tags" property, and fills the caller's list only
 * after every check has passed, so a failed read leaves it unchanged.
 */
#include "library/templatetagreader.h"

#include "slides/slidecreator.h"
#include "slides/slidedocument.h"

bool TemplateTagReader::readTags(const QString& path, QVariantList* tags)
{
    QString text;
    if (!SlideCreator::readSlideFileDocument(path, &text) || text.isEmpty())
        return false;
    SlideDocument document;
    if (!document.read(text))
        return false;
    const QVariantList read = document.property(SlideDocument::root(), QStringLiteral("tags")).toList();
    if (document.unreadable())
        return false;
    if (tags)
        *tags = read;
    return true;
}
