#include "app/applicationcore.h"

#include "app/folders.h"
#include "app/preferences.h"
#include "library/mediaarchive.h"
#include "library/slidelibrary.h"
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
    , m_selection(new MultiSelection(this))
    , m_images(new MediaArchive(MediaKind::Image, &m_context, m_selection, this))
    , m_audio(new MediaArchive(MediaKind::Audio, &m_context, m_selection, this))
    , m_texts(new MediaArchive(MediaKind::Text, &m_context, m_selection, this))
    , m_library(new SlideLibrary(&m_context, m_slideCreator.get(), m_imageProvider.get(), m_selection, this))
    , m_timeline(new Timeline(&m_context, m_slideCreator.get(), m_imageProvider.get(), this))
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
    connect(m_selection, &MultiSelection::itemsChanged, this, &ApplicationCore::modelMultuSelectChanged);
    SessionContext::install(&m_context);
    connect(m_images, &MediaArchive::itemsChanged, this, &ApplicationCore::archiveImagesChanged);
    connect(m_audio, &MediaArchive::itemsChanged, this, &ApplicationCore::archiveAudioChanged);
    connect(m_texts, &MediaArchive::itemsChanged, this, &ApplicationCore::archiveTextChanged);
    connect(m_images, &MediaArchive::tempItemsChanged, this, &ApplicationCore::tempArchiveImagesChanged);
    connect(m_audio, &MediaArchive::tempItemsChanged, this, &ApplicationCore::tempArchiveAudioChanged);
    connect(m_texts, &MediaArchive::tempItemsChanged, this, &ApplicationCore::tempArchiveTextChanged);
    for (MediaArchive* archive : {m_images, m_audio, m_texts}) {
        connect(archive, &MediaArchive::tagsFound, this, &ApplicationCore::addLoadedMediaTags, Qt::DirectConnection);
        connect(archive, &MediaArchive::loading, this, &ApplicationCore::setLoading, Qt::DirectConnection);
        connect(archive, &MediaArchive::failed, this, &ApplicationCore::reportFailure, Qt::DirectConnection);
    }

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

    m_library->createWorkingSlide();
    connect(m_library, &SlideLibrary::templateSlidesChanged, this, &ApplicationCore::templateSlidesChanged);
    connect(m_library, &SlideLibrary::avaialableSlideTagsChanged, this, &ApplicationCore::avaialableSlideTagsChanged);
    connect(m_library, &SlideLibrary::currentSlideFilterChanged, this, &ApplicationCore::currentSlideFilterChanged);
    connect(m_library, &SlideLibrary::loading, this, &ApplicationCore::setLoading, Qt::DirectConnection);
    connect(m_library, &SlideLibrary::failed, this, &ApplicationCore::reportFailure, Qt::DirectConnection);
    connect(m_library, &SlideLibrary::timelineSlideEdited, this, [this] {
        refreshTimeline();
        setProjectSaved(false);
    });
    m_library->setTimelineSlides([this] { return m_timeline->slides(); });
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
    m_library->deleteEntries();
    for (MediaArchive* archive : {m_images, m_audio, m_texts})
        archive->deleteAll();
    m_library->deleteWorkingSlide();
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
    for (MediaArchive* archive : {m_images, m_audio, m_texts})
        archive->load();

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

// ---- Slide library --------------------------------------------------------------------------

QList<QObject*> ApplicationCore::templateSlides() const
{
    return m_library->templateSlides();
}

QObject* ApplicationCore::tempSlide() const
{
    return m_library->tempSlide();
}

QStringList ApplicationCore::avaialableSlideTags() const
{
    return m_library->avaialableSlideTags();
}

QStringList ApplicationCore::currentSlideFilter() const
{
    return m_library->currentSlideFilter();
}

void ApplicationCore::setCurrentSlideFilter(QStringList value)
{
    m_library->setCurrentSlideFilter(value);
}

void ApplicationCore::loadTemplateSlides()
{
    m_library->loadTemplateSlides();
}

void ApplicationCore::asyncLoadTemplateSlides()
{
    m_library->asyncLoadTemplateSlides();
}

TemplateSlide* ApplicationCore::addTemplateSlide(QString templateSlide)
{
    return m_library->addTemplateSlide(templateSlide);
}

bool ApplicationCore::fileNameExist(QString name)
{
    return m_library->fileNameExist(name);
}

void ApplicationCore::deleteSlide(QString path)
{
    m_library->deleteSlide(path);
}

void ApplicationCore::deleteThumbnail(QString path)
{
    m_library->deleteThumbnail(path);
}

void ApplicationCore::editTemplateSlide(QObject* s)
{
    m_library->editTemplateSlide(s);
}

void ApplicationCore::editTimelineSlide(QObject* s)
{
    m_library->editTimelineSlide(s);
}

bool ApplicationCore::acceptTempSlide(QString name)
{
    return m_library->acceptTempSlide(name);
}

void ApplicationCore::importEditingSlide(int index, QString name)
{
    m_library->importEditingSlide(index, name);
}

void ApplicationCore::asyncImportEditingSlide(int index, QString name)
{
    m_library->asyncImportEditingSlide(index, name);
}

void ApplicationCore::removeAllTagSlide(QString tag)
{
    m_library->removeAllTagSlide(tag);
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

// ---- Media archive ----------------------------------------------------------------------------

MediaArchive* ApplicationCore::mediaArchive(MediaKind kind) const
{
    switch (kind) {
    case MediaKind::Image:
        return m_images;
    case MediaKind::Audio:
        return m_audio;
    case MediaKind::Text:
        break;
    }
    return m_texts;
}

QList<QObject*> ApplicationCore::archiveImages() const
{
    return m_images->filteredItems(m_currentMediaFilter);
}

QList<QObject*> ApplicationCore::archiveAudio() const
{
    return m_audio->filteredItems(m_currentMediaFilter);
}

QList<QObject*> ApplicationCore::archiveText() const
{
    return m_texts->filteredItems(m_currentMediaFilter);
}

QList<QObject*> ApplicationCore::tempArchiveImages() const
{
    return m_images->tempItems();
}

QList<QObject*> ApplicationCore::tempArchiveAudio() const
{
    return m_audio->tempItems();
}

QList<QObject*> ApplicationCore::tempArchiveText() const
{
    return m_texts->tempItems();
}

void ApplicationCore::setArchiveImages(QList<QObject*> archiveImages)
{
    m_images->setItems(archiveImages);
}

void ApplicationCore::setArchiveAudio(QList<QObject*> archiveAudio)
{
    m_audio->setItems(archiveAudio);
}

void ApplicationCore::setArchiveText(QList<QObject*> archiveText)
{
    m_texts->setItems(archiveText);
}

void ApplicationCore::setTempArchiveImages(QList<QObject*> tempArchiveImages)
{
    m_images->setTempItems(tempArchiveImages);
}

void ApplicationCore::setTempArchiveAudio(QList<QObject*> tempArchiveAudio)
{
    m_audio->setTempItems(tempArchiveAudio);
}

void ApplicationCore::setTempArchiveText(QList<QObject*> tempArchiveText)
{
    m_texts->setTempItems(tempArchiveText);
}

ArchiveImage* ApplicationCore::addImageToArchive(QString imagePath)
{
    return static_cast<ArchiveImage*>(m_images->addItem(imagePath));
}

ArchiveAudio* ApplicationCore::addAudioToArchive(QString audioPath)
{
    return static_cast<ArchiveAudio*>(m_audio->addItem(audioPath));
}

ArchiveText* ApplicationCore::addTextToArchive(QString textPath)
{
    return static_cast<ArchiveText*>(m_texts->addItem(textPath));
}

ArchiveImage* ApplicationCore::addImageToTempArchive(QString imagePath)
{
    return static_cast<ArchiveImage*>(m_images->addTempItem(imagePath));
}

ArchiveAudio* ApplicationCore::addAudioToTempArchive(QString audioPath)
{
    return static_cast<ArchiveAudio*>(m_audio->addTempItem(audioPath));
}

ArchiveText* ApplicationCore::addTextToTempArchive(QString textPath)
{
    return static_cast<ArchiveText*>(m_texts->addTempItem(textPath));
}

bool ApplicationCore::importImages(QList<QUrl> p)
{
    return m_images->import(p);
}

bool ApplicationCore::importAudio(QList<QUrl> paths)
{
    return m_audio->import(paths);
}

bool ApplicationCore::importText(QList<QUrl> paths)
{
    return m_texts->import(paths);
}

void ApplicationCore::deleteArchiveImage(QObject* o)
{
    m_images->deleteItem(o);
}

void ApplicationCore::deleteArchiveAudio(QObject* o)
{
    m_audio->deleteItem(o);
}

void ApplicationCore::deleteArchiveText(QObject* o)
{
    m_texts->deleteItem(o);
}

bool ApplicationCore::fileTextNameExist(QString name)
{
    return m_texts->textNameExists(name);
}

bool ApplicationCore::createNewText(QString nameFile, QString newText)
{
    return m_texts->createText(nameFile, newText);
}

bool ApplicationCore::changeTextByName(QString nameFile, QString newText)
{
    return m_texts->changeText(nameFile, newText);
}

// ---- Timeline and project -------------------------------------------------------------------

void ApplicationCore::wireTimelineAndProject()
{
    m_timeline->setLibraryLookup([this](const QString& slideFile) -> std::optional<Timeline::LibraryEntry> {
        if (const TemplateSlide* entry = m_library->entryOfFile(slideFile))
            return Timeline::LibraryEntry{entry->name(), entry->thumbnailPath()};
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
    m_project = new CurrentProject(&m_context, m_preferences, m_timeline, m_slideCreator.get(), m_imageProvider.get(),
                                   &m_initFuture, std::move(hooks), this);
    connect(m_project, &CurrentProject::currentProjectFileChanged, this, &ApplicationCore::currentProjectFileChanged);
    connect(m_project, &CurrentProject::projectSavedChanged, this, &ApplicationCore::projectSavedChanged);
    connect(m_project, &CurrentProject::currentProjectIsExportedChanged, this,
            &ApplicationCore::currentProjectIsExportedChanged);
    connect(m_project, &CurrentProject::loading, this, &ApplicationCore::setLoading, Qt::DirectConnection);
    connect(m_project, &CurrentProject::failed, this, &ApplicationCore::reportFailure, Qt::DirectConnection);
}

void ApplicationCore::clear()
{
    // The engine drives the run copies deleted below.
    stopRunAndWait();
    m_project->waitForProjectTasks();

    m_timeline->clear();
    m_run->clearRuntimeSlides(true);

    m_library->clearEntries();
    // An item held by a main and a temporary list belongs to the main list: deleting it there
    // takes it out of the temporary list, whose own items are deleted afterwards.
    for (MediaArchive* archive : {m_images, m_audio, m_texts})
        archive->clear();

    m_library->tempSlide()->clear();
    emit tempSlideChanged(m_library->tempSlide());
    m_timeline->announceSlides();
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
