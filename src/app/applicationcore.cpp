#include "app/applicationcore.h"

#include "app/folders.h"
#include "app/preferences.h"
#include "logs/logmanager.h"
#include "model/archiveaudio.h"
#include "model/archiveimage.h"
#include "model/archivetext.h"
#include "model/slide.h"
#include "model/templateslide.h"
#include "project/currentproject.h"
#include "project/timeline.h"
#include "run/runcontrol.h"
#include "run/runtimeengine.h"
#include "slides/slidecreator.h"
#include "ui/multiselection.h"
#include "ui/thumbnailrelay.h"
#include "ui/timelineimageprovider.h"
#include "util/guithread.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMutexLocker>
#include <QtConcurrent>

ApplicationCore* ApplicationCore::s_instance = nullptr;

// Outside any namespace: Q_INIT_RESOURCE declares the rcc function in the enclosing one.
static void initResources()
{
    // The resources live in a static library; referencing them keeps the linker from
    // dropping them.
    Q_INIT_RESOURCE(qml);
    Q_INIT_RESOURCE(buildinfo);
}

ApplicationCore* ApplicationCore::instance()
{
    if (!s_instance)
        new ApplicationCore(nullptr);
    return s_instance;
}

ApplicationCore::ApplicationCore(QObject* parent)
    : QObject(parent)
    , m_slideCreator(std::make_unique<SlideCreator>(&m_context))
    , m_imageProvider(std::make_shared<TimelineImageProvider>())
    , m_timeline(new Timeline(&m_context, m_slideCreator.get(), m_imageProvider.get(), this))
    , m_editingSlides(m_timeline->slides())
{
    initResources();
    m_applicationPath = QCoreApplication::applicationDirPath();

    m_preferences = new Preferences(&m_context, this);
    // The parts' notifiers are the facade's.
    connect(m_preferences, &Preferences::lastUsedPathChanged, this, &ApplicationCore::lastUsedPathChanged);
    connect(m_preferences, &Preferences::mainScreenGeometryChanged, this, &ApplicationCore::mainScreenGeometryChanged);
    connect(m_preferences, &Preferences::secondScreenGeoemtryChanged, this, &ApplicationCore::secondScreenGeoemtryChanged);
    connect(m_preferences, &Preferences::screenCountChanged, this, &ApplicationCore::screenCountChanged);
    connect(m_preferences, &Preferences::expandSecondScreenChanged, this, &ApplicationCore::expandSecondScreenChanged);
    connect(m_preferences, &Preferences::editingDefaultSizeChanged, this, &ApplicationCore::editingDefaultSizeChanged);
    connect(m_preferences, &Preferences::windowBgColorChanged, this, &ApplicationCore::windowBgColorChanged);
    connect(m_preferences, &Preferences::defaultSlideBgColorChanged, this, &ApplicationCore::defaultSlideBgColorChanged);
    connect(m_preferences, &Preferences::defaultSlideColorFromChanged, this, &ApplicationCore::defaultSlideColorFromChanged);
    connect(m_preferences, &Preferences::defaultSlideColorToChanged, this, &ApplicationCore::defaultSlideColorToChanged);
    connect(m_preferences, &Preferences::defaultBgImageChanged, this, &ApplicationCore::defaultBgImageChanged);
    connect(m_preferences, &Preferences::defaultBgFillModeChanged, this, &ApplicationCore::defaultBgFillModeChanged);
    connect(m_preferences, &Preferences::defaultBgTypeChanged, this, &ApplicationCore::defaultBgTypeChanged);
    connect(m_preferences, &Preferences::defaultDurationChanged, this, &ApplicationCore::defaultDurationChanged);
    connect(m_preferences, &Preferences::waitKeyChanged, this, &ApplicationCore::waitKeyChanged);
    connect(m_preferences, &Preferences::dummyScanCountChanged, this, &ApplicationCore::dummyScanCountChanged);
    connect(m_preferences, &Preferences::emulateScannerPulsesChanged, this, &ApplicationCore::emulateScannerPulsesChanged);
    connect(m_preferences, &Preferences::keepSlidesInStepChanged, this, &ApplicationCore::keepSlidesInStepChanged);
    connect(m_preferences, &Preferences::archivePathChanged, this, &ApplicationCore::archivePathChanged);
    connect(m_preferences, &Preferences::tempArchivePathChanged, this, &ApplicationCore::tempArchivePathChanged);
    connect(m_preferences, &Preferences::imagesArchivePathChanged, this, &ApplicationCore::imagesArchivePathChanged);
    connect(m_preferences, &Preferences::audioArchivePathChanged, this, &ApplicationCore::audioArchivePathChanged);
    connect(m_preferences, &Preferences::textArchivePathChanged, this, &ApplicationCore::textArchivePathChanged);
    connect(m_preferences, &Preferences::tempImagesArchivePathChanged, this, &ApplicationCore::tempImagesArchivePathChanged);
    connect(m_preferences, &Preferences::tempAudioArchivePathChanged, this, &ApplicationCore::tempAudioArchivePathChanged);
    connect(m_preferences, &Preferences::tempTextArchivePathChanged, this, &ApplicationCore::tempTextArchivePathChanged);
    connect(m_preferences, &Preferences::slideTemplatesPathChanged, this, &ApplicationCore::slideTemplatesPathChanged);
    connect(m_preferences, &Preferences::slideTemplatesThumbnailsPathChanged, this, &ApplicationCore::slideTemplatesThumbnailsPathChanged);
    m_selection = new MultiSelection(this);
    connect(m_selection, &MultiSelection::itemsChanged, this, &ApplicationCore::modelMultuSelectChanged);
    SessionContext::install(&m_context);

    m_logManager = LogManager::instance(this);
    connect(m_logManager, &LogManager::exportFailed, this, &ApplicationCore::operationFailed);

    m_run = new RunControl(m_preferences, this);
    connect(m_run, &RunControl::runningChanged, this, &ApplicationCore::runningChanged);
    connect(m_run, &RunControl::previewChanged, this, &ApplicationCore::previewChanged);
    connect(m_run, &RunControl::engineWaitingChanged, this, &ApplicationCore::engineWaitingChanged);
    connect(m_run, &RunControl::dummyCountDownChanged, this, &ApplicationCore::dummyCountDownChanged);
    connect(m_run, &RunControl::currentRuntimeMsecChanged, this, &ApplicationCore::currentRuntimeMsecChanged);
    connect(m_run, &RunControl::runtomeSlidesChanged, this, &ApplicationCore::runtomeSlidesChanged);
    connect(m_run, &RunControl::addedSlide, this, &ApplicationCore::addedSlide);
    connect(m_run, &RunControl::startPrefetch, this, &ApplicationCore::startPrefetch);
    connect(m_run, &RunControl::userDevicesChanged, this, &ApplicationCore::userDevicesChanged);
    connect(m_run, &RunControl::currentUserDeviceChanged, this, &ApplicationCore::currentUserDeviceChanged);
    wireTimelineAndProject();

    connect(this, &ApplicationCore::signalAddTemplateSlide, this, &ApplicationCore::addTemplateSlide, Qt::BlockingQueuedConnection);
    connect(this, &ApplicationCore::signalAddImageToArchive, this, &ApplicationCore::addImageToArchive, Qt::BlockingQueuedConnection);
    connect(this, &ApplicationCore::signalAddAudioToArchive, this, &ApplicationCore::addAudioToArchive, Qt::BlockingQueuedConnection);
    connect(this, &ApplicationCore::signalAddTextToArchive, this, &ApplicationCore::addTextToArchive, Qt::BlockingQueuedConnection);
    connect(this, &ApplicationCore::signalAddImageToTempArchive, this, &ApplicationCore::addImageToTempArchive, Qt::BlockingQueuedConnection);
    connect(this, &ApplicationCore::signalAddAudioToTempArchive, this, &ApplicationCore::addAudioToTempArchive, Qt::BlockingQueuedConnection);
    connect(this, &ApplicationCore::signalAddTextToTempArchive, this, &ApplicationCore::addTextToTempArchive, Qt::BlockingQueuedConnection);
    connect(this, &ApplicationCore::signalDeleteAllArray, this, &ApplicationCore::deleteAllArray, Qt::BlockingQueuedConnection);
    connect(this, &ApplicationCore::signalDeleteAllArrayVariant, this, &ApplicationCore::deleteAllSlideList, Qt::BlockingQueuedConnection);
    connect(this, &ApplicationCore::signalReadProjectFromXml, this, &ApplicationCore::readProjectFromXml, Qt::BlockingQueuedConnection);

    setRunning(false);
    setLoading(false);

    qsrand(static_cast<uint>(QDateTime::currentSecsSinceEpoch()));

    s_instance = this;

    m_preferences->updateScreens();

    setVersion(QStringLiteral(VORELIAN_VERSION));

    m_initFuture = QtConcurrent::run(QThreadPool::globalInstance(), [this] { backgroundInitialisation(); });

    m_tempSlide = new Slide(this);
}

ApplicationCore::~ApplicationCore()
{
    // Background jobs call back into this thread through blocking signals: let them finish
    // with the event loop running before anything they use goes away.
    waitForInitialisation();
    while (!QThreadPool::globalInstance()->waitForDone(10))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    clear();

    // Model objects go before the log manager their records unregister from.
    m_run->clearRuntimeSlides(false);
    deleteAllArray(&m_templateSlides);
    deleteAllArray(&m_archiveImages);
    deleteAllArray(&m_archiveAudio);
    deleteAllArray(&m_archiveText);
    for (QList<QObject*>* temp : {&m_tempArchiveImages, &m_tempArchiveAudio, &m_tempArchiveText}) {
        // A temporary list may share items with a main list that were deleted just above.
        temp->clear();
    }
    delete m_tempSlide;
    m_tempSlide = nullptr;
    delete m_logManager;
    m_logManager = nullptr;

    if (s_instance == this)
        s_instance = nullptr;
}

QQuickImageProvider* ApplicationCore::newThumbnailProvider() const
{
    return new ThumbnailRelay(m_imageProvider);
}

void ApplicationCore::stopRunAndWait()
{
    m_run->stopAndWait();
}

bool ApplicationCore::waitForInitialisation(int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!m_initFuture.isFinished()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

void ApplicationCore::runOnGuiThread(const std::function<void()>& f)
{
    runOnThreadOf(this, f);
}

void ApplicationCore::reportFailure(const QString& message)
{
    qWarning().noquote() << message;
    emit operationFailed(message);
}

void ApplicationCore::backgroundInitialisation()
{
    setLoading(true);

    // Settings and properties are touched on the GUI thread only, so that QML never reads a
    // member while this job writes it.
    runOnGuiThread([this] {
        m_preferences->load();
        if (currentProjectTRDuration() != defaultDuration())
            setCurrentProjectTRDuration(defaultDuration());
    });

    QStringList folders;
    QString archive, temp;
    runOnGuiThread([&] {
        archive = archivePath();
        temp = tempArchivePath();
        folders = QStringList{slideTemplatesPath(), slideTemplatesThumbnailsPath(), imagesArchivePath(),
                              audioArchivePath(), textArchivePath(), tempImagesArchivePath(),
                              tempAudioArchivePath(), tempTextArchivePath()};
    });
    if (!QDir(archive).exists())
        createFolderReported(archive);
    if (isSafeToWipe(temp, archive, QDir::homePath())) {
        QDir(temp).removeRecursively();
        createFolderReported(temp);
    } else {
        qWarning().noquote() << QStringLiteral("Refusing to empty the temporary archive folder ") + temp;
        if (!temp.isEmpty() && !QDir(temp).exists())
            createFolderReported(temp);
    }
    for (const QString& folder : qAsConst(folders)) {
        if (!QDir(folder).exists())
            createFolderReported(folder);
    }

    loadTemplateSlides();
    loadImageArchive();
    loadAudioArchive();
    loadTextArchive();

    runOnGuiThread([this] { m_run->loadUserDevices(); });

    setLoading(false);
}

void ApplicationCore::setLoading(bool loading)
{
    QMutexLocker locker(&m_busyLock);
    m_busyCount = qMax(0, m_busyCount + (loading ? 1 : -1));
    qDebug().nospace() << "SET LOADING " << loading << " COUNT " << m_busyCount;
    const bool busy = m_busyCount > 0;
    if (m_loading.exchange(busy) != busy)
        emit loadingChanged(busy);
}

void ApplicationCore::deleteAllArray(QList<QObject*>* list)
{
    for (QObject* object : qAsConst(*list))
        delete object;
    list->clear();
}

void ApplicationCore::deleteAllSlideList(QList<QVariant>* list)
{
    for (const QVariant& v : qAsConst(*list))
        delete qobject_cast<Slide*>(v.value<QObject*>());
    list->clear();
}

void ApplicationCore::setVersion(QString value)
{
    if (m_version == value)
        return;
    m_version = value;
    emit versionChanged(m_version);
}

// ---- Preferences ----------------------------------------------------------------------------

QSettings* ApplicationCore::settings() const
{
    return m_preferences->settings();
}

QUrl ApplicationCore::lastUsedPath() const
{
    return m_preferences->lastUsedPath();
}

void ApplicationCore::setLastUsedPath(QUrl value)
{
    m_preferences->setLastUsedPath(value);
}

QRect ApplicationCore::mainScreenGeometry() const
{
    return m_preferences->mainScreenGeometry();
}

void ApplicationCore::setMainScreenGeometry(QRect value)
{
    m_preferences->setMainScreenGeometry(value);
}

QRect ApplicationCore::secondScreenGeoemtry() const
{
    return m_preferences->secondScreenGeoemtry();
}

void ApplicationCore::setSecondScreenGeoemtry(QRect value)
{
    m_preferences->setSecondScreenGeoemtry(value);
}

int ApplicationCore::screenCount() const
{
    return m_preferences->screenCount();
}

void ApplicationCore::setScreenCount(int value)
{
    m_preferences->setScreenCount(value);
}

bool ApplicationCore::expandSecondScreen() const
{
    return m_preferences->expandSecondScreen();
}

void ApplicationCore::setExpandSecondScreen(bool value)
{
    m_preferences->setExpandSecondScreen(value);
}

QRect ApplicationCore::editingDefaultSize() const
{
    return m_preferences->editingDefaultSize();
}

void ApplicationCore::setEditingDefaultSize(QRect value)
{
    m_preferences->setEditingDefaultSize(value);
}

QString ApplicationCore::windowBgColor() const
{
    return m_preferences->windowBgColor();
}

void ApplicationCore::setWindowBgColor(QString value)
{
    m_preferences->setWindowBgColor(value);
}

QString ApplicationCore::defaultSlideBgColor() const
{
    return m_preferences->defaultSlideBgColor();
}

void ApplicationCore::setDefaultSlideBgColor(QString value)
{
    m_preferences->setDefaultSlideBgColor(value);
}

QString ApplicationCore::defaultSlideColorFrom() const
{
    return m_preferences->defaultSlideColorFrom();
}

void ApplicationCore::setDefaultSlideColorFrom(QString value)
{
    m_preferences->setDefaultSlideColorFrom(value);
}

QString ApplicationCore::defaultSlideColorTo() const
{
    return m_preferences->defaultSlideColorTo();
}

void ApplicationCore::setDefaultSlideColorTo(QString value)
{
    m_preferences->setDefaultSlideColorTo(value);
}

QString ApplicationCore::defaultBgImage() const
{
    return m_preferences->defaultBgImage();
}

void ApplicationCore::setDefaultBgImage(QString value)
{
    m_preferences->setDefaultBgImage(value);
}

int ApplicationCore::defaultBgFillMode() const
{
    return m_preferences->defaultBgFillMode();
}

void ApplicationCore::setDefaultBgFillMode(int value)
{
    m_preferences->setDefaultBgFillMode(value);
}

bool ApplicationCore::defaultBgType() const
{
    return m_preferences->defaultBgType();
}

void ApplicationCore::setDefaultBgType(bool value)
{
    m_preferences->setDefaultBgType(value);
}

int ApplicationCore::defaultDuration() const
{
    return m_preferences->defaultDuration();
}

void ApplicationCore::setDefaultDuration(int value)
{
    m_preferences->setDefaultDuration(value);
}

int ApplicationCore::waitKey() const
{
    return m_preferences->waitKey();
}

void ApplicationCore::setWaitKey(int value)
{
    m_preferences->setWaitKey(value);
}

int ApplicationCore::dummyScanCount() const
{
    return m_preferences->dummyScanCount();
}

void ApplicationCore::setDummyScanCount(int value)
{
    m_preferences->setDummyScanCount(value);
}

bool ApplicationCore::emulateScannerPulses() const
{
    return m_preferences->emulateScannerPulses();
}

void ApplicationCore::setEmulateScannerPulses(bool value)
{
    m_preferences->setEmulateScannerPulses(value);
}

bool ApplicationCore::keepSlidesInStep() const
{
    return m_preferences->keepSlidesInStep();
}

void ApplicationCore::setKeepSlidesInStep(bool value)
{
    m_preferences->setKeepSlidesInStep(value);
}

QString ApplicationCore::archivePath() const
{
    return m_preferences->archivePath();
}

void ApplicationCore::setArchivePath(QString value)
{
    m_preferences->setArchivePath(value);
}

QString ApplicationCore::tempArchivePath() const
{
    return m_preferences->tempArchivePath();
}

void ApplicationCore::setTempArchivePath(QString value)
{
    m_preferences->setTempArchivePath(value);
}

QString ApplicationCore::imagesArchivePath() const
{
    return m_preferences->imagesArchivePath();
}

void ApplicationCore::setImagesArchivePath(QString value)
{
    m_preferences->setImagesArchivePath(value);
}

QString ApplicationCore::audioArchivePath() const
{
    return m_preferences->audioArchivePath();
}

void ApplicationCore::setAudioArchivePath(QString value)
{
    m_preferences->setAudioArchivePath(value);
}

QString ApplicationCore::textArchivePath() const
{
    return m_preferences->textArchivePath();
}

void ApplicationCore::setTextArchivePath(QString value)
{
    m_preferences->setTextArchivePath(value);
}

QString ApplicationCore::tempImagesArchivePath() const
{
    return m_preferences->tempImagesArchivePath();
}

void ApplicationCore::setTempImagesArchivePath(QString value)
{
    m_preferences->setTempImagesArchivePath(value);
}

QString ApplicationCore::tempAudioArchivePath() const
{
    return m_preferences->tempAudioArchivePath();
}

void ApplicationCore::setTempAudioArchivePath(QString value)
{
    m_preferences->setTempAudioArchivePath(value);
}

QString ApplicationCore::tempTextArchivePath() const
{
    return m_preferences->tempTextArchivePath();
}

void ApplicationCore::setTempTextArchivePath(QString value)
{
    m_preferences->setTempTextArchivePath(value);
}

QString ApplicationCore::slideTemplatesPath() const
{
    return m_preferences->slideTemplatesPath();
}

void ApplicationCore::setSlideTemplatesPath(QString value)
{
    m_preferences->setSlideTemplatesPath(value);
}

QString ApplicationCore::slideTemplatesThumbnailsPath() const
{
    return m_preferences->slideTemplatesThumbnailsPath();
}

void ApplicationCore::setSlideTemplatesThumbnailsPath(QString value)
{
    m_preferences->setSlideTemplatesThumbnailsPath(value);
}

// ---- Run control and response devices -------------------------------------------------------

RunTimeEngine* ApplicationCore::runTimeEngine()
{
    return m_run->engine();
}

bool ApplicationCore::running() const
{
    return m_run->running();
}

bool ApplicationCore::preview() const
{
    return m_run->preview();
}

bool ApplicationCore::engineWaiting() const
{
    return m_run->engineWaiting();
}

QString ApplicationCore::dummyCountDown() const
{
    return m_run->dummyCountDown();
}

QString ApplicationCore::currentRuntimeMsec() const
{
    return m_run->currentRuntimeMsec();
}

QVariantList ApplicationCore::runtimeSlides() const
{
    return m_run->runtimeSlides();
}

QVariantMap ApplicationCore::userDevices() const
{
    return m_run->userDevices();
}

QString ApplicationCore::currentUserDevice() const
{
    return m_run->currentUserDevice();
}

void ApplicationCore::startAdministration(bool preview)
{
    m_run->start(m_timeline->slides(), preview, currentProjectTRDuration());
}

void ApplicationCore::pauseAdministration()
{
    m_run->pause();
}

void ApplicationCore::stopAdministration()
{
    m_run->stop();
}

void ApplicationCore::keyPressed(int key)
{
    m_run->keyPressed(key);
}

void ApplicationCore::addUserInputDevice(QString deviceName, QStringList keys)
{
    m_run->addUserInputDevice(deviceName, keys);
}

void ApplicationCore::removeUserInputDevice(QString deviceName)
{
    m_run->removeUserInputDevice(deviceName);
}

void ApplicationCore::userInputDevicePressed(QString key)
{
    m_run->userInputDevicePressed(key);
}

void ApplicationCore::userInputDeviceReleased(QString key)
{
    m_run->userInputDeviceReleased(key);
}

void ApplicationCore::setRunning(bool value)
{
    m_run->setRunning(value);
}

void ApplicationCore::setPreview(bool value)
{
    m_run->setPreview(value);
}

void ApplicationCore::setEngineWaiting(bool value)
{
    m_run->setEngineWaiting(value);
}

void ApplicationCore::setDummyCountDown(QString value)
{
    m_run->setDummyCountDown(value);
}

void ApplicationCore::setCurrentRuntimeMsec(QString value)
{
    m_run->setCurrentRuntimeMsec(value);
}

void ApplicationCore::onCurrentRuntimeMsec(qint64 msec)
{
    m_run->onCurrentRuntimeMsec(msec);
}

void ApplicationCore::setCurrentUserDevice(QString value)
{
    m_run->setCurrentUserDevice(value);
}

QString ApplicationCore::getStringKey(int key)
{
    return QKeySequence(key).toString(QKeySequence::PortableText);
}

// ---- Timeline and project -------------------------------------------------------------------

void ApplicationCore::wireTimelineAndProject()
{
    m_timeline->setLibraryLookup([this](const QString& slideFile) -> std::optional<Timeline::LibraryEntry> {
        for (QObject* o : qAsConst(m_templateSlides)) {
            auto* entry = qobject_cast<TemplateSlide*>(o);
            if (entry && entry->sourcePath() == slideFile)
                return Timeline::LibraryEntry{entry->name(), entry->thumbnailPath()};
        }
        return std::nullopt;
    });
    connect(m_timeline, &Timeline::editSlidesChanged, this, &ApplicationCore::editSlidesChanged);
    connect(m_timeline, &Timeline::currTotalDurationChanged, this, &ApplicationCore::currTotalDurationChanged);
    connect(m_timeline, &Timeline::currRestCountChanged, this, &ApplicationCore::currRestCountChanged);
    connect(m_timeline, &Timeline::currImagesCountChanged, this, &ApplicationCore::currImagesCountChanged);
    connect(m_timeline, &Timeline::currAudioCountChanged, this, &ApplicationCore::currAudioCountChanged);
    connect(m_timeline, &Timeline::currTextCountChanged, this, &ApplicationCore::currTextCountChanged);
    connect(m_timeline, &Timeline::currSlideCountChanged, this, &ApplicationCore::currSlideCountChanged);
    connect(m_timeline, &Timeline::currElementsCountChanged, this, &ApplicationCore::currElementsCountChanged);
    connect(m_timeline, &Timeline::currentProjectTRDurationChanged, this, &ApplicationCore::currentProjectTRDurationChanged);
    connect(m_timeline, &Timeline::addedSlide, this, &ApplicationCore::addedSlide);
    connect(m_timeline, &Timeline::failed, this, &ApplicationCore::reportFailure, Qt::DirectConnection);

    CurrentProject::Hooks hooks;
    // Through the blocking signals, as the items are made on this thread.
    hooks.addToTempArchive = [this](MediaKind kind, const QString& path) -> GenericTaggableObject* {
        switch (kind) {
        case MediaKind::Image:
            return emit signalAddImageToTempArchive(path);
        case MediaKind::Audio:
            return emit signalAddAudioToTempArchive(path);
        case MediaKind::Text:
            return emit signalAddTextToTempArchive(path);
        }
        return nullptr;
    };
    hooks.archiveMd5s = [this](MediaKind kind) {
        QSet<QString> md5s;
        for (QObject* o : qAsConst(*mediaArchive(kind).items)) {
            if (auto* item = qobject_cast<GenericTaggableObject*>(o))
                md5s.insert(item->md5());
        }
        return md5s;
    };
    hooks.importMedia = [this](MediaKind kind, const QList<QUrl>& urls) { return importMedia(kind, urls); };
    hooks.reloadArchive = [this](MediaKind kind) { loadArchive(kind); };
    hooks.tempArchiveChanged = [this](MediaKind kind) { emitTempArchiveChanged(kind); };
    hooks.templateNames = [this] { return templateSlideNames(); };
    hooks.importTimelineSlides = [this] { return importTimelineSlides(); };
    hooks.clearWorkingSlide = [this] { m_tempSlide->clear(); };
    m_project = new CurrentProject(&m_context, m_preferences, m_timeline, m_slideCreator.get(), m_imageProvider.get(),
                                   &m_initFuture, std::move(hooks), this);
    connect(m_project, &CurrentProject::currentProjectFileChanged, this, &ApplicationCore::currentProjectFileChanged);
    connect(m_project, &CurrentProject::projectSavedChanged, this, &ApplicationCore::projectSavedChanged);
    connect(m_project, &CurrentProject::currentProjectIsExportedChanged, this,
            &ApplicationCore::currentProjectIsExportedChanged);
    connect(m_project, &CurrentProject::loading, this, &ApplicationCore::setLoading, Qt::DirectConnection);
    connect(m_project, &CurrentProject::failed, this, &ApplicationCore::reportFailure, Qt::DirectConnection);
}

QSet<QString> ApplicationCore::templateSlideNames() const
{
    QSet<QString> names;
    for (QObject* o : qAsConst(m_templateSlides)) {
        if (auto* entry = qobject_cast<GenericTaggableObject*>(o))
            names.insert(entry->name());
    }
    return names;
}

void ApplicationCore::clear()
{
    // The engine drives the run copies deleted below.
    stopRunAndWait();
    m_project->waitForProjectTasks();

    m_timeline->clear();
    m_run->clearRuntimeSlides(true);

    deleteAllArray(&m_templateSlides);
    emit templateSlidesChanged(m_templateSlides);
    // An item held by a main and a temporary list belongs to the main list: deleting it there
    // takes it out of the temporary list, whose own items are deleted afterwards.
    auto deleteMain = [](QList<QObject*>* list) {
        const QList<QObject*> items = *list;
        list->clear();
        for (QObject* item : items)
            delete item;
    };
    deleteMain(&m_archiveImages);
    emit archiveImagesChanged(m_archiveImages);
    deleteTempArchiveList(&m_tempArchiveImages);
    emit tempArchiveImagesChanged(m_tempArchiveImages);
    deleteMain(&m_archiveAudio);
    emit archiveAudioChanged(m_archiveAudio);
    deleteTempArchiveList(&m_tempArchiveAudio);
    emit tempArchiveAudioChanged(m_tempArchiveAudio);
    deleteMain(&m_archiveText);
    emit archiveTextChanged(m_archiveText);
    deleteTempArchiveList(&m_tempArchiveText);
    emit tempArchiveTextChanged(m_tempArchiveText);

    m_tempSlide->clear();
    emit tempSlideChanged(m_tempSlide);
    m_timeline->announceSlides();
}

void ApplicationCore::editTimelineSlide(QObject* s)
{
    m_tempSlide->clear();
    // Without a slide the editor starts a new one, which belongs to no timeline entry.
    auto* slide = qobject_cast<Slide*>(s);
    m_slideUnderEdit = nullptr;
    if (!slide)
        return;
    m_tempSlide->copyFrom(*slide);
    m_slideUnderEdit = slide;
    m_tempSlide->setTemplateSlide(false);
}

QVariantList ApplicationCore::editingSlides() const
{
    return m_timeline->slides();
}

int ApplicationCore::currTotalDuration() const
{
    return m_timeline->currTotalDuration();
}

int ApplicationCore::currRestCount() const
{
    return m_timeline->currRestCount();
}

int ApplicationCore::currImagesCount() const
{
    return m_timeline->currImagesCount();
}

int ApplicationCore::currAudioCount() const
{
    return m_timeline->currAudioCount();
}

int ApplicationCore::currTextCount() const
{
    return m_timeline->currTextCount();
}

int ApplicationCore::currSlideCount() const
{
    return m_timeline->currSlideCount();
}

int ApplicationCore::currElementsCount() const
{
    return m_timeline->currElementsCount();
}

int ApplicationCore::currentProjectTRDuration() const
{
    return m_timeline->currentProjectTRDuration();
}

void ApplicationCore::addSlideToTimeLine(QString slideTemplate)
{
    m_timeline->addSlideToTimeLine(slideTemplate);
}

void ApplicationCore::replaceSlide(int pos, QString slideTemplate)
{
    m_timeline->replaceSlide(pos, slideTemplate);
}

void ApplicationCore::moveSlide(int from, int to)
{
    m_timeline->moveSlide(from, to);
}

void ApplicationCore::removeSlide(int pos)
{
    m_timeline->removeSlide(pos);
}

void ApplicationCore::refreshTimeline()
{
    m_timeline->refreshTimeline();
}

void ApplicationCore::onEditSlideChanged(QVariantList editingSlides)
{
    m_timeline->onEditSlideChanged(editingSlides);
}

void ApplicationCore::setCurrentProjectTRDuration(int value)
{
    m_timeline->setCurrentProjectTRDuration(value);
}

void ApplicationCore::setCurrTotalDuration(int value)
{
    m_timeline->setCurrTotalDuration(value);
}

void ApplicationCore::setCurrRestCount(int value)
{
    m_timeline->setCurrRestCount(value);
}

void ApplicationCore::setCurrImagesCount(int value)
{
    m_timeline->setCurrImagesCount(value);
}

void ApplicationCore::setCurrAudioCount(int value)
{
    m_timeline->setCurrAudioCount(value);
}

void ApplicationCore::setCurrTextCount(int value)
{
    m_timeline->setCurrTextCount(value);
}

void ApplicationCore::setCurrSlideCount(int value)
{
    m_timeline->setCurrSlideCount(value);
}

void ApplicationCore::setCurrElementsCount(int value)
{
    m_timeline->setCurrElementsCount(value);
}

const QString ApplicationCore::demoProjectPath = QString::fromLatin1(CurrentProject::demoProjectPath);

QString ApplicationCore::currentProjectFile() const
{
    return m_project->currentProjectFile();
}

bool ApplicationCore::projectSaved() const
{
    return m_project->projectSaved();
}

bool ApplicationCore::currentProjectIsExported() const
{
    return m_project->currentProjectIsExported();
}

void ApplicationCore::setCurrentProjectFile(QString value)
{
    m_project->setCurrentProjectFile(value);
}

void ApplicationCore::setProjectSaved(bool value)
{
    m_project->setProjectSaved(value);
}

void ApplicationCore::setCurrentProjectIsExported(bool value)
{
    m_project->setCurrentProjectIsExported(value);
}

void ApplicationCore::newProject()
{
    m_project->newProject();
}

bool ApplicationCore::saveProject(QString name)
{
    return m_project->saveProject(name);
}

void ApplicationCore::openProject(QString path)
{
    m_project->openProject(path);
}

void ApplicationCore::openDemoProject()
{
    m_project->openDemoProject();
}

void ApplicationCore::exportProject(QString name)
{
    m_project->exportProject(name);
}

void ApplicationCore::importTempArchive()
{
    m_project->importTempArchive();
}

bool ApplicationCore::readProjectFromXml(QString projectXml, bool projectExported, bool crypted)
{
    return m_project->readProjectFromXml(projectXml, projectExported, crypted);
}
