#include "app/applicationcore.h"

#include "io/savefile.h"
#include "library/slidenames.h"
#include "library/tagfilter.h"
#include "library/templatetagreader.h"
#include "model/slide.h"
#include "model/templateslide.h"
#include "slides/slidecreator.h"
#include "ui/timelineimageprovider.h"
#include "util/filenames.h"

#include <QBuffer>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMutexLocker>
#include <QPointer>
#include <QThread>
#include <QtConcurrent>

// The slide library of the controller: the slide folder listed as TemplateSlide entries, the
// editor's working slide, and storing timeline slides into the library.

namespace {

const QString kFileUrlPrefix = QStringLiteral("file:///");
const QSize kLibraryThumbnailSize(300, 169);

} // namespace

QList<QObject*> ApplicationCore::templateSlides() const
{
    return filterByTags(m_templateSlides, m_currentSlideFilter);
}

QObject* ApplicationCore::tempSlide() const
{
    return m_tempSlide;
}

void ApplicationCore::loadTemplateSlides()
{
    // The entries are created and deleted through blocking signals to the GUI thread, which
    // would wait for itself there.
    if (QThread::currentThread() == thread()) {
        asyncLoadTemplateSlides();
        return;
    }
    QMutexLocker loadLocker(&m_libraryLoadLock);
    setLoading(true);
    resetMultiSelect();

    QString slideFolder;
    runOnGuiThread([&] { slideFolder = slideTemplatesPath(); });
    emit signalDeleteAllArray(&m_templateSlides);

    const QFileInfoList files = QDir(slideFolder).entryInfoList({QStringLiteral("*.vql")}, QDir::Files);
    // Collected privately and published in one step on the GUI thread, so that no reader there
    // sees a list or an entry half filled.
    QStringList knownTags;
    QList<QPair<QPointer<TemplateSlide>, QStringList>> entries;
    for (const QFileInfo& file : files) {
        const QString path = file.absoluteFilePath();
        const QVariantList tags = readTemplateTags(path, &knownTags);
        TemplateSlide* entry = emit signalAddTemplateSlide(path);
        QStringList tagStrings;
        for (const QVariant& tag : tags)
            tagStrings.append(tag.toString());
        entries.append({entry, tagStrings});
    }

    runOnGuiThread([&] {
        for (const auto& entry : qAsConst(entries)) {
            if (entry.first)
                entry.first->setTags(entry.second);
        }
        m_avaialableSlideTags = knownTags;
        emit templateSlidesChanged(templateSlides());
        emit avaialableSlideTagsChanged(m_avaialableSlideTags);
    });
    setLoading(false);
}

QVariantList ApplicationCore::readTemplateTags(const QString& path, QStringList* knownTags)
{
    if (!QFile::exists(path))
        return {};
    setLoading(true);
    QVariantList tags;
    if (!TemplateTagReader::readTags(path, &tags)) {
        qDebug().noquote() << QStringLiteral("Error in create: ") + path;
        setLoading(false);
        return {};
    }
    for (const QVariant& value : qAsConst(tags)) {
        const QString tag = value.toString();
        if (tag != kAllTag && !knownTags->contains(tag))
            knownTags->append(tag);
    }
    setLoading(false);
    return tags;
}

void ApplicationCore::asyncLoadTemplateSlides()
{
    QtConcurrent::run(QThreadPool::globalInstance(), [this] { loadTemplateSlides(); });
}

TemplateSlide* ApplicationCore::addTemplateSlide(QString templateSlides)
{
    const QFileInfo file(templateSlides);
    const QFileInfo thumbnail(file.absolutePath() + QStringLiteral("/Thumbnails/") + file.completeBaseName()
                              + QStringLiteral(".jpg"));
    auto* entry = new TemplateSlide(this);
    entry->setName(file.completeBaseName());
    entry->setSourcePath(file.absoluteFilePath());
    qDebug().noquote() << QStringLiteral("CHECK THUMB ") + thumbnail.absoluteFilePath();
    if (thumbnail.exists())
        entry->setThumbnailPath(kFileUrlPrefix + thumbnail.absoluteFilePath());
    m_templateSlides.append(entry);
    return entry;
}

bool ApplicationCore::fileNameExist(QString name)
{
    const QString path = slideTemplatesPath() + QLatin1Char('/') + name + QStringLiteral(".vql");
    if (!QFile::exists(path))
        return false;
    qDebug().noquote() << QStringLiteral("slideCreator, openFile file: : '") + path + QStringLiteral("' exists");
    return true;
}

void ApplicationCore::deleteSlide(QString path)
{
    if (!QFile::remove(localPathOf(path))) {
        qDebug() << "Cannot remove Slide!!!";
        return;
    }
    QStringList tags;
    QString thumbnail;
    for (int i = 0; i < m_templateSlides.size(); ++i) {
        auto* entry = qobject_cast<TemplateSlide*>(m_templateSlides.at(i));
        if (!entry || entry->sourcePath() != path)
            continue;
        tags = entry->tags();
        thumbnail = entry->thumbnailPath();
        m_templateSlides.removeAt(i);
        // Out of the list the entry would only leak; the selection must not keep it either.
        removeElemToMultiSelect(entry);
        entry->deleteLater();
        emit templateSlidesChanged(templateSlides());
        break;
    }
    if (!thumbnail.isEmpty())
        QFile::remove(localPathOf(thumbnail));
    for (const QString& tag : qAsConst(tags)) {
        const bool carried = std::any_of(m_templateSlides.cbegin(), m_templateSlides.cend(), [&tag](QObject* o) {
            auto* entry = qobject_cast<TemplateSlide*>(o);
            return entry && entry->tags().contains(tag);
        });
        if (!carried)
            m_avaialableSlideTags.removeAll(tag);
    }
}

void ApplicationCore::deleteThumbnail(QString path)
{
    if (QFile::exists(path))
        QFile::remove(path);
}

void ApplicationCore::editTemplateSlide(QObject* s)
{
    m_tempSlide->clear();
    auto* entry = qobject_cast<GenericTaggableObject*>(s);
    if (!entry)
        return;
    Slide* loaded = m_slideCreator->loadSlideFile(entry->sourcePath());
    if (!loaded) {
        reportFailure(QStringLiteral("Cannot open the slide file %1.").arg(localPathOf(entry->sourcePath())));
        return;
    }
    m_tempSlide->copyFrom(*loaded);
    m_slideUnderEdit = nullptr;
    m_tempSlide->setTemplateSlide(true);
    delete loaded;
}

bool ApplicationCore::acceptTempSlide(QString name)
{
    bool accepted = true;
    if (m_tempSlide->templateSlide() && !name.isEmpty()) {
        QString error;
        accepted = m_slideCreator->saveSlideFile(name, m_tempSlide, &error);
        if (accepted)
            asyncLoadTemplateSlides();
        else
            reportFailure(QStringLiteral("Cannot save the slide %1 to %2/%1.vql: %3.").arg(name, slideTemplatesPath(), error));
    } else if (m_slideUnderEdit) {
        // Timeline branch: the edited copy goes back into the timeline slide through its
        // document, so that the slide gets fresh objects as a loaded one would.
        const QString document = m_slideCreator->writeSlideDocument(m_tempSlide);
        Slide* fresh = m_slideCreator->slideFromDocument(document, false);
        if (fresh) {
            m_slideUnderEdit->clear();
            m_slideUnderEdit->copyFrom(*fresh);
            m_slideUnderEdit->setTemplateSlide(false);
            m_slideUnderEdit->setSourcePath(m_tempSlide->sourcePath());
            m_slideUnderEdit->setName(m_tempSlide->name());
            // The document holds no library name, so the fresh slide came back without one; the
            // project file and the exported-project check need it.
            m_slideUnderEdit->setOriginalFileName(m_tempSlide->originalFileName());
            refreshTimeline();
            setProjectSaved(false);
            delete fresh;
        } else {
            accepted = false;
            reportFailure(QStringLiteral("Cannot take the edited slide %1 back into the timeline: its document was refused.")
                              .arg(m_slideUnderEdit->name()));
        }
    }
    m_slideUnderEdit = nullptr;
    return accepted;
}

void ApplicationCore::saveLibraryThumbnail(const QString& slideName, const QString& slideFolder, const QString& fileBase)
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

void ApplicationCore::importEditingSlide(int index, QString name)
{
    if (name.isEmpty())
        return;
    if (!isPlainFileName(name)) {
        qDebug().noquote() << QStringLiteral("Cannot store slide: \"%1\" is not a file name.").arg(name);
        return;
    }
    // What the store needs is taken from the slide in one step on the GUI thread: the busy
    // cover goes up only when its signal arrives there, so the slide may be removed as soon as
    // that step is over. Afterwards it is only reached there, through the guard.
    QPointer<Slide> slide;
    QString slideName;
    QString slideFolder;
    QString document;
    runOnGuiThread([&] {
        if (index >= 0 && index < m_editingSlides.size())
            slide = qobject_cast<Slide*>(m_editingSlides.at(index).value<QObject*>());
        if (slide) {
            slideName = slide->name();
            document = m_slideCreator->writeSlideDocument(slide);
        }
        slideFolder = slideTemplatesPath();
    });
    if (document.isEmpty())
        return;
    setLoading(true);
    saveLibraryThumbnail(slideName, slideFolder, name);
    QString error;
    // The document does not hold the library name, so it may follow the save.
    if (m_slideCreator->saveSlideDocument(name, document, &error))
        runOnGuiThread([&] {
            if (slide)
                slide->setOriginalFileName(name);
        });
    else
        reportFailure(QStringLiteral("Cannot store the slide %1 to %2/%1.vql: %3.").arg(name, slideFolder, error));
    setLoading(false);
    loadTemplateSlides();
}

void ApplicationCore::asyncImportEditingSlide(int index, QString name)
{
    QtConcurrent::run(QThreadPool::globalInstance(), [this, index, name] { importEditingSlide(index, name); });
}

QStringList ApplicationCore::importTimelineSlides()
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
    QString slideFolder;
    runOnGuiThread([&] {
        slideFolder = slideTemplatesPath();
        QList<Slide*> slides;
        QStringList originalNames;
        for (const QVariant& v : qAsConst(m_editingSlides)) {
            if (auto* slide = qobject_cast<Slide*>(v.value<QObject*>())) {
                slides.append(slide);
                originalNames.append(slide->originalFileName());
            }
        }
        for (const auto& step : timelineImportPlan(originalNames, slideFolder)) {
            Slide* slide = slides.at(step.first);
            stored.append({slide, slide->name(), step.second, m_slideCreator->writeSlideDocument(slide)});
        }
    });

    setLoading(true);
    QStringList failed;
    for (const StoredSlide& s : qAsConst(stored)) {
        saveLibraryThumbnail(s.slideName, slideFolder, s.fileBase);
        if (m_slideCreator->saveSlideDocument(s.fileBase, s.document))
            runOnGuiThread([&] {
                if (s.slide)
                    s.slide->setOriginalFileName(s.fileBase);
            });
        else
            failed.append(s.fileBase);
    }
    setLoading(false);
    loadTemplateSlides();
    return failed;
}
