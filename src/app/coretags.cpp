/*
 * Changes an item's tags in memory, stores them through the item's owner and puts the old ones
 * back if storing fails. Images, sounds and texts share one list of known tags, which grows as
 * tags are stored or loaded and shrinks when a tag is taken from a whole archive. They share one
 * filter too, handed to the three archives when it changes.
 */
#include "app/applicationcore.h"

#include "library/mediaarchive.h"
#include "library/slidelibrary.h"
#include "model/generictaggableobject.h"
#include "model/objecttype.h"
#include "util/logcategories.h"

#include <QDebug>

// The controller's tag editing, which stores a tag through the part that owns the item (a media
// archive or the slide library), and the media tag list and filter it keeps for the archive
// browser; the filter rule itself is in library/tagfilter.h.

namespace {

GenericTaggableObject* taggable(QObject* o)
{
    // Gives null for a null pointer as well as for an object of another class, so editTags rejects
    // both with one test.
    return qobject_cast<GenericTaggableObject*>(o);
}

} // namespace

bool ApplicationCore::editTags(QObject* obj, QString tag, bool removeTag)
{
    GenericTaggableObject* item = taggable(obj);
    if (!item)
        return false;
    const QStringList previous = item->tags();
    QStringList tags = previous;
    // Adding a tag already present counts as success and writes nothing. Removing an absent one is
    // not cut short: the unchanged list goes on to be stored.
    if (tags.contains(tag) && !removeTag) {
        qCDebug(logLibrary).noquote() << QStringLiteral("[editTags] the tags: ") + tag + QStringLiteral(" already present");
        return true;
    }
    if (removeTag)
        tags.removeOne(tag);
    else
        tags.append(tag);
    item->setTags(tags);

    QString error;
    bool stored = true;
    // The media archives are given the whole new list, the slide library just the one tag and
    // whether to remove it. Other types have no store here, so stored stays true and the change
    // lives in the item alone.
    switch (item->type()) {
    case ObjectType::ArchiveImage:
    case ObjectType::ArchiveAudio:
    case ObjectType::ArchiveText:
        stored = storeMediaTags(item, tags, &error);
        break;
    case ObjectType::TemplateSlide:
        stored = m_library->storeSlideTag(item, tag, removeTag, &error);
        break;
    default:
        break;
    }
    if (stored)
        return true;
    // A tag that is not on the disk must not look as if it were.
    item->setTags(previous);
    // Prefers the file name the user knows. Removing "faces" from an item named 12 without one
    // reads: Cannot remove the tag "faces" from 12, followed by the error.
    const QString name = item->originalFileName().isEmpty() ? item->name() : item->originalFileName();
    reportFailure(QStringLiteral("Cannot %1 the tag \"%2\" %3 %4: %5.")
                      .arg(removeTag ? QStringLiteral("remove") : QStringLiteral("store"), tag,
                           removeTag ? QStringLiteral("from") : QStringLiteral("of"), name, error));
    return false;
}

bool ApplicationCore::storeMediaTags(QObject* item, const QStringList& tags, QString* error)
{
    GenericTaggableObject* media = taggable(item);
    // Whatever is neither image nor audio is taken as text, and media is used without a null test,
    // so callers must pass a media item, as editTags does.
    const MediaKind kind = media->type() == ObjectType::ArchiveImage ? MediaKind::Image
                         : media->type() == ObjectType::ArchiveAudio ? MediaKind::Audio
                                              : MediaKind::Text;
    // Storing comes first, so a tag that could not be written is not offered in the list.
    if (!mediaArchive(kind)->storeTags(media, tags, error))
        return false;
    // Unlike the loads, this path lets "All" in: the user asked for it by name.
    bool grown = false;
    for (const QString& tag : tags) {
        if (!m_avaialableMediaTags.contains(tag)) {
            m_avaialableMediaTags.append(tag);
            grown = true;
        }
    }
    // One signal covers the whole call: with "a" known, storing "a", "b" and "c" adds two tags and
    // emits once.
    if (grown)
        emit avaialableMediaTagsChanged(m_avaialableMediaTags);
    return true;
}

void ApplicationCore::addLoadedMediaTags(const QStringList& tags)
{
    // Grows the list without a signal, which leaves announcing it to the caller.
    for (const QString& tag : tags) {
        if (!m_avaialableMediaTags.contains(tag))
            m_avaialableMediaTags.append(tag);
    }
}

void ApplicationCore::removeAllTagFrom(MediaKind kind, const QString& tag)
{
    // When the archive returns false, the known tags stay as they are and nothing is announced.
    if (!mediaArchive(kind)->removeTagFromAll(tag))
        return;
    m_avaialableMediaTags.removeAll(tag);
    emit avaialableMediaTagsChanged(m_avaialableMediaTags);
}

void ApplicationCore::removeAllTagImage(QString tag)
{
    removeAllTagFrom(MediaKind::Image, tag);
}

void ApplicationCore::removeAllTagAudio(QString tag)
{
    removeAllTagFrom(MediaKind::Audio, tag);
}

void ApplicationCore::removeAllTagText(QString tag)
{
    removeAllTagFrom(MediaKind::Text, tag);
}

void ApplicationCore::removeAllTagMedia(QString tag)
{
    // The three removals are independent, so a false from one archive does not stop the next. The
    // change signal can go out up to three times.
    removeAllTagImage(tag);
    removeAllTagAudio(tag);
    removeAllTagText(tag);
}

void ApplicationCore::setCurrentMediaFilter(QStringList currentMediaFilter)
{
    // The comparison counts order: "a", "b" after "b", "a" is a new filter and is applied again.
    if (m_currentMediaFilter == currentMediaFilter)
        return;
    m_currentMediaFilter = currentMediaFilter;
    // Slots connected directly run before the archives receive the filter, so they must not expect
    // filtered models yet.
    emit currentMediaFilterChanged(m_currentMediaFilter);
    for (MediaArchive* archive : {m_images, m_audio, m_texts})
        archive->setFilter(m_currentMediaFilter);
}
