/*
 * Keeps the list of library slides, one entry for each .vql file of the templates folder, and the
 * working slide in which a library or timeline slide is edited before it is stored. Loads and
 * imports do their file work on pool threads and hop to this object's thread through runOnThreadOf
 * whenever they touch slides, entries or the selection. An edit copies a slide into the working
 * slide, and acceptTempSlide carries the result to a file or back into the timeline. Storing to
 * the library ends in a reload, so the list and the known tags are rebuilt from the files.
 */
#include "library/slidelibrary.h"

#include "io/savefile.h"
#include "library/slidenames.h"
#include "library/tagfilter.h"
#include "library/templatetagreader.h"
#include "model/slide.h"
#include "model/templateslide.h"
#include "slides/slidecreator.h"
#include "model/multiselection.h"
#include "slides/timelineimageprovider.h"
#include "util/filenames.h"
#include "util/handoff.h"
#include "util/sessioncontext.h"
#include "util/logcategories.h"

#include <QBuffer>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <mutex>
#include <QThread>

namespace {

const QString kFileUrlPrefix = QStringLiteral("file:///");
const QSize kLibraryThumbnailSize(300, 169);

} // namespace

// The model asks templateSlides() anew instead of using the list the signal carries, since some
// emissions carry the unfiltered list.
SlideLibrary::SlideLibrary(SessionContext* context, SlideCreator* slideCreator, TimelineImageProvider* imageProvider,
                           MultiSelection* selection, QObject* parent)
    : QObject(parent)
    , m_context(context)
    , m_slideCreator(slideCreator)
    , m_imageProvider(imageProvider)
    , m_selection(selection)
    , m_model(new ItemListModel(this))
{
    // A load announces from a pool thread: the model follows on this object's thread.
    connect(this, &SlideLibrary::templateSlidesChanged, this, [this] { m_model->sync(templateSlides()); });
}

// The function is called on this object's thread only, within the steps that read the timeline.
// While it is unset the timeline counts as empty and the imports store nothing.
void SlideLibrary::setTimelineSlides(std::function<QVariantList()> timelineSlides)
{
    m_timelineSlides = std::move(timelineSlides);
}

QList<QObject*> SlideLibrary::templateSlides() const
{
    return filterByTags(m_templateSlides, m_currentSlideFilter);
}

void SlideLibrary::setCurrentSlideFilter(const QStringList& filter)
{
    if (m_currentSlideFilter == filter)
        return;
    // Set before the signals, because the model's slot reads the filter through templateSlides().
    m_currentSlideFilter = filter;
    emit currentSlideFilterChanged(m_currentSlideFilter);
    emit templateSlidesChanged(m_templateSlides);
}

// On this object's thread the call only schedules the load and returns with the old list still in
// place; on a worker it returns once the new list is published.
void SlideLibrary::loadTemplateSlides()
{
    // The entries are created and deleted through blocking steps to this object's thread,
    // which would wait for itself there.
    if (QThread::currentThread() == thread()) {
        asyncLoadTemplateSlides();
        return;
    }
    // Loads run one after another, so that none deletes the entries another is still filling. The
    // lock is taken on workers only: its holder waits for steps on this object's thread, which
    // would block for good if that thread waited for the lock.
    const std::lock_guard loadLocker(m_loadLock);
    emit loading(true);
    runOnThreadOf(this, [this] {
        // Selected items of the previous library are let go before they are deleted.
        m_selection->clear();
        deleteEntries();
    });

    const QString slideFolder = m_context->slideTemplatesFolder();
    const QFileInfoList files = QDir(slideFolder).entryInfoList({QStringLiteral("*.vql")}, QDir::Files);
    // Collected privately and published in one step on the GUI thread, so that no reader there
    // sees a list or an entry half filled.
    KnownTags knownTags;
    // Between the steps this object's thread is free to delete an entry, for instance through
    // deleteSlide; the guard is then null and the tags are dropped.
    QList<QPair<QPointer<TemplateSlide>, QStringList>> entries;
    for (const QFileInfo& file : files) {
        const QString path = file.absoluteFilePath();
        const QVariantList tags = readTemplateTags(path, &knownTags);
        TemplateSlide* entry = nullptr;
        // The entry becomes a child of this object and joins m_templateSlides, both of which
        // belong to this object's thread.
        runOnThreadOf(this, [&] { entry = addTemplateSlide(path); });
        QStringList tagStrings;
        for (const QVariant& tag : tags)
            tagStrings.append(tag.toString());
        entries.append({entry, tagStrings});
    }

    runOnThreadOf(this, [&] {
        for (const auto& entry : qAsConst(entries)) {
            if (entry.first)
                entry.first->setTags(entry.second);
        }
        // Replaces the known tags whole, so a tag that no file carries any longer disappears.
        m_avaialableSlideTags = knownTags.list;
        emit templateSlidesChanged(templateSlides());
        emit avaialableSlideTagsChanged(m_avaialableSlideTags);
    });
    emit loading(false);
}

// Gives no tags for a file that is missing or cannot be read; the load still makes an entry for
// it. Tags new to knownTags are added to it as a side effect.
QVariantList SlideLibrary::readTemplateTags(const QString& path, KnownTags* knownTags)
{
    if (!QFile::exists(path))
        return {};
    emit loading(true);
    QVariantList tags;
    if (!TemplateTagReader::readTags(path, &tags)) {
        qCDebug(logLibrary).noquote() << QStringLiteral("Error in create: ") + path;
        emit loading(false);
        return {};
    }
    for (const QVariant& value : qAsConst(tags)) {
        const QString tag = value.toString();
        // The set answers the lookup and the list keeps the order of first appearance: files
        // tagged (All, A) and (A, B) leave A, B. The "All" tag stays in the returned tags but is
        // not listed as known.
        if (tag != kAllTag && !knownTags->set.contains(tag)) {
            knownTags->set.insert(tag);
            knownTags->list.append(tag);
        }
    }
    emit loading(false);
    return tags;
}

void SlideLibrary::asyncLoadTemplateSlides()
{
    runInPool([this] { loadTemplateSlides(); });
}

// Appends unannounced; the caller emits when its list is complete. The thumbnail is looked for
// where saveLibraryThumbnail writes it, so both must build the same path: /lib/Intro.vql goes with
// /lib/Thumbnails/Intro.jpg. Without that file the entry keeps no thumbnail path.
TemplateSlide* SlideLibrary::addTemplateSlide(QString templateSlide)
{
    const QFileInfo file(templateSlide);
    const QFileInfo thumbnail(file.absolutePath() + QStringLiteral("/Thumbnails/") + file.completeBaseName()
                              + QStringLiteral(".jpg"));
    auto* entry = new TemplateSlide(this);
    entry->setName(file.completeBaseName());
    entry->setSourcePath(file.absoluteFilePath());
    qCDebug(logLibrary).noquote() << QStringLiteral("CHECK THUMB ") + thumbnail.absoluteFilePath();
    if (thumbnail.exists())
        entry->setThumbnailPath(kFileUrlPrefix + thumbnail.absoluteFilePath());
    m_templateSlides.append(entry);
    return entry;
}

// Deletes at once and announces nothing: a load stays silent until the new entries are filled,
// while clearEntries emits right afterwards.
void SlideLibrary::deleteEntries()
{
    qDeleteAll(m_templateSlides);
    m_templateSlides.clear();
}

void SlideLibrary::clearEntries()
{
    deleteEntries();
    emit templateSlidesChanged(m_templateSlides);
}

// Covers all entries, also those the current filter hides.
QSet<QString> SlideLibrary::entryNames() const
{
    QSet<QString> names;
    for (QObject* o : m_templateSlides) {
        if (auto* entry = qobject_cast<TemplateSlide*>(o))
            names.insert(entry->name());
    }
    return names;
}

// Compares the text exactly with the absolute path addTemplateSlide stored, so a file URL or a
// relative path finds nothing and gives null.
const TemplateSlide* SlideLibrary::entryOfFile(const QString& slideFile) const
{
    for (QObject* o : m_templateSlides) {
        auto* entry = qobject_cast<TemplateSlide*>(o);
        if (entry && entry->sourcePath() == slideFile)
            return entry;
    }
    return nullptr;
}

// Repeated calls return the same slide. It has to exist before editTemplateSlide,
// editTimelineSlide, acceptTempSlide or storeSlideTag run, as they use it without a null test.
Slide* SlideLibrary::createWorkingSlide()
{
    if (!m_tempSlide)
        m_tempSlide = new Slide(this);
    return m_tempSlide;
}

void SlideLibrary::deleteWorkingSlide()
{
    delete m_tempSlide;
    m_tempSlide = nullptr;
}

void SlideLibrary::clearWorkingSlide()
{
    if (!m_tempSlide)
        return;
    m_tempSlide->clear();
    emit tempSlideChanged(m_tempSlide);
}

// Asks the disk rather than the list, so a file that appeared since the last load counts too.
bool SlideLibrary::fileNameExist(const QString& name) const
{
    const QString path = m_context->slideTemplatesFolder() + QLatin1Char('/') + name + QStringLiteral(".vql");
    if (!QFile::exists(path))
        return false;
    qCDebug(logLibrary).noquote() << QStringLiteral("slideCreator, openFile file: : '") + path + QStringLiteral("' exists");
    return true;
}

// The file goes first: when it cannot be removed, the entry, its thumbnail and the tags stay as
// they are. The entry is found by exact comparison, so path has to be its sourcePath as stored.
void SlideLibrary::deleteSlide(const QString& path)
{
    if (!QFile::remove(localPathOf(path))) {
        qCDebug(logLibrary) << "Cannot remove Slide!!!";
        return;
    }
    QStringList tags;
    QString thumbnail;
    for (int i = 0; i < m_templateSlides.size(); ++i) {
        auto* entry = qobject_cast<TemplateSlide*>(m_templateSlides.at(i));
        if (!entry || entry->sourcePath() != path)
            continue;
        // Copied now, because the thumbnail and the tags are dealt with after the entry has left
        // the list.
        tags = entry->tags();
        thumbnail = entry->thumbnailPath();
        m_templateSlides.removeAt(i);
        // Out of the list the entry would only leak; the selection must not keep it either.
        m_selection->remove(entry);
        // Deferred, so that code still holding the entry during the current event does not meet a
        // deleted object.
        entry->deleteLater();
        emit templateSlidesChanged(templateSlides());
        break;
    }
    if (!thumbnail.isEmpty())
        QFile::remove(localPathOf(thumbnail));
    for (const QString& tag : qAsConst(tags)) {
        // The entry is already out of the list, so only the remaining slides count. If the deleted
        // slide had A and B and another still has B, only A is dropped.
        const bool carried = std::any_of(m_templateSlides.cbegin(), m_templateSlides.cend(), [&tag](QObject* o) {
            auto* entry = qobject_cast<TemplateSlide*>(o);
            return entry && entry->tags().contains(tag);
        });
        if (!carried)
            m_avaialableSlideTags.removeAll(tag);
    }
}

void SlideLibrary::deleteThumbnail(const QString& path)
{
    if (QFile::exists(path))
        QFile::remove(path);
}

// The working slide's name doubles as the id of its picture in the image provider, so without a
// name there is no picture to replace.
void SlideLibrary::getGrabbedImage(QObject* grabResult)
{
    if (!grabResult || !m_tempSlide || m_tempSlide->name().isEmpty())
        return;
    const QImage image = grabResult->property("image").value<QImage>();
    const QString oldId = m_tempSlide->name();
    // A fresh id changes the timeline block's image URL, so QML fetches the new picture
    // instead of its cached one; an id already in use would show someone else's picture.
    QString newId;
    do {
        newId = QString::number(qrand());
    } while (newId == oldId || m_imageProvider->contains(newId));
    // The picture is stored under the new id before the slide takes that name; the other way
    // round, a view following the name could ask for a picture not there yet.
    m_imageProvider->replaceWithImage(oldId, newId, image);
    m_tempSlide->setName(newId);
}

// The working slide is emptied before the file is read, so a failed load leaves it blank rather
// than showing the previous slide.
void SlideLibrary::editTemplateSlide(QObject* s)
{
    m_tempSlide->clear();
    auto* entry = qobject_cast<GenericTaggableObject*>(s);
    if (!entry)
        return;
    Slide* loaded = m_slideCreator->loadSlideFile(entry->sourcePath());
    if (!loaded) {
        emit failed(QStringLiteral("Cannot open the slide file %1.").arg(localPathOf(entry->sourcePath())));
        return;
    }
    m_tempSlide->copyFrom(*loaded);
    // With no timeline slide remembered and the template flag set, acceptTempSlide can only store
    // this edit as a library file.
    m_slideUnderEdit = nullptr;
    m_tempSlide->setTemplateSlide(true);
    delete loaded;
}

void SlideLibrary::editTimelineSlide(QObject* s)
{
    m_tempSlide->clear();
    // Without a slide the editor starts a new one, which belongs to no timeline entry.
    auto* slide = qobject_cast<Slide*>(s);
    m_slideUnderEdit = nullptr;
    if (!slide)
        return;
    m_tempSlide->copyFrom(*slide);
    // Only the copy is edited; the timeline slide stays untouched until acceptTempSlide writes the
    // result back, so an edit can be dropped without undoing anything.
    m_slideUnderEdit = slide;
    m_tempSlide->setTemplateSlide(false);
}

// The template flag together with a name leads to a library file; otherwise a remembered timeline
// slide receives the edit. When neither applies, nothing is stored and the result is still true.
bool SlideLibrary::acceptTempSlide(const QString& name)
{
    bool accepted = true;
    if (m_tempSlide->templateSlide() && !name.isEmpty()) {
        QString error;
        accepted = m_slideCreator->saveSlideFile(name, m_tempSlide, &error);
        // The reload runs in the pool, so the list does not yet show the saved slide when this
        // method returns.
        if (accepted)
            asyncLoadTemplateSlides();
        else
            emit failed(QStringLiteral("Cannot save the slide %1 to %2/%1.vql: %3.")
                            .arg(name, m_context->slideTemplatesFolder(), error));
    } else if (m_slideUnderEdit) {
        // Timeline branch: the edited copy goes back into the timeline slide through its
        // document, so that the slide gets fresh objects as a loaded one would.
        const QString document = m_slideCreator->writeSlideDocument(m_tempSlide);
        Slide* fresh = m_slideCreator->slideFromDocument(document, false);
        if (fresh) {
            // Cleared only once the fresh slide exists, so a refused document leaves the timeline
            // slide as it was.
            m_slideUnderEdit->clear();
            m_slideUnderEdit->copyFrom(*fresh);
            m_slideUnderEdit->setTemplateSlide(false);
            m_slideUnderEdit->setSourcePath(m_tempSlide->sourcePath());
            // getGrabbedImage may have given the working slide a new picture id; passing the name
            // on makes the timeline show that picture.
            m_slideUnderEdit->setName(m_tempSlide->name());
            // The document holds no library name, so the fresh slide came back without one; the
            // project file and the exported-project check need it.
            m_slideUnderEdit->setOriginalFileName(m_tempSlide->originalFileName());
            emit timelineSlideEdited();
            delete fresh;
        } else {
            accepted = false;
            emit failed(QStringLiteral("Cannot take the edited slide %1 back into the timeline: its document was refused.")
                            .arg(m_slideUnderEdit->name()));
        }
    }
    // The edit is over even when it was refused: a later call has no timeline slide to write to
    // until editTimelineSlide names one again.
    m_slideUnderEdit = nullptr;
    return accepted;
}

// slideName is the picture's id in the image provider, fileBase the name of the library file.
// Without a picture nothing is written, and a failed write is only logged: the slide itself is
// stored regardless.
void SlideLibrary::saveLibraryThumbnail(const QString& slideName, const QString& slideFolder, const QString& fileBase)
{
    const QImage picture = m_imageProvider->thumbnailImage(slideName, kLibraryThumbnailSize);
    if (picture.isNull())
        return;
    // Encoded first and written whole, so that a full disk keeps the previous thumbnail.
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    const QString path = slideFolder + QStringLiteral("/Thumbnails/") + fileBase + QStringLiteral(".jpg");
    QString error;
    if (!picture.save(&buffer, "JPG") || !writeWholeFile(path, jpeg, &error))
        qWarning().noquote() << QStringLiteral("Cannot write the thumbnail %1: %2").arg(path, error);
}

// Does its file work on the calling thread, which is why asyncImportEditingSlide runs it in the
// pool. An empty or unsuitable name and an index without a slide end it before the busy signal.
void SlideLibrary::importEditingSlide(int index, const QString& name)
{
    if (name.isEmpty())
        return;
    // The name becomes part of two paths, the slide's and its thumbnail's, so it must not be able
    // to lead into another folder.
    if (!isPlainFileName(name)) {
        qCDebug(logLibrary).noquote() << QStringLiteral("Cannot store slide: \"%1\" is not a file name.").arg(name);
        return;
    }
    // What the store needs is taken from the slide in one step on the GUI thread: the busy
    // cover goes up only when its signal arrives there, so the slide may be removed as soon as
    // that step is over. Afterwards it is only reached there, through the guard.
    QPointer<Slide> slide;
    QString slideName;
    QString document;
    runOnThreadOf(this, [&] {
        const QVariantList timeline = m_timelineSlides ? m_timelineSlides() : QVariantList();
        // An index out of range, or an entry that is not a Slide, leaves the guard null and the
        // document empty, which ends the import below.
        if (index >= 0 && index < timeline.size())
            slide = qobject_cast<Slide*>(timeline.at(index).value<QObject*>());
        if (slide) {
            slideName = slide->name();
            document = m_slideCreator->writeSlideDocument(slide);
        }
    });
    if (document.isEmpty())
        return;
    const QString slideFolder = m_context->slideTemplatesFolder();
    emit loading(true);
    saveLibraryThumbnail(slideName, slideFolder, name);
    QString error;
    // The document does not hold the library name, so it may follow the save.
    if (m_slideCreator->saveSlideDocument(name, document, &error))
        runOnThreadOf(this, [&] {
            if (slide)
                slide->setOriginalFileName(name);
        });
    else
        emit failed(QStringLiteral("Cannot store the slide %1 to %2/%1.vql: %3.").arg(name, slideFolder, error));
    emit loading(false);
    // On a worker this returns only when the new list is published. It also follows a failed
    // store, as the thumbnail may have been replaced by then.
    loadTemplateSlides();
}

// The index is looked up when the pool gets to the task, so it refers to the timeline as it is at
// that moment.
void SlideLibrary::asyncImportEditingSlide(int index, const QString& name)
{
    runInPool([this, index, name] { importEditingSlide(index, name); });
}

// Returns the file names, without extension, of the slides that could not be stored; one failure
// does not stop the rest.
QStringList SlideLibrary::importTimelineSlides()
{
    // As in importEditingSlide: the slides are read in one step on the GUI thread and reached
    // later only there, through guards.
    struct StoredSlide
    {
        QPointer<Slide> slide;
        QString slideName;
        QString fileBase;
        QString document;
    };
    QList<StoredSlide> stored;
    const QString slideFolder = m_context->slideTemplatesFolder();
    runOnThreadOf(this, [&] {
        QList<Slide*> slides;
        QStringList originalNames;
        const QVariantList timeline = m_timelineSlides ? m_timelineSlides() : QVariantList();
        for (const QVariant& v : timeline) {
            // Both lists skip whatever is not a Slide, so their positions agree and the plan's
            // index fits either: a slide, another object and a slide give positions 0 and 1.
            if (auto* slide = qobject_cast<Slide*>(v.value<QObject*>())) {
                slides.append(slide);
                originalNames.append(slide->originalFileName());
            }
        }
        for (const auto& step : timelineImportPlan(originalNames, slideFolder)) {
            Slide* slide = slides.at(step.first);
            // The document is written out here, while the slide surely exists; the file work
            // afterwards needs only these copies.
            stored.append({slide, slide->name(), step.second, m_slideCreator->writeSlideDocument(slide)});
        }
    });

    emit loading(true);
    QStringList failedNames;
    for (const StoredSlide& s : qAsConst(stored)) {
        saveLibraryThumbnail(s.slideName, slideFolder, s.fileBase);
        if (m_slideCreator->saveSlideDocument(s.fileBase, s.document))
            runOnThreadOf(this, [&] {
                // Set only after a successful save, because the next import plans its file names
                // from these original names.
                if (s.slide)
                    s.slide->setOriginalFileName(s.fileBase);
            });
        else
            failedNames.append(s.fileBase);
    }
    emit loading(false);
    loadTemplateSlides();
    return failedNames;
}

// Changes the tag in the file by way of the working slide, whose previous content is lost. entry
// must be a GenericTaggableObject; its own tags stay as they are until a reload. error may be
// null.
bool SlideLibrary::storeSlideTag(QObject* entry, const QString& tag, bool removeTag, QString* error)
{
    auto* libraryEntry = qobject_cast<GenericTaggableObject*>(entry);
    Slide* loaded = m_slideCreator->loadSlideFile(libraryEntry->sourcePath());
    if (!loaded) {
        if (error)
            *error = QStringLiteral("its file %1 cannot be read").arg(localPathOf(libraryEntry->sourcePath()));
        return false;
    }
    // The save below picks its file by the slide's name, so the loaded slide takes the entry's
    // name to be written back over the file it came from.
    loaded->setName(libraryEntry->name());
    loaded->setSourcePath(libraryEntry->sourcePath());
    m_tempSlide->copyFrom(*loaded);
    m_tempSlide->setTemplateSlide(true);
    if (removeTag)
        m_tempSlide->removeTag(tag);
    else
        m_tempSlide->addTag(tag);
    delete loaded;
    QString reason;
    if (m_slideCreator->saveSlideFile(m_tempSlide->name(), m_tempSlide, &reason))
        return true;
    if (error)
        *error = QStringLiteral("its file %1 cannot be written (%2)").arg(localPathOf(libraryEntry->sourcePath()), reason);
    return false;
}

void SlideLibrary::removeAllTagSlide(const QString& tag)
{
    const QList<QObject*> entries = m_templateSlides;
    for (QObject* entry : entries) {
        auto* libraryEntry = qobject_cast<GenericTaggableObject*>(entry);
        // Slides without the tag are passed over, so their files are not rewritten.
        if (!libraryEntry || !libraryEntry->tags().contains(tag))
            continue;
        // A slide that cannot be read or written ends the walk; the slides after it keep the tag.
        QString error;
        if (!storeSlideTag(libraryEntry, tag, true, &error)) {
            emit failed(QStringLiteral("Cannot remove the tag \"%1\" from the slide %2: %3.")
                            .arg(tag, libraryEntry->name(), error));
            break;
        }
    }
    // The tag leaves the known tags even when the walk ended early, but the reload collects them
    // again from the files. If the second of three tagged slides fails, the first has lost the
    // tag, the other two keep it and it comes back into the list.
    m_avaialableSlideTags.removeAll(tag);
    emit avaialableSlideTagsChanged(m_avaialableSlideTags);
    asyncLoadTemplateSlides();
}
