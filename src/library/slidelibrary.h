#pragma once

#include "library/itemlistmodel.h"
#include "model/slide.h"

#include <QList>
#include <mutex>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

class MultiSelection;
class SessionContext;
class SlideCreator;
class TemplateSlide;
class TimelineImageProvider;

// The slide library: the slide files of the library folder listed as TemplateSlide entries with
// the tags they carry, the filter the browser shows them under, and the editor's working slide
// (a library slide or a copy of a timeline slide under edit). Also stores timeline slides into
// the library. Lives on the GUI thread; the loads and stores run on workers and reach the
// entries only through blocking steps on this object's thread.
class SlideLibrary : public QObject
{
    Q_OBJECT

    // The entries the slide filter lets through, as the browser shows them, following every
    // announced change row by row.
    Q_PROPERTY(ItemListModel* model READ model CONSTANT)
    // The editor's working slide, which the editing calls below prepare and store.
    Q_PROPERTY(Slide* tempSlide READ tempSlide NOTIFY tempSlideChanged)

public:
    SlideLibrary(SessionContext* context, SlideCreator* slideCreator, TimelineImageProvider* imageProvider,
                 MultiSelection* selection, QObject* parent = nullptr);

    // The timeline's slides, asked for on this object's thread when a store needs them.
    void setTimelineSlides(std::function<QVariantList()> timelineSlides);

    // The entries the current filter lets through.
    // The entries the slide filter lets through, as they are now (the model may follow later,
    // when a load announces from a pool thread).
    Q_INVOKABLE QList<QObject*> templateSlides() const;
    ItemListModel* model() const { return m_model; }
    // The names of every entry, which tell whether a project's slides all come from the library.
    QSet<QString> entryNames() const;
    // The entry of a slide file; null when the library does not list it.
    const TemplateSlide* entryOfFile(const QString& slideFile) const;
    Slide* tempSlide() const { return m_tempSlide; }
    QStringList avaialableSlideTags() const { return m_avaialableSlideTags; }
    QStringList currentSlideFilter() const { return m_currentSlideFilter; }
    void setCurrentSlideFilter(const QStringList& filter);

    // Lists the library folder anew. Called on this object's thread it starts a background
    // load instead, since the entries are made through blocking steps to this thread.
    Q_INVOKABLE void loadTemplateSlides();
    Q_INVOKABLE void asyncLoadTemplateSlides();
    Q_INVOKABLE bool fileNameExist(const QString& name) const;
    // Removes a slide file with its thumbnail and entry; tags no other entry carries go.
    Q_INVOKABLE void deleteSlide(const QString& path);
    Q_INVOKABLE void deleteThumbnail(const QString& path);

    // The working slide becomes a copy of a library slide (a new, empty one without entry).
    Q_INVOKABLE void editTemplateSlide(QObject* entry = nullptr);
    // The working slide becomes a copy of a timeline slide (a new, empty one without slide).
    Q_INVOKABLE void editTimelineSlide(QObject* slide = nullptr);
    // Stores the working slide: as the library slide name, or back into the timeline slide
    // under edit. False when it could not be stored.
    Q_INVOKABLE bool acceptTempSlide(const QString& name = QString());
    // The canvas grabbed for the working slide (a grab result offering its picture as "image")
    // becomes its thumbnail in the timeline's pictures, under a new id the slide then names.
    Q_INVOKABLE void getGrabbedImage(QObject* grabResult);

    // Stores the timeline slide at index into the library as name, then reloads. Worker thread.
    Q_INVOKABLE void importEditingSlide(int index, const QString& name);
    Q_INVOKABLE void asyncImportEditingSlide(int index, const QString& name);
    // Stores every timeline slide into the library under its original name cut at the first
    // dot, each name once, then reloads the library. Worker thread (project import). Returns
    // the names of the slides that could not be stored.
    QStringList importTimelineSlides();

    // Rewrites a library slide's file with the tag added or removed; false when it is
    // unreadable or could not be written (error says which).
    bool storeSlideTag(QObject* entry, const QString& tag, bool removeTag, QString* error = nullptr);
    // Takes the tag off every library slide carrying it, then reloads.
    void removeAllTagSlide(const QString& tag);

    // Appends the entry of a slide file, with its thumbnail when there is one. This object's
    // thread; loads on workers hand it over there.
    TemplateSlide* addTemplateSlide(QString templateSlide);
    // Makes the working slide, which reads its defaults from the installed session context.
    Slide* createWorkingSlide();
    // Deletes the entries (the selection must not hold them).
    void deleteEntries();
    // Deletes the entries and announces the empty list.
    void clearEntries();
    void deleteWorkingSlide();
    // The session is cleared: the working slide starts empty, and says so.
    void clearWorkingSlide();

signals:
    void templateSlidesChanged(QList<QObject*> templateSlides);
    void avaialableSlideTagsChanged(QStringList avaialableSlideTags);
    void tempSlideChanged(Slide* tempSlide);
    void currentSlideFilterChanged(QStringList currentSlideFilter);
    // Busy while true; each true is followed by one false.
    void loading(bool busy);
    // An operation that did not happen, in words for the user; from the thread that ran it.
    void failed(QString message);
    // The working slide went back into its timeline slide.
    void timelineSlideEdited();

private:
    // The tags of the library in the order first met, each once; the set beside the list keeps
    // a library of many tags from costing the square of their number.
    struct KnownTags
    {
        QStringList list;
        QSet<QString> set;
    };
    // Tags of one slide file, read from its document; new tags other than "All" are
    // added to knownTags. Empty (and logged) when the file holds no readable document.
    QVariantList readTemplateTags(const QString& path, KnownTags* knownTags);
    // Writes the provider's picture of a timeline slide as the library thumbnail of fileBase.
    void saveLibraryThumbnail(const QString& slideName, const QString& slideFolder, const QString& fileBase);

    SessionContext* m_context;
    SlideCreator* m_slideCreator;
    TimelineImageProvider* m_imageProvider;
    MultiSelection* m_selection;
    std::function<QVariantList()> m_timelineSlides;
    // One library load at a time: a second load would delete the entries the first is filling.
    std::mutex m_loadLock;
    QList<QObject*> m_templateSlides;
    ItemListModel* m_model = nullptr;
    QStringList m_avaialableSlideTags;
    QStringList m_currentSlideFilter;
    Slide* m_tempSlide = nullptr;
    // Guarded: the timeline slide can go (removed, replaced, a project opened) while the
    // editor still works on its copy.
    QPointer<Slide> m_slideUnderEdit;
};
