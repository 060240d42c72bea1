/*
 * Picks the objects matching a tag filter, stopping at an item's first matching tag.
 */
#include "library/tagfilter.h"

#include "model/generictaggableobject.h"

#include <QSet>

QList<QObject*> filterByTags(const QList<QObject*>& items, const QStringList& filter)
{
    // Returned untouched, so null entries and repeats stay in.
    if (filter.isEmpty())
        return items;
    QList<QObject*> shown;
    QSet<QObject*> seen;
    for (QObject* item : items) {
        const auto* taggable = qobject_cast<const GenericTaggableObject*>(item);
        // The cast gives null for null entries too, so one test drops both.
        if (!taggable || seen.contains(item))
            continue;
        const QStringList tags = taggable->tags();
        for (const QString& tag : filter) {
            if (tags.contains(tag)) {
                shown.append(item);
                seen.insert(item);
                break;
            }
        }
    }
    return shown;
}
