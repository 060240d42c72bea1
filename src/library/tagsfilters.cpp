/*
 * Adds and removes tags on media items and library slides, and holds the current tag filters. A
 * single edit changes the item in memory first and then, by the item's type, goes to the INI index
 * of its media archive or into the slide's own file. Taking a tag away everywhere walks one
 * archive or the slide library, stores what changed, and then drops the tag from the matching list
 * of available tags. Slide edits pass through the shared m_tempSlide and replace what it held
 * before.
 */
#include "app/applicationcore.h"

#include "library/archiveindex.h"
#include "model/slide.h"

#include <QDebug>
#include <QSettings>

// Tags and filters of the controller.

namespace {

// Gives null for a null object or one of another class; editTags and the walks further down pass
// over such objects.
GenericTaggableObject* taggable(QObject* o)
{
    return qobject_cast<GenericTaggableObject*>(o);
}

} // namespace

void ApplicationCore::editTags(QObject* obj, QString tag, bool removeTag)
{
    GenericTaggableObject* item = taggable(obj);
    if (!item)
        return;
    QStringList tags = item->tags();
    // Just the adding of a present tag stops here. Removing an absent tag goes on: the list stays
    // the same but is set and stored again.
    if (tags.contains(tag) && !removeTag) {
        qDebug().noquote() << QStringLiteral("[editTags] the tags: ") + tag + QStringLiteral(" already present");
        return;
    }
    if (removeTag)
        tags.removeOne(tag);
    else
        tags.append(tag);
    item->setTags(tags);

    switch (item->type()) {
    case 0:
    case 1:
    case 3:
        storeMediaTags(item, tags);
        break;
    case 6:
        storeSlideTag(item, tag, removeTag);
        break;
    // For other types the change stays on the item; nothing is stored from here.
    default:
        break;
    }
}

void ApplicationCore::storeMediaTags(QObject* item, const QStringList& tags)
{
    GenericTaggableObject* media = taggable(item);
    const MediaKind kind = media->type() == 0 ? MediaKind::Image
                         : media->type() == 1 ? MediaKind::Audio
                                              : MediaKind::Text;
    // The item's name is its key in the index, so an item without one has no entry to write.
    if (!media->name().isEmpty()) {
        QSettings index(mediaArchive(kind).indexFile, QSettings::IniFormat);
        writeArchiveIndexTags(index, media->name(), tags);
    }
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
}

// Rewrites the slide file behind a library entry with one tag added or removed. False means the
// file could not be loaded; m_tempSlide is then left as it was.
bool ApplicationCore::storeSlideTag(QObject* entry, const QString& tag, bool removeTag)
{
    GenericTaggableObject* libraryEntry = taggable(entry);
    Slide* loaded = m_slideCreator.loadSlideFile(libraryEntry->sourcePath());
    if (!loaded)
        return false;
    // The entry's name and path go onto the loaded slide before the copy, because the save below
    // files the slide under the name m_tempSlide has by then.
    loaded->setName(libraryEntry->name());
    loaded->setSourcePath(libraryEntry->sourcePath());
    m_tempSlide->copyFrom(*loaded);
    m_tempSlide->setTemplateSlide(true);
    if (removeTag)
        m_tempSlide->removeTag(tag);
    else
        m_tempSlide->addTag(tag);
    m_slideCreator.saveSlideFile(m_tempSlide->name(), m_tempSlide);
    delete loaded;
    return true;
}

void ApplicationCore::removeAllTagFrom(MediaKind kind, const QString& tag)
{
    const MediaArchive a = mediaArchive(kind);
    QSettings index(a.indexFile, QSettings::IniFormat);
    // The walk runs over a copy of the list, so a change to the archive's own list cannot upset
    // the iteration.
    const QList<QObject*> items = *a.items;
    for (QObject* o : items) {
        GenericTaggableObject* item = taggable(o);
        if (!item)
            continue;
        item->removeTag(tag);
        if (!item->name().isEmpty())
            writeArchiveIndexTags(index, item->name(), item->tags());
    }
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
    removeAllTagImage(tag);
    removeAllTagAudio(tag);
    removeAllTagText(tag);
}

void ApplicationCore::removeAllTagSlide(QString tag)
{
    const QList<QObject*> entries = m_templateSlides;
    for (QObject* entry : entries) {
        GenericTaggableObject* libraryEntry = taggable(entry);
        if (!libraryEntry || !libraryEntry->tags().contains(tag))
            continue;
        // An unreadable slide ends the walk; the slides after it keep the tag.
        if (!storeSlideTag(libraryEntry, tag, true))
            break;
    }
    m_avaialableSlideTags.removeAll(tag);
    emit avaialableSlideTagsChanged(m_avaialableSlideTags);
    asyncLoadTemplateSlides();
}

void ApplicationCore::setCurrentSlideFilter(QStringList currentSlideFilter)
{
    if (m_currentSlideFilter == currentSlideFilter)
        return;
    m_currentSlideFilter = currentSlideFilter;
    emit currentSlideFilterChanged(m_currentSlideFilter);
    // The list is the same as before; it is announced again so that what is bound to it is
    // evaluated with the new filter.
    emit templateSlidesChanged(m_templateSlides);
}

void ApplicationCore::setCurrentMediaFilter(QStringList currentMediaFilter)
{
    if (m_currentMediaFilter == currentMediaFilter)
        return;
    m_currentMediaFilter = currentMediaFilter;
    emit currentMediaFilterChanged(m_currentMediaFilter);
    emit archiveImagesChanged(m_archiveImages);
    emit archiveAudioChanged(m_archiveAudio);
    emit archiveTextChanged(m_archiveText);
}
