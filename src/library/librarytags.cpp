#include "library/librarytags.h"

#include "library/mediaarchive.h"
#include "library/slidelibrary.h"
#include "model/generictaggableobject.h"
#include "model/objecttype.h"
#include "util/logcategories.h"

#include <QDebug>

namespace {

GenericTaggableObject* taggable(QObject* o)
{
    return qobject_cast<GenericTaggableObject*>(o);
}

} // namespace

LibraryTags::LibraryTags(MediaArchive* images, MediaArchive* sounds, MediaArchive* texts, SlideLibrary* library,
                         QObject* parent)
    : QObject(parent)
    , m_images(images)
    , m_sounds(sounds)
    , m_texts(texts)
    , m_library(library)
{
    for (MediaArchive* archive : {m_images, m_sounds, m_texts}) {
        // The tag list is complete when the list is announced, and announced after it.
        connect(archive, &MediaArchive::tagsFound, this, &LibraryTags::addLoadedMediaTags, Qt::DirectConnection);
        connect(archive, &MediaArchive::loadFinished, this,
                [this] { emit avaialableMediaTagsChanged(m_avaialableMediaTags); }, Qt::DirectConnection);
    }
    connect(m_library, &SlideLibrary::avaialableSlideTagsChanged, this, &LibraryTags::avaialableSlideTagsChanged);
    connect(m_library, &SlideLibrary::currentSlideFilterChanged, this, &LibraryTags::currentSlideFilterChanged);
}

QStringList LibraryTags::avaialableSlideTags() const
{
    return m_library->avaialableSlideTags();
}

QStringList LibraryTags::currentSlideFilter() const
{
    return m_library->currentSlideFilter();
}

void LibraryTags::setCurrentSlideFilter(const QStringList& filter)
{
    m_library->setCurrentSlideFilter(filter);
}

void LibraryTags::setCurrentMediaFilter(const QStringList& filter)
{
    if (m_currentMediaFilter == filter)
        return;
    m_currentMediaFilter = filter;
    emit currentMediaFilterChanged(m_currentMediaFilter);
    for (MediaArchive* archive : {m_images, m_sounds, m_texts})
        archive->setFilter(m_currentMediaFilter);
}

MediaArchive* LibraryTags::archive(MediaKind kind) const
{
    switch (kind) {
    case MediaKind::Image:
        return m_images;
    case MediaKind::Audio:
        return m_sounds;
    case MediaKind::Text:
        break;
    }
    return m_texts;
}

bool LibraryTags::editTags(QObject* obj, QString tag, bool removeTag)
{
    GenericTaggableObject* item = taggable(obj);
    if (!item)
        return false;
    const QStringList previous = item->tags();
    QStringList tags = previous;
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
    const QString name = item->originalFileName().isEmpty() ? item->name() : item->originalFileName();
    emit failed(QStringLiteral("Cannot %1 the tag \"%2\" %3 %4: %5.")
                    .arg(removeTag ? QStringLiteral("remove") : QStringLiteral("store"), tag,
                         removeTag ? QStringLiteral("from") : QStringLiteral("of"), name, error));
    return false;
}

bool LibraryTags::storeMediaTags(QObject* item, const QStringList& tags, QString* error)
{
    GenericTaggableObject* media = taggable(item);
    const MediaKind kind = media->type() == ObjectType::ArchiveImage ? MediaKind::Image
                         : media->type() == ObjectType::ArchiveAudio ? MediaKind::Audio
                                              : MediaKind::Text;
    if (!archive(kind)->storeTags(media, tags, error))
        return false;
    // Unlike the loads, this path lets "All" in: the user asked for it by name.
    bool grown = false;
    for (const QString& tag : tags) {
        if (!m_avaialableMediaTags.contains(tag)) {
            m_avaialableMediaTags.append(tag);
            grown = true;
        }
    }
    if (grown)
        emit avaialableMediaTagsChanged(m_avaialableMediaTags);
    return true;
}

void LibraryTags::addLoadedMediaTags(const QStringList& tags)
{
    for (const QString& tag : tags) {
        if (!m_avaialableMediaTags.contains(tag))
            m_avaialableMediaTags.append(tag);
    }
}

void LibraryTags::removeAllTagFrom(MediaKind kind, const QString& tag)
{
    if (!archive(kind)->removeTagFromAll(tag))
        return;
    m_avaialableMediaTags.removeAll(tag);
    emit avaialableMediaTagsChanged(m_avaialableMediaTags);
}

void LibraryTags::removeAllTagImage(QString tag)
{
    removeAllTagFrom(MediaKind::Image, tag);
}

void LibraryTags::removeAllTagAudio(QString tag)
{
    removeAllTagFrom(MediaKind::Audio, tag);
}

void LibraryTags::removeAllTagText(QString tag)
{
    removeAllTagFrom(MediaKind::Text, tag);
}

void LibraryTags::removeAllTagMedia(QString tag)
{
    removeAllTagImage(tag);
    removeAllTagAudio(tag);
    removeAllTagText(tag);
}

void LibraryTags::removeAllTagSlide(QString tag)
{
    m_library->removeAllTagSlide(tag);
}
