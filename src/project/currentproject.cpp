#include "project/currentproject.h"

#include "app/preferences.h"
#include "crypto/qelucryptoutilities.h"
#include "crypto/slidefilekey.h"
#include "io/savefile.h"
#include "model/generictaggableobject.h"
#include "model/slide.h"
#include "project/projectfilewriter.h"
#include "project/projectrecordreader.h"
#include "project/projectxml.h"
#include "project/slidemedia.h"
#include "project/timeline.h"
#include "slides/slidecreator.h"
#include "ui/timelineimageprovider.h"
#include "util/filenames.h"
#include "util/guithread.h"
#include "util/sessioncontext.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QThread>
#include <QtConcurrent>

namespace {

Slide* slideOf(const QVariant& v)
{
    return qobject_cast<Slide*>(v.value<QObject*>());
}

// Slides built in one turn of the GUI thread's event loop while a project opens: few enough,
// and within a short time, that the window keeps answering between turns.
constexpr int kSlidesPerTurn = 8;
constexpr int kTurnMilliseconds = 40;

// Each slide deciphers to at most 16 MiB; together they get a budget as well, so that a small
// file of many such slides takes neither minutes nor gigabytes to open. The slides beyond it
// are left empty, which refuses them.
constexpr qint64 kMaxProjectSlideText = 64 * 1024 * 1024;

void decipherSlides(QList<ProjectXmlSlide>* slides)
{
    qint64 left = kMaxProjectSlideText;
    for (ProjectXmlSlide& entry : *slides) {
        entry.code = left > 0 ? QeluCryptoUtilities::instance()->simpleDeCryptString(entry.code, kSlideFileKey) : QString();
        left -= entry.code.size();
    }
}

QList<QUrl> filesIn(const QString& folder, const QStringList& patterns)
{
    QList<QUrl> urls;
    const QFileInfoList files = QDir(folder).entryInfoList(patterns, QDir::Files);
    for (const QFileInfo& file : files)
        urls.append(QUrl::fromLocalFile(file.absoluteFilePath()));
    return urls;
}

} // namespace

CurrentProject::CurrentProject(SessionContext* context, Preferences* preferences, Timeline* timeline,
                               SlideCreator* slideCreator, TimelineImageProvider* images, QFuture<void>* startUp,
                               Hooks hooks, QObject* parent)
    : QObject(parent)
    , m_context(context)
    , m_preferences(preferences)
    , m_timeline(timeline)
    , m_slideCreator(slideCreator)
    , m_images(images)
    , m_startUp(startUp)
    , m_hooks(std::move(hooks))
{
    // An edited timeline needs saving, unless the edit left it empty.
    connect(m_timeline, &Timeline::edited, this, [this] { setProjectSaved(m_timeline->slides().isEmpty()); });
}

void CurrentProject::runOnGuiThread(const std::function<void()>& f)
{
    runOnThreadOf(this, f);
}

void CurrentProject::reportFailure(const QString& message)
{
    emit failed(message);
}

void CurrentProject::newProject()
{
    // The editor lets go of its copy before the empty timeline is announced.
    m_timeline->deleteSlides();
    m_hooks.clearWorkingSlide();
    m_timeline->announceSlides();
    setCurrentProjectFile(QString());
    setProjectSaved(true);
    m_timeline->setCurrentProjectTRDuration(m_preferences->defaultDuration());
    setCurrentProjectIsExported(false);
}

bool CurrentProject::saveProject(const QString& name)
{
    const QString projectPath = name.isEmpty() ? m_currentProjectFile : name;
    if (QFileInfo(projectPath).suffix() == QLatin1String("ekpx")) {
        qDebug() << "File Exported";
        exportProject(projectPath);
        return true;
    }
    if (projectPath.isEmpty()) {
        reportFailure(QStringLiteral("Cannot save the project: no file name given"));
        setProjectSaved(false);
        return false;
    }
    const QString filePath = ProjectFileWriter::filePath(projectPath, QStringLiteral("kpx"));
    const ProjectSnapshot snapshot =
        projectSnapshot(m_timeline->slides(), projectPath, m_timeline->currentProjectTRDuration(),
                        m_context->folders().imagesArchive);
    QString error;
    const bool written =
        ProjectFileWriter::write(filePath, snapshot, false, projectThumbnails(m_images), &error);
    if (!written) {
        reportFailure(QStringLiteral("Cannot save the project to %1: %2").arg(filePath, error));
        setProjectSaved(false);
        return false;
    }
    setProjectSaved(true);
    // The file as written, never the dialog's "file:///" address: the window title shows it.
    setCurrentProjectFile(filePath);
    return true;
}

void CurrentProject::openProject(const QString& path)
{
    qDebug().noquote() << QStringLiteral("Open project ") + path;
    startProjectTask([this, path] { readProjectFile(path, true); });
}

void CurrentProject::openDemoProject()
{
    qDebug().noquote() << QStringLiteral("Open project ") + QString::fromLatin1(demoProjectPath);
    startProjectTask([this] { readProjectFile(QString::fromLatin1(demoProjectPath), false); });
}

void CurrentProject::readProjectFile(const QString& path, bool named)
{
    // A project opened at start (command line, demo) must not race the start-up, which sets
    // the temporary folders, empties them and loads the archives it compares against.
    m_startUp->waitForFinished();
    emit loading(true);

    const MediaKind kinds[3] = {MediaKind::Image, MediaKind::Audio, MediaKind::Text};
    QString tempFolders[3];
    QSet<QString> knownMd5s[3];
    // One step on the GUI thread: nothing there may see the old timeline deleted while the
    // editor still points into it.
    runOnGuiThread([&] {
        m_timeline->clear();
        m_timeline->setCurrentProjectTRDuration(m_preferences->defaultDuration());
        const SessionFolders folders = m_context->folders();
        tempFolders[0] = folders.tempImagesArchive;
        tempFolders[1] = folders.tempAudioArchive;
        tempFolders[2] = folders.tempTextArchive;
        for (int kind = 0; kind < 3; ++kind)
            knownMd5s[kind] = m_hooks.archiveMd5s(kinds[kind]);
    });

    const QString localPath = localPathOf(path);
    QFile file(localPath);
    QByteArray xml;
    bool exportedHeader = false;
    bool allMediaKnown = true;
    int mediaNotUnpacked = 0;
    if (!file.open(QIODevice::ReadOnly))
        reportFailure(QStringLiteral("Cannot open the project %1: %2").arg(localPath, file.errorString()));
    ProjectRecordReader reader(&file);
    ProjectRecord record;
    while (file.isOpen() && reader.next(&record)) {
        switch (record.kind) {
        case ProjectRecord::Saved:
        case ProjectRecord::Exported:
            exportedHeader = record.kind == ProjectRecord::Exported;
            runOnGuiThread([&] { setCurrentProjectIsExported(exportedHeader); });
            break;
        case ProjectRecord::Project:
            xml = record.payload;
            break;
        case ProjectRecord::Thumbnail:
            m_images->insertBytes(record.name, record.payload);
            break;
        case ProjectRecord::Image:
        case ProjectRecord::Audio:
        case ProjectRecord::Text: {
            const int kind = record.kind == ProjectRecord::Image ? 0 : record.kind == ProjectRecord::Audio ? 1 : 2;
            if (!knownMd5s[kind].contains(record.md5))
                allMediaKnown = false;
            // The name comes from another installation: it may only name a file inside the
            // temporary folder.
            if (!isPlainFileName(record.name)) {
                qDebug().noquote() << QStringLiteral("Refusing the media file name \"%1\" of the project").arg(record.name);
                ++mediaNotUnpacked;
                break;
            }
            const QString target = tempFolders[kind] + QLatin1Char('/') + record.name;
            if (!writeWholeFile(target, record.payload)) {
                ++mediaNotUnpacked;
                break;
            }
            if (GenericTaggableObject* item = m_hooks.addToTempArchive(kinds[kind], target)) {
                runOnGuiThread([&] {
                    item->setName(record.name);
                    item->setMd5(record.md5);
                    item->setOriginalFileName(record.originalFileName);
                });
            }
            break;
        }
        }
    }
    const bool opened = file.isOpen();
    file.close();

    const bool projectExported = exportedHeader && !allMediaKnown;
    // The XML is parsed and the slide code deciphered here; only what creates model objects
    // runs on the GUI thread, a few slides per turn of its event loop, so that the window
    // stays responsive (under the busy cover) while a large project opens.
    ProjectXmlContent content = ProjectXml::read(ProjectRecordReader::decodeText(xml));
    decipherSlides(&content.slides);
    QSet<QString> templateNames;
    runOnGuiThread([&] {
        applyProjectTrTime(content.hasTrTime, content.trTime, content.trTimeText);
        templateNames = m_hooks.templateNames();
    });
    ProjectSlidesRead read;
    for (int next = 0; next < content.slides.size();) {
        runOnGuiThread([&] {
            QElapsedTimer turn;
            turn.start();
            const int end = qMin(content.slides.size(), next + kSlidesPerTurn);
            do {
                appendProjectSlide(content.slides.at(next), projectExported, templateNames, &read);
                ++next;
            } while (next < end && turn.elapsed() < kTurnMilliseconds);
        });
    }
    runOnGuiThread([&] {
        m_timeline->announceSlides();
        if (!content.error.isEmpty())
            qDebug().noquote() << QStringLiteral("ERROR PARSING XML ") + content.error;
    });
    const bool templatesMissing = !read.allTemplatesFound;

    if (opened) {
        QStringList problems;
        if (read.refused > 0)
            problems.append(QStringLiteral("%1 of its %2 slides could not be read").arg(read.refused).arg(content.slides.size()));
        if (mediaNotUnpacked > 0)
            problems.append(QStringLiteral("%1 of its media files could not be unpacked").arg(mediaNotUnpacked));
        if (!content.error.isEmpty())
            problems.append(QStringLiteral("its description is damaged (%1)").arg(content.error));
        if (!problems.isEmpty())
            reportFailure(QStringLiteral("The project %1 was opened incompletely: %2.")
                              .arg(localPath, problems.join(QStringLiteral("; "))));
    }

    runOnGuiThread([&] {
        setCurrentProjectIsExported(templatesMissing || projectExported);
        if (!m_currentProjectIsExported) {
            for (const QVariant& v : m_timeline->slides()) {
                if (Slide* slide = slideOf(v))
                    m_timeline->reportMissingMedia(slide);
            }
        }
        setProjectSaved(true);
        setCurrentProjectFile(named ? localPath : QString());
        for (MediaKind kind : kinds)
            m_hooks.tempArchiveChanged(kind);
    });
    emit loading(false);
}

void CurrentProject::applyProjectTrTime(bool hasTrTime, int trTime, const QString& text)
{
    if (!hasTrTime)
        return;
    if (trTime > 0) {
        m_timeline->setCurrentProjectTRDuration(trTime);
        return;
    }
    qWarning().noquote() << QStringLiteral("The project's TR duration \"%1\" is not between %2 and %3 ms; the default of %4 ms is used.")
                                .arg(text)
                                .arg(ProjectXml::kMinTrTime)
                                .arg(ProjectXml::kMaxTrTime)
                                .arg(m_preferences->defaultDuration());
    m_timeline->setCurrentProjectTRDuration(m_preferences->defaultDuration());
}

void CurrentProject::appendProjectSlide(const ProjectXmlSlide& entry, bool projectExported,
                                         const QSet<QString>& templateNames, ProjectSlidesRead* read)
{
    if (entry.code.isEmpty()) {
        qDebug().noquote() << QStringLiteral("ERROR READING SLIDE ") + entry.fileName;
        ++read->refused;
        return;
    }
    Slide* slide = m_slideCreator->slideFromDocument(entry.code, projectExported);
    if (!slide) {
        qDebug().noquote() << QStringLiteral("Slide %1 of the project refused").arg(entry.name);
        ++read->refused;
        return;
    }
    slide->setName(entry.name);
    slide->setOriginalFileName(entry.fileName);
    m_timeline->appendSlide(slide);
    if (!templateNames.contains(entry.fileName))
        read->allTemplatesFound = false;
}

bool CurrentProject::readProjectFromXml(const QString& projectXml, bool projectExported, bool crypted)
{
    ProjectXmlContent content = ProjectXml::read(projectXml);
    applyProjectTrTime(content.hasTrTime, content.trTime, content.trTimeText);
    const QSet<QString> templateNames = m_hooks.templateNames();
    ProjectSlidesRead read;
    if (crypted)
        decipherSlides(&content.slides);
    for (const ProjectXmlSlide& entry : content.slides)
        appendProjectSlide(entry, projectExported, templateNames, &read);
    m_timeline->announceSlides();
    if (!content.error.isEmpty())
        qDebug().noquote() << QStringLiteral("ERROR PARSING XML ") + content.error;
    return !read.allTemplatesFound;
}

void CurrentProject::setCurrentProjectFile(const QString& value)
{
    if (m_currentProjectFile == value)
        return;
    m_currentProjectFile = value;
    emit currentProjectFileChanged(m_currentProjectFile);
}

void CurrentProject::setProjectSaved(bool value)
{
    if (m_projectSaved == value)
        return;
    m_projectSaved = value;
    emit projectSavedChanged(m_projectSaved);
}

void CurrentProject::setCurrentProjectIsExported(bool value)
{
    if (m_currentProjectIsExported == value)
        return;
    m_currentProjectIsExported = value;
    emit currentProjectIsExportedChanged(m_currentProjectIsExported);
}

void CurrentProject::exportProject(const QString& name)
{
    const QString filePath = ProjectFileWriter::filePath(name, QStringLiteral("ekpx"));
    // Taken here, on the GUI thread, so that the task never reads the live slides.
    const SessionFolders folders = m_context->folders();
    ProjectSnapshot snapshot =
        projectSnapshot(m_timeline->slides(), name, m_timeline->currentProjectTRDuration(), folders.imagesArchive);
    snapshot.mediaFolders = QStringList{folders.imagesArchive, folders.audioArchive, folders.textArchive,
                                        folders.tempImagesArchive, folders.tempAudioArchive, folders.tempTextArchive};
    const auto thumbnails = projectThumbnails(m_images);
    startProjectTask([this, filePath, snapshot, thumbnails] {
        emit loading(true);
        QString error;
        const bool written = ProjectFileWriter::write(filePath, snapshot, true, thumbnails, &error);
        if (written)
            runOnGuiThread([&] { setCurrentProjectFile(filePath); });
        else
            reportFailure(QStringLiteral("Cannot export the project to %1: %2").arg(filePath, error));
        emit loading(false);
    });
}

void CurrentProject::importTempArchive()
{
    startProjectTask([this] {
        emit loading(true);
        QString images;
        QString audio;
        QString texts;
        runOnGuiThread([&] {
            const SessionFolders folders = m_context->folders();
            images = folders.tempImagesArchive;
            audio = folders.tempAudioArchive;
            texts = folders.tempTextArchive;
        });

        QStringList failed = m_hooks.importMedia(MediaKind::Image, filesIn(images, {QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"),
                                                                          QStringLiteral("*.png"), QStringLiteral("*.bmp")}));
        runOnGuiThread([this] { m_hooks.tempArchiveChanged(MediaKind::Image); });
        m_hooks.reloadArchive(MediaKind::Image);

        failed += m_hooks.importMedia(MediaKind::Audio, filesIn(audio, {QStringLiteral("*.mp3"), QStringLiteral("*.wav")}));
        runOnGuiThread([this] { m_hooks.tempArchiveChanged(MediaKind::Audio); });
        m_hooks.reloadArchive(MediaKind::Audio);

        const QList<QUrl> textFiles = filesIn(texts, {QStringLiteral("*.txt")});
        qDebug() << " FOUND TEXT " << textFiles;
        failed += m_hooks.importMedia(MediaKind::Text, textFiles);
        runOnGuiThread([this] { m_hooks.tempArchiveChanged(MediaKind::Text); });
        m_hooks.reloadArchive(MediaKind::Text);

        const QStringList failedSlides = m_hooks.importTimelineSlides();

        if (failed.isEmpty() && failedSlides.isEmpty()) {
            runOnGuiThread([this] {
                for (const QVariant& v : m_timeline->slides()) {
                    if (auto* slide = qobject_cast<Slide*>(v.value<QObject*>()))
                        slide->setArchiveResourceForAll(true);
                }
                setCurrentProjectIsExported(false);
            });
        } else {
            // The slides keep showing the media of the temporary archive, and the project stays
            // marked as exported, so that the import can be tried again.
            QStringList problems;
            if (!failed.isEmpty())
                problems.append(QStringLiteral("media files %1").arg(failed.join(QStringLiteral(", "))));
            if (!failedSlides.isEmpty())
                problems.append(QStringLiteral("slides %1").arg(failedSlides.join(QStringLiteral(", "))));
            reportFailure(QStringLiteral("Cannot import the project's %1 into the archive.")
                              .arg(problems.join(QStringLiteral(" and "))));
        }
        emit loading(false);
    });
}

void CurrentProject::startProjectTask(const std::function<void()>& task)
{
    // Finished tasks are dropped as new ones come.
    for (int i = m_projectTasks.size() - 1; i >= 0; --i) {
        if (m_projectTasks.at(i).isFinished())
            m_projectTasks.removeAt(i);
    }
    m_projectTasks.append(QtConcurrent::run(QThreadPool::globalInstance(), task));
}

void CurrentProject::waitForProjectTasks()
{
    // The event loop runs while this waits, so tasks may be started (and finished ones
    // dropped) meanwhile: take one task at a time instead of walking the list.
    while (!m_projectTasks.isEmpty()) {
        const QFuture<void> task = m_projectTasks.takeFirst();
        while (!task.isFinished()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(1);
        }
    }
}
