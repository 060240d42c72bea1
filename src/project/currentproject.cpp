/*
 * Opens, saves, exports and imports projects, and keeps the current file name, the saved flag and
 * the exported mark. A plain save writes on the calling thread; opening, exporting and importing
 * are pool tasks that return to the GUI thread for the timeline and the session folders. Opening
 * has two stages: readProjectFile collects everything in an OpenedProject while the current
 * project stays as it is, then commitOpen puts it in place. A file that could only be read in part
 * waits in m_pendingOpen until finishOpen brings the answer.
 */
#include "project/currentproject.h"

#include "util/preferences.h"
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
#include "slides/timelineimageprovider.h"
#include "util/filenames.h"
#include "util/handoff.h"
#include "util/sessioncontext.h"
#include "util/logcategories.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

namespace {

// Gives null when the variant holds no object or one that is not a Slide, so callers test the
// result.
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

// Replaces each slide's code by its deciphered text, in place. The budget is tested before a slide
// and charged after it, so the slide that crosses the limit is still kept whole. With slides of 16
// * 1024 * 1024 characters, four use up the budget and the fifth is left empty.
void decipherSlides(QList<ProjectXmlSlide>* slides)
{
    qint64 left = kMaxProjectSlideText;
    for (ProjectXmlSlide& entry : *slides) {
        entry.code = left > 0 ? QeluCryptoUtilities::instance()->simpleDeCryptString(entry.code, kSlideFileKey) : QString();
        left -= entry.code.size();
    }
}

// Looks at the folder itself, not at its subfolders, and matches the patterns without regard to
// case, as QDir does by default. A folder that does not exist gives an empty list.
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
                               SlideCreator* slideCreator, TimelineImageProvider* images, PoolTask* startUp,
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
    // Edits reach the saved flag through this connection, so code that changes the timeline need
    // not report to this class itself.
    connect(m_timeline, &Timeline::edited, this, &CurrentProject::markChanged);
}

// Runs f on the thread this object lives in. Callers pass lambdas that capture their locals by
// reference and use the results on the next line, so f must have finished when this returns.
void CurrentProject::runOnGuiThread(const std::function<void()>& f)
{
    runOnThreadOf(this, f);
}

// Also called from pool tasks: receivers living on another thread get the signal queued under Qt's
// automatic connection type.
void CurrentProject::reportFailure(const QString& message)
{
    emit failed(message);
}

void CurrentProject::markChanged()
{
    // Raised for every edit, even when the saved flag does not change; startExport compares it to
    // notice edits made during the writing.
    ++m_changes;
    // A project without a file that is again empty at the default TR has nothing to lose.
    setProjectSaved(m_currentProjectFile.isEmpty() && m_timeline->slides().isEmpty()
                    && m_timeline->currentProjectTRDuration() == m_preferences->defaultDuration());
}

void CurrentProject::newProject()
{
    // The editor lets go of its copy before the empty timeline is announced.
    m_timeline->deleteSlides();
    m_hooks.clearWorkingSlide();
    m_timeline->announceSlides();
    // Cleared before the TR duration is reset: if that reset is signalled as an edit, markChanged
    // finds no file, no slides and the default duration, and leaves the project saved.
    setCurrentProjectFile(QString());
    setProjectSaved(true);
    m_timeline->setCurrentProjectTRDuration(m_preferences->defaultDuration());
    setCurrentProjectIsExported(false);
}

bool CurrentProject::saveProject(const QString& name)
{
    // An empty name means the current file. When that is an exported project, say "a.ekpx", the
    // suffix test below sends the save through the export again.
    const QString projectPath = name.isEmpty() ? m_currentProjectFile : name;
    if (QFileInfo(projectPath).suffix() == QLatin1String("ekpx")) {
        qCDebug(logProject) << "File Exported";
        // True only means that the export was started; its outcome comes later through
        // saveFinished.
        startExport(projectPath, true);
        return true;
    }
    // Every failure in this method also emits saveFinished(false), so whoever waits for the end of
    // a save gets an answer.
    if (projectPath.isEmpty()) {
        reportFailure(QStringLiteral("Cannot save the project: no file name given"));
        setProjectSaved(false);
        emit saveFinished(false);
        return false;
    }
    const QString filePath = ProjectFileWriter::filePath(projectPath, QStringLiteral("kpx"));
    const ProjectSnapshot snapshot =
        projectSnapshot(m_timeline->slides(), projectPath, m_timeline->currentProjectTRDuration(),
                        m_context->folders().imagesArchive);
    QString error;
    // The false marks a plain save, where startExport passes true. This write runs on the calling
    // thread, so no edit can come between the snapshot and the saved flag.
    const bool written =
        ProjectFileWriter::write(filePath, snapshot, false, projectThumbnails(m_images), &error);
    // The current file name is left alone on failure, so a later save without a name goes to the
    // former file.
    if (!written) {
        reportFailure(QStringLiteral("Cannot save the project to %1: %2").arg(filePath, error));
        setProjectSaved(false);
        emit saveFinished(false);
        return false;
    }
    setProjectSaved(true);
    // The file as written, never the dialog's "file:///" address: the window title shows it.
    setCurrentProjectFile(filePath);
    emit saveFinished(true);
    return true;
}

// Returns at once. The outcome arrives through loading, failed and openIncomplete; the path is
// captured by value because the task outlives this call.
void CurrentProject::openProject(const QString& path)
{
    qCDebug(logProject).noquote() << QStringLiteral("Open project ") + path;
    startProjectTask([this, path] { readProjectFile(path, true); });
}

void CurrentProject::openDemoProject()
{
    qCDebug(logProject).noquote() << QStringLiteral("Open project ") + QString::fromLatin1(demoProjectPath);
    // Opened as not named, so the demo never becomes the current file and a save without a name
    // cannot overwrite it.
    startProjectTask([this] { readProjectFile(QString::fromLatin1(demoProjectPath), false); });
}

// Everything read from a project file before it replaces the current project. Dropping it undoes
// the reading, as its deleter removes the slides and its staging folders go with it.
struct CurrentProject::OpenedProject
{
    // A medium of the file, unpacked beside its temporary archive folder until the project is
    // taken.
    struct Medium
    {
        // Index into the three-element arrays: 0 for images, 1 for audio, 2 for texts.
        int kind = 0;
        // Full path of the unpacked file; commitOpen moves it from here to name in the temporary
        // archive folder.
        QString staged;
        QString name;
        QString originalFileName;
        QString md5;
    };

    // Where the slides were made, and are deleted.
    QObject* owner = nullptr;
    QString localPath;
    // Whether the file becomes the current project file once it has been read completely.
    bool named = false;
    bool projectExported = false;
    // Set when at least one slide's file name is not among the known template names.
    bool templatesMissing = false;
    bool hasTrTime = false;
    int trTime = 0;
    // The duration as the file spells it, used only in the warning about an unusable value.
    QString trTimeText;
    // Owned until the project is taken.
    QList<Slide*> slides;
    // Name and image bytes; they reach the image provider only in commitOpen, so an abandoned open
    // leaves no thumbnails there.
    QList<QPair<QString, QByteArray>> thumbnails;
    QList<Medium> media;
    // One per kind of media, made when the first medium of the kind comes; removed with all it
    // holds when the project is not taken.
    std::unique_ptr<QTemporaryDir> staging[3];
};

// The slides are deleted on their owner's thread, whichever thread drops the project. After
// commitOpen the list is empty, and only the record and its staging folders go.
void CurrentProject::OpenedProjectDeleter::operator()(OpenedProject* opened) const
{
    runOnThreadOf(opened->owner, [opened] { qDeleteAll(opened->slides); });
    delete opened;
}

// Runs in a pool task. It reads the records, unpacks media into staging folders, builds the slides
// on the GUI thread and then commits, asks or fails. Each way out emits loading(false) to match
// the loading(true) near the top.
void CurrentProject::readProjectFile(const QString& path, bool named)
{
    // A project opened at start (command line, demo) must not race the start-up, which sets
    // the temporary folders, empties them and loads the archives it compares against.
    m_startUp->wait(false);
    emit loading(true);

    // This order sets the meaning of the index 0, 1, 2 in every array of this method, and
    // commitOpen repeats it.
    const MediaKind kinds[3] = {MediaKind::Image, MediaKind::Audio, MediaKind::Text};
    QString tempFolders[3];
    QSet<QString> knownMd5s[3];
    QSet<QString> templateNames;
    // Copied in one visit to the GUI thread, so that the record loop below needs none of the
    // session's live data.
    runOnGuiThread([&] {
        const SessionFolders folders = m_context->folders();
        tempFolders[0] = folders.tempImagesArchive;
        tempFolders[1] = folders.tempAudioArchive;
        tempFolders[2] = folders.tempTextArchive;
        for (int kind = 0; kind < 3; ++kind)
            knownMd5s[kind] = m_hooks.archiveMd5s(kinds[kind]);
        templateNames = m_hooks.templateNames();
    });

    OpenedProjectPtr opened(new OpenedProject);
    opened->owner = this;
    // The partly read project is dropped before the cover goes, so its slides and staged files are
    // already gone when loading(false) arrives.
    const auto fail = [&](const QString& message) {
        reportFailure(message);
        opened.reset();
        emit loading(false);
    };
    const QString localPath = localPathOf(path);
    opened->localPath = localPath;
    opened->named = named;

    QFile file(localPath);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("Cannot open the project %1: %2").arg(localPath, file.errorString()));
    // Peeking leaves the position at the start, so the record reader still sees this line. Nine
    // bytes cover the longer word, "exported", which has eight letters.
    const QByteArray kindLine = file.peek(9);
    if (!kindLine.startsWith("saved") && !kindLine.startsWith("exported"))
        return fail(QStringLiteral("Cannot open %1: it is not a Vorelian project.").arg(localPath));

    QByteArray xml;
    bool hasProjectRecord = false;
    bool exportedHeader = false;
    bool allMediaKnown = true;
    int mediaNotUnpacked = 0;
    ProjectRecordReader reader(&file);
    ProjectRecord record;
    // The loop ends at the end of the file as well as at a damaged record; reader.stopped() tells
    // the two apart further down.
    while (reader.next(&record)) {
        switch (record.kind) {
        case ProjectRecord::Saved:
        case ProjectRecord::Exported:
            exportedHeader = record.kind == ProjectRecord::Exported;
            break;
        case ProjectRecord::Project:
            // If the file holds several descriptions, the last one counts.
            xml = record.payload;
            hasProjectRecord = true;
            break;
        case ProjectRecord::Thumbnail:
            opened->thumbnails.append({record.name, record.payload});
            break;
        case ProjectRecord::Image:
        case ProjectRecord::Audio:
        case ProjectRecord::Text: {
            const int kind = record.kind == ProjectRecord::Image ? 0 : record.kind == ProjectRecord::Audio ? 1 : 2;
            // Compared by checksum, not by name, and before the name is examined, so a medium
            // refused below still counts as unknown.
            if (!knownMd5s[kind].contains(record.md5))
                allMediaKnown = false;
            // The name comes from another installation: it may only name a file inside the
            // temporary folder.
            if (!isPlainFileName(record.name)) {
                qCDebug(logProject).noquote() << QStringLiteral("Refusing the media file name \"%1\" of the project").arg(record.name);
                // A medium that cannot be unpacked does not end the open: it is counted, the
                // reading goes on and the count appears in the final message.
                ++mediaNotUnpacked;
                break;
            }
            // Lies inside the temporary archive folder, so commitOpen only has to rename files
            // within it. QTemporaryDir replaces the XXXXXX with random letters to get a folder of
            // its own.
            std::unique_ptr<QTemporaryDir>& staging = opened->staging[kind];
            if (!staging)
                staging = std::make_unique<QTemporaryDir>(tempFolders[kind] + QStringLiteral("/.opening-XXXXXX"));
            const QString staged = staging->filePath(record.name);
            // An invalid folder is noticed here, before anything is written to it.
            if (!staging->isValid() || !writeWholeFile(staged, record.payload)) {
                ++mediaNotUnpacked;
                break;
            }
            opened->media.append({kind, staged, record.name, record.originalFileName, record.md5});
            break;
        }
        }
    }
    file.close();
    if (!hasProjectRecord)
        return fail(QStringLiteral("Cannot open %1: it holds no project description.").arg(localPath));

    // An exported file whose media are all in the archives already opens as an ordinary project; a
    // single unknown checksum keeps it marked as exported.
    opened->projectExported = exportedHeader && !allMediaKnown;
    // The XML is parsed and the slide code deciphered here; only what creates model objects
    // runs on the GUI thread, a few slides per turn of its event loop, so that the window
    // stays responsive (under the busy cover) while a large project opens.
    ProjectXmlContent content = ProjectXml::read(ProjectRecordReader::decodeText(xml));
    decipherSlides(&content.slides);
    opened->hasTrTime = content.hasTrTime;
    opened->trTime = content.trTime;
    opened->trTimeText = content.trTimeText;
    ProjectSlidesRead read;
    // The lambda advances next through its reference capture, which is why the loop has no step of
    // its own.
    for (int next = 0; next < content.slides.size();) {
        runOnGuiThread([&] {
            QElapsedTimer turn;
            turn.start();
            const int end = qMin(content.slides.size(), next + kSlidesPerTurn);
            // Builds at least one slide per turn, so the loop ends even if each slide takes longer
            // than the time limit. With 20 quick slides the turns end at 8, 16 and 20; if the
            // first slide alone takes 50 ms, the turn ends after it.
            do {
                if (Slide* slide = buildProjectSlide(content.slides.at(next), opened->projectExported, templateNames, &read))
                    opened->slides.append(slide);
                ++next;
            } while (next < end && turn.elapsed() < kTurnMilliseconds);
            emit progress(QStringLiteral("Reading slide %1 of %2").arg(next).arg(content.slides.size()));
        });
    }
    // An empty text ends the progress display.
    runOnGuiThread([this] { emit progress(QString()); });
    if (!content.error.isEmpty())
        qCDebug(logProject).noquote() << QStringLiteral("ERROR PARSING XML ") + content.error;
    opened->templatesMissing = !read.allTemplatesFound;

    // All problems are collected before deciding, so that the user gets one message with the whole
    // extent of the damage.
    QStringList problems;
    if (read.refused > 0)
        problems.append(QStringLiteral("%1 of its %2 slides could not be read").arg(read.refused).arg(content.slides.size()));
    if (mediaNotUnpacked > 0)
        problems.append(QStringLiteral("%1 of its media files could not be unpacked").arg(mediaNotUnpacked));
    if (!content.error.isEmpty())
        problems.append(QStringLiteral("its description is damaged (%1)").arg(content.error));
    if (reader.stopped())
        problems.append(QStringLiteral("the file is cut short or damaged (%1)").arg(reader.reason()));

    // The staging folders are removed before loading(false), when their files have already been
    // moved by commitOpen.
    if (problems.isEmpty()) {
        runOnGuiThread([&] { commitOpen(opened.get(), true); });
        opened.reset();
        emit loading(false);
        return;
    }
    // Without a single slide there is nothing worth keeping, so the open fails instead of asking.
    if (opened->slides.isEmpty())
        return fail(QStringLiteral("Cannot open the project %1: %2.").arg(localPath, problems.join(QStringLiteral("; "))));
    const QString message = QStringLiteral("The project %1 could only be read in part: %2.\n\n"
                                           "Keep what could be read, as a new project without a file?")
                                .arg(localPath, problems.join(QStringLiteral("; ")));
    // Handed over on the GUI thread, where finishOpen picks it up. A project still waiting from an
    // earlier open is dropped by the assignment.
    runOnGuiThread([&] { m_pendingOpen = std::move(opened); });
    // Asked before the cover goes: whoever waits for the open to end finds the question there.
    emit openIncomplete(message);
    emit loading(false);
}

// Moving the project out empties m_pendingOpen, so a second call does nothing. When keep is false,
// the local pointer deletes the slides and the staged media at the end of this method.
void CurrentProject::finishOpen(bool keep)
{
    OpenedProjectPtr opened = std::move(m_pendingOpen);
    if (opened && keep)
        commitOpen(opened.get(), false);
}

// Replaces the current project with the opened one and must run on the GUI thread. The media and
// thumbnails are put in place before the slides that may show them are announced. With complete
// false the result is an unsaved project without a file.
void CurrentProject::commitOpen(OpenedProject* opened, bool complete)
{
    const MediaKind kinds[3] = {MediaKind::Image, MediaKind::Audio, MediaKind::Text};
    const SessionFolders folders = m_context->folders();
    const QString tempFolders[3] = {folders.tempImagesArchive, folders.tempAudioArchive, folders.tempTextArchive};
    for (const OpenedProject::Medium& medium : qAsConst(opened->media)) {
        const QString target = tempFolders[medium.kind] + QLatin1Char('/') + medium.name;
        // QFile::rename does not overwrite, so a file of the same name from an earlier project has
        // to go first.
        QFile::remove(target);
        // A medium that cannot be moved is logged and skipped; the rest of the project still
        // opens.
        if (!QFile::rename(medium.staged, target)) {
            qWarning().noquote() << QStringLiteral("Cannot move the project's medium %1 into %2").arg(medium.name, target);
            continue;
        }
        if (GenericTaggableObject* item = m_hooks.addToTempArchive(kinds[medium.kind], target)) {
            item->setName(medium.name);
            item->setMd5(medium.md5);
            item->setOriginalFileName(medium.originalFileName);
        }
    }
    for (const auto& thumbnail : qAsConst(opened->thumbnails))
        m_images->insertBytes(thumbnail.first, thumbnail.second);

    m_timeline->deleteSlides();
    // Reset first because applyProjectTrTime leaves the duration alone when the file gives none;
    // otherwise the previous project's value would stay.
    m_timeline->setCurrentProjectTRDuration(m_preferences->defaultDuration());
    applyProjectTrTime(opened->hasTrTime, opened->trTime, opened->trTimeText);
    for (Slide* slide : qAsConst(opened->slides))
        m_timeline->appendSlide(slide);
    // The timeline has the slides now; left in this list, they would be deleted again with the
    // opened project.
    opened->slides.clear();
    m_timeline->announceSlides();

    // Either reason is enough: a slide without a known template, or an exported file with unknown
    // media. Missing media are reported only when neither holds.
    setCurrentProjectIsExported(opened->templatesMissing || opened->projectExported);
    if (!m_currentProjectIsExported) {
        for (const QVariant& v : m_timeline->slides()) {
            if (Slide* slide = slideOf(v))
                m_timeline->reportMissingMedia(slide);
        }
    }
    // What was kept of a damaged file is not that file: a save must ask where it goes.
    setCurrentProjectFile(complete && opened->named ? opened->localPath : QString());
    // Set after the timeline calls, since edits signalled by them pass through markChanged and
    // could clear the flag.
    setProjectSaved(complete);
    for (MediaKind kind : kinds)
        m_hooks.tempArchiveChanged(kind);
}

// Three outcomes: without a duration nothing changes, a positive one is used, and anything else is
// logged with its original text and replaced by the default. For example, 2000 is set as it is,
// while 0 leads to the default.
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

// Turns one entry into a slide that then belongs to the caller, or returns null and counts it in
// read->refused. The same read is passed for every slide of a project, so its values add up.
Slide* CurrentProject::buildProjectSlide(const ProjectXmlSlide& entry, bool projectExported,
                                         const QSet<QString>& templateNames, ProjectSlidesRead* read)
{
    // The code is empty when deciphering gave nothing or the text budget of decipherSlides was
    // used up.
    if (entry.code.isEmpty()) {
        qCDebug(logProject).noquote() << QStringLiteral("ERROR READING SLIDE ") + entry.fileName;
        ++read->refused;
        return nullptr;
    }
    Slide* slide = m_slideCreator->slideFromDocument(entry.code, projectExported);
    if (!slide) {
        qCDebug(logProject).noquote() << QStringLiteral("Slide %1 of the project refused").arg(entry.name);
        ++read->refused;
        return nullptr;
    }
    slide->setName(entry.name);
    slide->setOriginalFileName(entry.fileName);
    // Only ever lowered here, so one unknown template is remembered whatever slides follow.
    if (!templateNames.contains(entry.fileName))
        read->allTemplatesFound = false;
    return slide;
}

// Appends the slides to the timeline without clearing it first. Refused slides are left out with
// only a log line. Returns true when a template is missing, not as a sign of success.
bool CurrentProject::readProjectFromXml(const QString& projectXml, bool projectExported, bool crypted)
{
    ProjectXmlContent content = ProjectXml::read(projectXml);
    applyProjectTrTime(content.hasTrTime, content.trTime, content.trTimeText);
    const QSet<QString> templateNames = m_hooks.templateNames();
    ProjectSlidesRead read;
    // Without crypted the code is used as it stands in the XML, and the text budget does not
    // apply.
    if (crypted)
        decipherSlides(&content.slides);
    for (const ProjectXmlSlide& entry : content.slides) {
        if (Slide* slide = buildProjectSlide(entry, projectExported, templateNames, &read))
            m_timeline->appendSlide(slide);
    }
    m_timeline->announceSlides();
    if (!content.error.isEmpty())
        qCDebug(logProject).noquote() << QStringLiteral("ERROR PARSING XML ") + content.error;
    return !read.allTemplatesFound;
}

// Like the two setters below, signals only a real change, so setting the same value again is
// silent.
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

// Leaves the saved flag alone, and success is announced by exported instead of saveFinished.
void CurrentProject::exportProject(const QString& name)
{
    startExport(name, false);
}

// Writes an "ekpx" file in a pool task, for an export or, with asSave, for a save to such a file.
// The two differ only in what they report at the end.
void CurrentProject::startExport(const QString& name, bool asSave)
{
    const QString filePath = ProjectFileWriter::filePath(name, QStringLiteral("ekpx"));
    // Taken here, on the GUI thread, so that the task never reads the live slides.
    const SessionFolders folders = m_context->folders();
    ProjectSnapshot snapshot =
        projectSnapshot(m_timeline->slides(), name, m_timeline->currentProjectTRDuration(), folders.imagesArchive);
    // A plain save leaves this unset. The temporary folders are listed too, because an opened
    // project's media stay there until they are imported.
    snapshot.mediaFolders = QStringList{folders.imagesArchive, folders.audioArchive, folders.textArchive,
                                        folders.tempImagesArchive, folders.tempAudioArchive, folders.tempTextArchive};
    const auto thumbnails = projectThumbnails(m_images);
    // The state of the edit counter that belongs to this snapshot.
    const quint64 changes = m_changes;
    // Captured by value throughout, since this method has returned by the time the task uses them.
    startProjectTask([this, filePath, snapshot, thumbnails, asSave, changes] {
        emit loading(true);
        QString error;
        const bool written = ProjectFileWriter::write(filePath, snapshot, true, thumbnails, &error);
        if (!written)
            reportFailure(QStringLiteral("Cannot export the project to %1: %2").arg(filePath, error));
        // Back on the GUI thread, so that the counter is compared and the project's state set
        // where edits are counted.
        runOnGuiThread([&] {
            if (written)
                setCurrentProjectFile(filePath);
            // A failed plain export sends no signal of its own here; reportFailure has already
            // told of it.
            if (!asSave) {
                if (written)
                    emit exported(filePath);
                return;
            }
            // Saved is what the file holds: a change made while it was written is not in it.
            if (written && changes == m_changes)
                setProjectSaved(true);
            // Tells whether the file was written, not whether the project counts as saved. If the
            // counter was 5 at the start and an edit made it 6, this sends true while the project
            // stays unsaved.
            emit saveFinished(written);
        });
        emit loading(false);
    });
}

// Brings the media of the temporary folders and then the timeline's slides into the archive. A
// failure does not stop the later steps; the names are collected and reported together.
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

        // Each kind goes through the same three steps: import the files, announce the temporary
        // archive on the GUI thread, reload the archive from the task.
        QStringList failed = m_hooks.importMedia(MediaKind::Image, filesIn(images, {QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"),
                                                                          QStringLiteral("*.png"), QStringLiteral("*.bmp")}));
        runOnGuiThread([this] { m_hooks.tempArchiveChanged(MediaKind::Image); });
        m_hooks.reloadArchive(MediaKind::Image);

        failed += m_hooks.importMedia(MediaKind::Audio, filesIn(audio, {QStringLiteral("*.mp3"), QStringLiteral("*.wav")}));
        runOnGuiThread([this] { m_hooks.tempArchiveChanged(MediaKind::Audio); });
        m_hooks.reloadArchive(MediaKind::Audio);

        const QList<QUrl> textFiles = filesIn(texts, {QStringLiteral("*.txt")});
        qCDebug(logProject) << " FOUND TEXT " << textFiles;
        failed += m_hooks.importMedia(MediaKind::Text, textFiles);
        runOnGuiThread([this] { m_hooks.tempArchiveChanged(MediaKind::Text); });
        m_hooks.reloadArchive(MediaKind::Text);

        const QStringList failedSlides = m_hooks.importTimelineSlides();

        if (failed.isEmpty() && failedSlides.isEmpty()) {
            // Only when nothing failed are the slides switched to the archive's media and the
            // exported mark removed.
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

// Runs the task in the pool and keeps its handle for waitForProjectTasks. It does not wait for
// earlier tasks, and the list has no lock, so both methods belong on the same thread.
void CurrentProject::startProjectTask(const std::function<void()>& task)
{
    // Finished tasks are dropped as new ones come.
    for (int i = m_projectTasks.size() - 1; i >= 0; --i) {
        // Walking backwards keeps the remaining indices valid after a removal.
        if (m_projectTasks.at(i).isFinished())
            m_projectTasks.removeAt(i);
    }
    m_projectTasks.append(runInPool(task));
}

void CurrentProject::waitForProjectTasks()
{
    // The event loop runs while this waits, so tasks may be started (and finished ones
    // dropped) meanwhile: take one task at a time instead of walking the list.
    while (!m_projectTasks.isEmpty()) {
        // The tasks call runOnGuiThread, so a wait on the GUI thread that kept its event loop from
        // running would leave both sides waiting for each other.
        m_projectTasks.takeFirst().wait(true);
    }
}
