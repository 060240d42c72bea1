/*
 * Changes tags in memory first and then on disk, putting the old tags back and reporting a failure
 * when the write does not succeed. Single edits go through editTags, which sends media items to
 * their archive index and library slides to the slide library. Removing a tag from a whole media
 * kind rewrites that kind's entries in one index update. The known media tags grow or shrink only
 * after the write has succeeded.
 */
#include "app/applicationcore.h"

#include "library/archiveindex.h"
#include "library/slidelibrary.h"
#include "model/objecttype.h"
#include "model/slide.h"
#include "slides/slidecreator.h"
#include "util/filenames.h"

#include <QDebug>
#include <QSettings>

// The controller's tag editing (media items here, library slides through the slide library) and
// its media filter; the filter rule itself is in tagfilter.h.

namespace {

GenericTaggableObject* taggable(QObject* o)
{
    return qobject_cast<GenericTaggableObject*>(o);
}

} // namespace

bool ApplicationCore::editTags(QObject* obj, QString tag, bool removeTag)
{
    GenericTaggableObject* item = taggable(obj);
    if (!item)
        return false;
    // Kept for the rollback below, since the item takes its new tags before anything is written.
    const QStringList previous = item->tags();
    QStringList tags = previous;
    // Adding a tag the item already has counts as success and writes nothing; removing an absent
    // one still goes on to the store step.
    if (tags.contains(tag) && !removeTag) {
        qDebug().noquote() << QStringLiteral("[editTags] the tags: ") + tag + QStringLiteral(" already present");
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
    // Other object types have no store here, so their tags change in memory only and the edit
    // succeeds.
    default:
        break;
    }
    if (stored)
        return true;
    // A tag that is not on the disk must not look as if it were.
    item->setTags(previous);
    const QString name = item->originalFileName().isEmpty() ? item->name() : item->originalFileName();
    reportFailure(QStringLiteral("Cannot %1 the tag \"%2\" %3 %4: %5.")
                      .arg(removeTag ? QStringLiteral("remove") : QStringLiteral("store"), tag,
                           removeTag ? QStringLiteral("from") : QStringLiteral("of"), name, error));
    return false;
}

// Needs a taggable item of one of the three archive types: the cast is not checked, and whatever
// is neither image nor audio is filed as text. An item without a name skips the index, yet its
// tags still join the known ones.
bool ApplicationCore::storeMediaTags(QObject* item, const QStringList& tags, QString* error)
{
    GenericTaggableObject* media = taggable(item);
    const MediaKind kind = media->type() == ObjectType::ArchiveImage ? MediaKind::Image
                         : media->type() == ObjectType::ArchiveAudio ? MediaKind::Audio
                                              : MediaKind::Text;
    if (!media->name().isEmpty()) {
        const QString indexFile = mediaArchive(kind).indexFile;
        const bool written = updateArchiveIndex(
            indexFile, [&](QSettings& index) { writeArchiveIndexTags(index, media->name(), tags); }, error);
        if (!written) {
            *error = QStringLiteral("the index %1 cannot be written (%2)").arg(indexFile, *error);
            return false;
        }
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
    return true;
}

// Works on the whole kind at once: remembers each item's tags, removes the tag in memory, then
// writes the index from the items' new tags. The order matters, because the writer reads the tags
// back from the items.
void ApplicationCore::removeAllTagFrom(MediaKind kind, const QString& tag)
{
    const MediaArchive a = mediaArchive(kind);
    QList<QPair<GenericTaggableObject*, QStringList>> previous;
    for (QObject* o : qAsConst(*a.items)) {
        if (GenericTaggableObject* item = taggable(o))
            previous.append({item, item->tags()});
    }
    for (const auto& entry : qAsConst(previous))
        entry.first->removeTag(tag);
    QString error;
    const bool written = updateArchiveIndex(
        a.indexFile,
        [&](QSettings& index) {
            for (const auto& entry : qAsConst(previous)) {
                if (!entry.first->name().isEmpty())
                    writeArchiveIndexTags(index, entry.first->name(), entry.first->tags());
            }
        },
        &error);
    // One failed write undoes the removal for every item, and the known tags stay as they were.
    if (!written) {
        for (const auto& entry : qAsConst(previous))
            entry.first->setTags(entry.second);
        reportFailure(QStringLiteral("Cannot remove the tag \"%1\": the index %2 cannot be written (%3).")
                          .arg(tag, a.indexFile, error));
        return;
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

// Each kind is handled on its own: one that fails is restored and reported, and the next still
// runs.
void ApplicationCore::removeAllTagMedia(QString tag)
{
    removeAllTagImage(tag);
    removeAllTagAudio(tag);
    removeAllTagText(tag);
}

void ApplicationCore::setCurrentMediaFilter(QStringList currentMediaFilter)
{
    // The comparison is order-sensitive: the same tags in another order count as a new filter.
    if (m_currentMediaFilter == currentMediaFilter)
        return;
    m_currentMediaFilter = currentMediaFilter;
    emit currentMediaFilterChanged(m_currentMediaFilter);
    // The lists themselves are unchanged; they are announced again because what the filter lets
    // through may differ, after the new filter is in place.
    emit archiveImagesChanged(m_archiveImages);
    emit archiveAudioChanged(m_archiveAudio);
    emit archiveTextChanged(m_archiveText);
}
