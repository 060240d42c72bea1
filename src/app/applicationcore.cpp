/*
 * Builds the program's parts, joins them and takes them down again in a fixed order. The parts
 * reach one another through this object, by signals and by lambdas handed over as hooks, and their
 * failures and busy states end in two common slots. Slow loading runs in a pool job that goes back
 * to the GUI thread for settings and properties, so that thread has to keep serving its event loop
 * while the job runs. The same holds at the end: the destructor serves events until the pool is
 * empty and deletes the models only then.
 */
#include "app/applicationcore.h"

#include "app/folders.h"
#include "app/slideviews.h"
#include "library/librarytags.h"
#include "library/mediaarchive.h"
#include "library/slidelibrary.h"
#include "logs/logmanager.h"
#include "model/archiveaudio.h"
#include "model/archiveimage.h"
#include "model/archivetext.h"
#include "model/multiselection.h"
#include "model/slide.h"
#include "model/templateslide.h"
#include "project/currentproject.h"
#include "project/projectflow.h"
#include "project/timeline.h"
#include "run/runcontrol.h"
#include "slides/slidecreator.h"
#include "slides/timelineimageprovider.h"
#include "ui/thumbnailrelay.h"
#include "util/handoff.h"
#include "util/logcategories.h"
#include "util/preferences.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QThreadPool>

// Set near the end of the constructor and reset by the destructor, so after a delete the next
// instance() call builds a new controller.
ApplicationCore* ApplicationCore::s_instance = nullptr;

// Outside any namespace: Q_INIT_RESOURCE declares the rcc function in the enclosing one.
static void initResources()
{
    // The resources live in a static library; referencing them keeps the linker from
    // dropping them.
    Q_INIT_RESOURCE(qml);
    Q_INIT_RESOURCE(buildinfo);
}

// The constructor stores the pointer itself, which is why the result of new is dropped here. The
// first call decides the object's thread, and that thread later serves the background job, so it
// has to be the GUI thread.
ApplicationCore* ApplicationCore::instance()
{
    if (!s_instance)
        new ApplicationCore(nullptr);
    return s_instance;
}

// Members are initialised in the order the header declares them, whatever the order here: the
// context, slide creator, image provider and selection must be declared before the parts that take
// their pointers. Child objects still alive at the end are deleted by ~QObject, after
// m_slideCreator has gone, so their destructors can't use it.
ApplicationCore::ApplicationCore(QObject* parent)
    : QObject(parent)
    , m_slideCreator(std::make_unique<SlideCreator>(&m_context))
    , m_imageProvider(std::make_shared<TimelineImageProvider>())
    , m_selection(new MultiSelection(this))
    , m_images(new MediaArchive(MediaKind::Image, &m_context, m_selection, this))
    , m_audio(new MediaArchive(MediaKind::Audio, &m_context, m_selection, this))
    , m_texts(new MediaArchive(MediaKind::Text, &m_context, m_selection, this))
    , m_library(new SlideLibrary(&m_context, m_slideCreator.get(), m_imageProvider.get(), m_selection, this))
    , m_tags(new LibraryTags(m_images, m_audio, m_texts, m_library, this))
    , m_timeline(new Timeline(&m_context, m_slideCreator.get(), m_imageProvider.get(), this))
{
    initResources();
    // The parts' types, declared only in the controller's header, known by name to whoever
    // reads its properties (QML among them).
    qRegisterMetaType<Preferences*>();
    qRegisterMetaType<MediaArchive*>();
    qRegisterMetaType<SlideLibrary*>();
    qRegisterMetaType<Timeline*>();
    qRegisterMetaType<RunControl*>();
    qRegisterMetaType<SlideViews*>();
    qRegisterMetaType<CurrentProject*>();
    qRegisterMetaType<ProjectFlow*>();
    qRegisterMetaType<LogManager*>();
    qRegisterMetaType<LibraryTags*>();
    qRegisterMetaType<MultiSelection*>();
    m_applicationPath = QCoreApplication::applicationDirPath();

    m_preferences = new Preferences(&m_context, this);
    connect(m_preferences, &Preferences::failed, this, &ApplicationCore::reportFailure);
    // The folders slide documents read are announced as the controller's.
    connect(m_preferences, &Preferences::imagesArchivePathChanged, this, &ApplicationCore::imagesArchivePathChanged);
    connect(m_preferences, &Preferences::audioArchivePathChanged, this, &ApplicationCore::audioArchivePathChanged);
    connect(m_preferences, &Preferences::textArchivePathChanged, this, &ApplicationCore::textArchivePathChanged);
    connect(m_preferences, &Preferences::tempImagesArchivePathChanged, this, &ApplicationCore::tempImagesArchivePathChanged);
    connect(m_preferences, &Preferences::tempAudioArchivePathChanged, this, &ApplicationCore::tempAudioArchivePathChanged);
    connect(m_preferences, &Preferences::tempTextArchivePathChanged, this, &ApplicationCore::tempTextArchivePathChanged);
    // Direct, so the message is passed on from whichever thread emits it, without waiting for the
    // event loop.
    connect(m_tags, &LibraryTags::failed, this, &ApplicationCore::reportFailure, Qt::DirectConnection);
    SessionContext::install(&m_context);
    for (MediaArchive* archive : {m_images, m_audio, m_texts}) {
        // A direct call changes the busy count before the emitting job goes on. Queued, the count
        // would lag behind the work until the event loop came round to it.
        connect(archive, &MediaArchive::loading, this, &ApplicationCore::setLoading, Qt::DirectConnection);
        connect(archive, &MediaArchive::failed, this, &ApplicationCore::reportFailure, Qt::DirectConnection);
    }

    m_logManager = LogManager::instance(this);
    connect(m_logManager, &LogManager::exportFailed, this, &ApplicationCore::operationFailed);

    m_run = new RunControl(m_preferences, this);
    m_run->setLogKeeper([this](const QString& project, const QDateTime& started, bool preview) {
        keepRunLog(project, started, preview);
    });
    connect(m_run, &RunControl::serialFailed, this, &ApplicationCore::operationFailed);
    connect(m_run, &RunControl::failed, this, &ApplicationCore::reportFailure);
    connect(m_run, &RunControl::runtomeSlidesChanged, this, &ApplicationCore::runtomeSlidesChanged);
    m_views = new SlideViews(m_slideCreator.get(), m_run, this);
    // Needs m_preferences and m_run, and creates m_project, which the lambdas and the destructor
    // use.
    wireTimelineAndProject();


    // This call has no matching setLoading(true). The clamp in setLoading() keeps the count from
    // going below zero, where it would swallow the background job's first rise.
    setLoading(false);

    qsrand(static_cast<uint>(QDateTime::currentSecsSinceEpoch()));

    // From here on instance() returns this object. Anything called earlier in the constructor must
    // not use instance(), as that would start a second controller.
    s_instance = this;

    m_preferences->updateScreens();

    setVersion(QStringLiteral(VORELIAN_VERSION));

    connect(m_library, &SlideLibrary::loading, this, &ApplicationCore::setLoading, Qt::DirectConnection);
    connect(m_library, &SlideLibrary::failed, this, &ApplicationCore::reportFailure, Qt::DirectConnection);
    // With this object as context the lambda runs in its thread, even if the signal comes from a
    // pool thread.
    connect(m_library, &SlideLibrary::timelineSlideEdited, this, [this] {
        m_timeline->refreshTimeline();
        m_project->markChanged();
    });
    m_library->setTimelineSlides([this] { return m_timeline->slides(); });

    // Started after the connections above, because the job uses the library, archives and run from
    // a pool thread at once and its signals would otherwise be lost.
    m_initTask = runInPool([this] { backgroundInitialisation(); });

    m_library->createWorkingSlide();
}

ApplicationCore::~ApplicationCore()
{
    // Background jobs call back into this thread through blocking signals: let them finish
    // with the event loop running before anything they use goes away.
    waitForInitialisation();
    // Waits in slices of 10 ms and serves events between them. One unbounded waitForDone() would
    // deadlock with a job that is itself waiting for a call into this thread.
    while (!QThreadPool::globalInstance()->waitForDone(10))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    clear();

    // Model objects go before the log manager their records unregister from.
    m_run->clearRuntimeSlides(false);
    m_library->deleteEntries();
    for (MediaArchive* archive : {m_images, m_audio, m_texts})
        archive->deleteAll();
    m_library->deleteWorkingSlide();
    // Deleted by hand to fix its place after the models; left to the end of the destructor, the
    // order would not be under control here.
    delete m_logManager;
    m_logManager = nullptr;

    if (s_instance == this)
        s_instance = nullptr;
}

// A QML engine owns and deletes the image providers added to it. Each call therefore makes a new
// relay around the shared provider, which stays alive for the library and timeline.
QQuickImageProvider* ApplicationCore::newThumbnailProvider() const
{
    return new ThumbnailRelay(m_imageProvider);
}

void ApplicationCore::stopRunAndWait()
{
    m_run->stopAndWait();
}

// Polls the job while serving events, so slots may run inside this call. With a timeout of 0 and a
// running job, the first pass usually finds 0 > 0 false, serves events and sleeps 1 ms; the second
// then returns false.
bool ApplicationCore::waitForInitialisation(int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!m_initTask.isFinished()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

// Callers capture locals by reference and read them on the next line, so this must not return
// before f has run.
void ApplicationCore::runOnGuiThread(const std::function<void()>& f)
{
    runOnThreadOf(this, f);
}

// May run in a pool thread through the direct connections, so it touches no member and only logs
// and emits.
void ApplicationCore::reportFailure(const QString& message)
{
    qWarning().noquote() << message;
    emit operationFailed(message);
}

// Runs in a pool thread. The setLoading() calls at its start and end are a pair: a return between
// them would leave the program busy for good.
void ApplicationCore::backgroundInitialisation()
{
    setLoading(true);

    // Settings and properties are touched on the GUI thread only, so that QML never reads a
    // member while this job writes it.
    runOnGuiThread([this] {
        m_preferences->load();
        // The project's starting TR, not a change of the user's.
        m_timeline->setCurrentProjectTRDuration(m_preferences->defaultDuration());
    });

    // The paths are copied out in one visit to the GUI thread, so the file work below never reads
    // the preferences from this thread.
    QStringList folders;
    QString archive, temp;
    runOnGuiThread([&] {
        const Preferences* p = m_preferences;
        archive = p->archivePath();
        temp = p->tempArchivePath();
        folders = QStringList{p->slideTemplatesPath(), p->slideTemplatesThumbnailsPath(), p->imagesArchivePath(),
                              p->audioArchivePath(), p->textArchivePath(), p->tempImagesArchivePath(),
                              p->tempAudioArchivePath(), p->tempTextArchivePath()};
    });
    if (!QDir(archive).exists())
        createFolderReported(archive);
    // The path comes from the settings and removeRecursively() deletes everything beneath it, so
    // the check against the archive and home folders must stay in front. A refused folder keeps
    // its contents and is created only if it is named and missing.
    if (isSafeToWipe(temp, archive, QDir::homePath())) {
        QDir(temp).removeRecursively();
        createFolderReported(temp);
    } else {
        qWarning().noquote() << QStringLiteral("Refusing to empty the temporary archive folder ") + temp;
        if (!temp.isEmpty() && !QDir(temp).exists())
            createFolderReported(temp);
    }
    // Comes after the wipe, which also removes any of these folders that lie inside the temporary
    // archive.
    for (const QString& folder : qAsConst(folders)) {
        if (!QDir(folder).exists())
            createFolderReported(folder);
    }

    m_library->loadTemplateSlides();
    for (MediaArchive* archive : {m_images, m_audio, m_texts})
        archive->load();

    runOnGuiThread([this] { m_run->loadUserDevices(); });

    setLoading(false);
}

// Counts overlapping jobs and signals only when the first begins or the last ends. For example,
// start-up goes from 0 to 1 and emits true, a load inside it goes to 2 and back to 1 silently, and
// the end reaches 0 and emits false.
void ApplicationCore::setLoading(bool loading)
{
    // Held during the emit too, so that changes from two threads are announced in the order they
    // happened. A directly connected slot runs with the lock held.
    const std::lock_guard locker(m_busyLock);
    m_busyCount = qMax(0, m_busyCount + (loading ? 1 : -1));
    qCDebug(logUi).nospace() << "SET LOADING " << loading << " COUNT " << m_busyCount;
    const bool busy = m_busyCount > 0;
    if (m_loading.exchange(busy) != busy)
        emit loadingChanged(busy);
}

MediaArchive* ApplicationCore::mediaArchive(MediaKind kind) const
{
    switch (kind) {
    case MediaKind::Image:
        return m_images;
    case MediaKind::Audio:
        return m_audio;
    // Leaves the switch for the return below, which gives the function a result on every path.
    case MediaKind::Text:
        break;
    }
    return m_texts;
}

void ApplicationCore::setVersion(QString value)
{
    if (m_version == value)
        return;
    m_version = value;
    emit versionChanged(m_version);
}

// ---- Timeline and project -------------------------------------------------------------------

void ApplicationCore::wireTimelineAndProject()
{
    m_timeline->setLibraryLookup([this](const QString& slideFile) -> std::optional<Timeline::LibraryEntry> {
        if (const TemplateSlide* entry = m_library->entryOfFile(slideFile))
            return Timeline::LibraryEntry{entry->name(), entry->thumbnailPath()};
        return std::nullopt;
    });
    connect(m_timeline, &Timeline::failed, this, &ApplicationCore::reportFailure, Qt::DirectConnection);

    CurrentProject::Hooks hooks;
    hooks.addToTempArchive = [this](MediaKind kind, const QString& path) {
        // The archive makes its items on its own thread; the project's reader waits for it.
        MediaArchive* archive = mediaArchive(kind);
        QObject* item = nullptr;
        runOnThreadOf(archive, [&] { item = archive->addTempItem(path); });
        // A null item stays null through the cast, so the caller has to expect a null result.
        return qobject_cast<GenericTaggableObject*>(item);
    };
    // Returns a set, so items of equal content count once.
    hooks.archiveMd5s = [this](MediaKind kind) {
        QSet<QString> md5s;
        for (QObject* o : mediaArchive(kind)->items()) {
            if (auto* item = qobject_cast<GenericTaggableObject*>(o))
                md5s.insert(item->md5());
        }
        return md5s;
    };
    hooks.importMedia = [this](MediaKind kind, const QList<QUrl>& urls) { return mediaArchive(kind)->importFiles(urls); };
    hooks.reloadArchive = [this](MediaKind kind) { mediaArchive(kind)->load(); };
    hooks.tempArchiveChanged = [this](MediaKind kind) { mediaArchive(kind)->announceTempItems(); };
    hooks.templateNames = [this] { return m_library->entryNames(); };
    hooks.importTimelineSlides = [this] { return m_library->importTimelineSlides(); };
    hooks.clearWorkingSlide = [this] { m_library->tempSlide()->clear(); };
    // m_project is read when the lambda is called, not now; it is assigned just below, so the
    // programme must not be asked for before that.
    m_run->setProgramme([this] {
        return RunControl::Programme{m_timeline->slides(), m_timeline->currentProjectTRDuration(),
                                     m_project->currentProjectFile()};
    });
    // The future is passed by address because the constructor starts the job only after this
    // function returns; a copy taken here would not follow it.
    m_project = new CurrentProject(&m_context, m_preferences, m_timeline, m_slideCreator.get(), m_imageProvider.get(),
                                   &m_initTask, std::move(hooks), this);
    // A project opens whatever its run will need; a serial port that is not there is said at
    // once rather than when the run starts.
    connect(m_project, &CurrentProject::currentProjectFileChanged, this, [this](const QString& file) {
        if (file.isEmpty())
            return;
        for (const QString& absent : m_run->absentSerialPorts())
            reportFailure(absent);
    });
    connect(m_project, &CurrentProject::loading, this, &ApplicationCore::setLoading, Qt::DirectConnection);
    connect(m_project, &CurrentProject::failed, this, &ApplicationCore::reportFailure, Qt::DirectConnection);
    connect(m_project, &CurrentProject::exported, this, &ApplicationCore::projectExported);
    // The context object brings the text to this object's thread, so m_busyText is written there
    // only, and a repeated text is not announced again.
    connect(m_project, &CurrentProject::progress, this, [this](const QString& text) {
        if (m_busyText == text)
            return;
        m_busyText = text;
        emit busyTextChanged(m_busyText);
    });

    // The flow is given no pointer to the project or the run: it asks and acts through these calls
    // and hears the outcome through the signals connected below.
    ProjectFlow::Hooks flow;
    flow.projectSaved = [this] { return m_project->projectSaved(); };
    flow.projectFile = [this] { return m_project->currentProjectFile(); };
    flow.save = [this](const QString& path) { m_project->saveProject(path); };
    flow.open = [this](const QString& path) { m_project->openProject(path); };
    flow.openDemo = [this] { m_project->openDemoProject(); };
    flow.newProject = [this] { m_project->newProject(); };
    flow.running = [this] { return m_run->running(); };
    flow.stopRun = [this] { m_run->stopAdministration(); };
    flow.finishOpen = [this](bool keep) { m_project->finishOpen(keep); };
    m_projectFlow = new ProjectFlow(std::move(flow), this);
    connect(m_project, &CurrentProject::saveFinished, m_projectFlow, &ProjectFlow::saveFinished);
    connect(m_project, &CurrentProject::openIncomplete, m_projectFlow, &ProjectFlow::openIncomplete);
    connect(m_run, &RunControl::runningChanged, m_projectFlow, &ProjectFlow::runningChanged);
}

// Ends activity before emptying anything: first the run, then the project's tasks, and only then
// the slides and media they may be using.
void ApplicationCore::clear()
{
    // The engine drives the run copies deleted below.
    stopRunAndWait();
    m_project->waitForProjectTasks();
    m_project->finishOpen(false);

    m_timeline->clear();
    m_run->clearRuntimeSlides(true);

    m_library->clearEntries();
    // An item held by a main and a temporary list belongs to the main list: deleting it there
    // takes it out of the temporary list, whose own items are deleted afterwards.
    for (MediaArchive* archive : {m_images, m_audio, m_texts})
        archive->clear();

    m_library->clearWorkingSlide();
    // Announced last, so whoever rereads the timeline finds it already empty.
    m_timeline->announceSlides();
}

QString ApplicationCore::formatDateString(QDateTime t, QString format)
{
    return t.toString(format);
}

void ApplicationCore::gotoAboutUrl(QUrl url)
{
    QDesktopServices::openUrl(url);
}

#include "moc_applicationcore.cpp"
