#pragma once

#include "library/mediakind.h"

#include <QObject>
#include <QStringList>

class MediaArchive;
class SlideLibrary;

// The tags of the libraries as the interface edits and filters by them: the tags known to the
// media archives and to the slide library, the filter each browser shows its items under, and
// the editing of one item's tags, stored by the part that owns the item (a media archive's
// index or the slide's file). The filter rule itself is in library/tagfilter.h.
class LibraryTags : public QObject
{
    Q_OBJECT

    Q_PROPERTY(QStringList avaialableSlideTags READ avaialableSlideTags NOTIFY avaialableSlideTagsChanged)
    Q_PROPERTY(QStringList avaialableMediaTags READ avaialableMediaTags NOTIFY avaialableMediaTagsChanged)
    Q_PROPERTY(QStringList currentSlideFilter READ currentSlideFilter WRITE setCurrentSlideFilter NOTIFY currentSlideFilterChanged)
    Q_PROPERTY(QStringList currentMediaFilter READ currentMediaFilter WRITE setCurrentMediaFilter NOTIFY currentMediaFilterChanged)

public:
    LibraryTags(MediaArchive* images, MediaArchive* sounds, MediaArchive* texts, SlideLibrary* library,
                QObject* parent = nullptr);

    QStringList avaialableSlideTags() const;
    QStringList avaialableMediaTags() const { return m_avaialableMediaTags; }
    QStringList currentSlideFilter() const;
    QStringList currentMediaFilter() const { return m_currentMediaFilter; }
    void setCurrentSlideFilter(const QStringList& filter);
    // Every media archive shows its items under it.
    void setCurrentMediaFilter(const QStringList& filter);

    // Adds or removes one tag of a library item and stores it. False when the change could not
    // be stored (failed() says why); the item keeps its tags then.
    Q_INVOKABLE bool editTags(QObject* obj, QString tag, bool removeTag = false);
    // Takes the tag off every item of one archive (or of all three, or of the slide library)
    // and out of the tag list.
    Q_INVOKABLE void removeAllTagImage(QString tag);
    Q_INVOKABLE void removeAllTagAudio(QString tag);
    Q_INVOKABLE void removeAllTagText(QString tag);
    Q_INVOKABLE void removeAllTagMedia(QString tag);
    Q_INVOKABLE void removeAllTagSlide(QString tag);

signals:
    void avaialableSlideTagsChanged(QStringList avaialableSlideTags);
    void avaialableMediaTagsChanged(QStringList avaialableMediaTags);
    void currentSlideFilterChanged(QStringList currentSlideFilter);
    void currentMediaFilterChanged(QStringList currentMediaFilter);
    // A tag that could not be stored, in words for the user; from the thread that tried.
    void failed(QString message);

private:
    MediaArchive* archive(MediaKind kind) const;
    void removeAllTagFrom(MediaKind kind, const QString& tag);
    // Writes a media item's tags into its index; false (with the reason) when it could not.
    bool storeMediaTags(QObject* item, const QStringList& tags, QString* error);
    // Adds the tags a load found to the media tag list; the load announces the list once its
    // items are announced.
    void addLoadedMediaTags(const QStringList& tags);

    MediaArchive* m_images;
    MediaArchive* m_sounds;
    MediaArchive* m_texts;
    SlideLibrary* m_library;
    QStringList m_avaialableMediaTags;
    QStringList m_currentMediaFilter;
};
