#include "app/applicationcore.h"

#include "app/folders.h"
#include "app/preferences.h"
#include "app/screenlayout.h"
#include "logs/logmanager.h"
#include "model/slide.h"
#include "run/userdevices.h"
#include "ui/timelineimageprovider.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QGuiApplication>
#include <QMutexLocker>
#include <QScreen>
#include <QStandardPaths>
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
    , m_imageProvider(new TimelineImageProvider())
    , m_ownedImageProvider(m_imageProvider)
{
    initResources();
    m_applicationPath = QCoreApplication::applicationDirPath();

    m_settings = new QSettings(QSettings::NativeFormat, QSettings::UserScope,
                               QStringLiteral("Orvik"), QStringLiteral("Vorelian"), this);
    m_context.setSettings(m_settings);
    SessionContext::install(&m_context);
    m_logManager = LogManager::instance(this);
    connect(m_logManager, &LogManager::exportFailed, this, &ApplicationCore::operationFailed);

    connect(&m_engine, &RunTimeEngine::runningChanged, this, &ApplicationCore::setRunning);
    connect(&m_engine, &RunTimeEngine::waitingChanged, this, &ApplicationCore::setEngineWaiting);
    connect(&m_engine, &RunTimeEngine::dummyCountdown, this, &ApplicationCore::setDummyCountDown);
    connect(&m_engine, &RunTimeEngine::currentMsecChanged, this, &ApplicationCore::onCurrentRuntimeMsec);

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

    updateScreens();

    m_projectSaved = true;
    m_engineWaiting = false;
    m_waitKey = 32;
    m_dummyScanCount = 0;
    m_currTotalDuration = m_currRestCount = m_currImagesCount = m_currAudioCount = 0;
    m_currTextCount = m_currSlideCount = m_currElementsCount = 0;
    m_currentRuntimeMsec = QStringLiteral("00:00.000");
    setVersion(QStringLiteral(VORELIAN_VERSION));

    m_initFuture = QtConcurrent::run(QThreadPool::globalInstance(), [this] { backgroundInitialisation(); });

    m_tempSlide = new Slide(this);

    connect(this, &ApplicationCore::editSlidesChanged, this, &ApplicationCore::onEditSlideChanged);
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
    deleteAllSlideList(&m_runtimeSlides);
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

TimelineImageProvider* ApplicationCore::releaseTimelineImageProvider()
{
    return m_ownedImageProvider.release();
}

void ApplicationCore::stopRunAndWait()
{
    if (!m_engine.isRunning())
        return;
    m_engine.requestStop();
    // The end of a run calls into this thread through blocking signals.
    while (!m_engine.wait(10))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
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
    if (QThread::currentThread() == thread())
        f();
    else
        QMetaObject::invokeMethod(this, f, Qt::BlockingQueuedConnection);
}

void ApplicationCore::reportFailure(const QString& message)
{
    qWarning().noquote() << message;
    emit operationFailed(message);
}

void ApplicationCore::backgroundInitialisation()
{
    setLoading(true);

    // Settings and properties are touched on the GUI thread only, step by step in this order,
    // so that QML never reads a member while this job writes it.
    runOnGuiThread([this] {
        QSettings& s = *m_settings;
        const QString appData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        struct FolderKey
        {
            const char* key;
            bool fromTemp;
            const char* suffix;
            void (ApplicationCore::*setter)(QString);
            QString ApplicationCore::*member;
        };
        const FolderKey keys[] = {
            {"archivePath", false, nullptr, &ApplicationCore::setArchivePath, &ApplicationCore::m_archivePath},
            {"tempArchivePath", false, "/TempArchive", &ApplicationCore::setTempArchivePath, &ApplicationCore::m_tempArchivePath},
            {"slideTemplatesPath", false, "/Slides", &ApplicationCore::setSlideTemplatesPath, &ApplicationCore::m_slideTemplatesPath},
            {"slideTemplatesThumbnailsPath", false, "/Slides/Thumbnails", &ApplicationCore::setSlideTemplatesThumbnailsPath, &ApplicationCore::m_slideTemplatesThumbnailsPath},
            {"imagesArchivePath", false, "/Images", &ApplicationCore::setImagesArchivePath, &ApplicationCore::m_imagesArchivePath},
            {"audioArchivePath", false, "/Audio", &ApplicationCore::setAudioArchivePath, &ApplicationCore::m_audioArchivePath},
            {"textArchivePath", false, "/Text", &ApplicationCore::setTextArchivePath, &ApplicationCore::m_textArchivePath},
            {"tempImagesArchivePath", true, "/Images", &ApplicationCore::setTempImagesArchivePath, &ApplicationCore::m_tempImagesArchivePath},
            {"tempAudioArchivePath", true, "/Audio", &ApplicationCore::setTempAudioArchivePath, &ApplicationCore::m_tempAudioArchivePath},
            {"tempTextArchivePath", true, "/Text", &ApplicationCore::setTempTextArchivePath, &ApplicationCore::m_tempTextArchivePath},
        };
        for (const FolderKey& k : keys) {
            const QString key = QString::fromLatin1(k.key);
            if (!s.contains(key)) {
                const QString def = k.suffix ? (k.fromTemp ? m_tempArchivePath : m_archivePath) + QLatin1String(k.suffix)
                                             : appData + QStringLiteral("/Archive");
                s.setValue(key, def);
            }
            const QString value = s.value(key).toString();
            if (value != this->*k.member)
                (this->*k.setter)(value);
        }

        writeDefaultPreferences(s);

        setDefaultDuration(s.value(QStringLiteral("defaultDuration")).toInt());
        if (currentProjectTRDuration() != m_defaultDuration)
            setCurrentProjectTRDuration(m_defaultDuration);
        setWindowBgColor(s.value(QStringLiteral("defaultWindowBgColor"), QStringLiteral("black")).toString());
        setWaitKey(s.value(QStringLiteral("defaultWaitKey")).toInt());
        setDummyScanCount(s.value(QStringLiteral("defaultDummyScanCount")).toInt());
        setEmulateScannerPulses(s.value(QStringLiteral("emulateScannerPulses")).toBool());
        setKeepSlidesInStep(s.value(QStringLiteral("keepSlidesInStep")).toBool());
        setDefaultSlideBgColor(s.value(QStringLiteral("defaultSlideBackgroundColor")).toString());
        setDefaultSlideColorFrom(s.value(QStringLiteral("defaultSliderGradientFrom")).toString());
        setDefaultSlideColorTo(s.value(QStringLiteral("defaultSliderGradientTo")).toString());
        setExpandSecondScreen(s.value(QStringLiteral("useSecondScreen")).toBool());
        setDefaultBgImage(s.value(QStringLiteral("defaultSlideBackgroundImage")).toString());
        setDefaultBgFillMode(s.value(QStringLiteral("defaultSlideBackgroundImageFillMode")).toInt());
        setDefaultBgType(s.value(QStringLiteral("defaultSlideUseBackgroundImage")).toBool());
        setLastUsedPath(QUrl::fromLocalFile(s.value(QStringLiteral("lastUsedPath")).toString()));
        setEditingDefaultSize(parseEditSize(s.value(QStringLiteral("defaultEditSize")).toString()));
    });

    QStringList folders;
    QString archive, temp;
    runOnGuiThread([&] {
        archive = m_archivePath;
        temp = m_tempArchivePath;
        folders = QStringList{m_slideTemplatesPath, m_slideTemplatesThumbnailsPath, m_imagesArchivePath,
                              m_audioArchivePath, m_textArchivePath, m_tempImagesArchivePath,
                              m_tempAudioArchivePath, m_tempTextArchivePath};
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

    runOnGuiThread([this] {
        QSettings& s = *m_settings;
        const QString arrayKey = QStringLiteral("userInputDevices");
        const int count = s.beginReadArray(arrayKey);
        s.endArray();
        if (count == 0) {
            s.beginWriteArray(arrayKey, 1);
            s.setArrayIndex(0);
            s.setValue(QStringLiteral("deviceName"), kNoUserInputDevice);
            s.endArray();
            setCurrentUserDevice(kNoUserInputDevice);
        }
        const int size = s.beginReadArray(arrayKey);
        for (int i = 0; i < size; ++i) {
            s.setArrayIndex(i);
            QVariantMap buttons;
            QString deviceName;
            for (const QString& key : s.childKeys()) {
                if (key == QLatin1String("deviceName"))
                    deviceName = s.value(key).toString();
                else
                    buttons.insert(key, s.value(key).toString());
            }
            m_userDevices.insert(deviceName, buttons);
        }
        s.endArray();
        emit userDevicesChanged(m_userDevices);
        setCurrentUserDevice(s.value(QStringLiteral("currentUserDevice")).toString());
    });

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

void ApplicationCore::updateScreens()
{
    QList<QRect> geometries;
    int primaryIndex = 0;
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (int i = 0; i < screens.size(); ++i) {
        geometries.append(screens.at(i)->geometry());
        if (screens.at(i) == QGuiApplication::primaryScreen())
            primaryIndex = i;
    }
    const ScreenLayout layout = computeScreenLayout(geometries, primaryIndex, m_expandSecondScreen, m_editingDefaultSize);
    setMainScreenGeometry(layout.mainScreenGeometry);
    setSecondScreenGeoemtry(layout.secondScreenGeoemtry);
    setScreenCount(layout.screenCount);
    if (layout.switchOffSecondScreen)
        setExpandSecondScreen(false);
}

void ApplicationCore::updateContextFolders()
{
    m_context.setFolders({m_imagesArchivePath, m_audioArchivePath, m_textArchivePath, m_tempImagesArchivePath,
                          m_tempAudioArchivePath, m_tempTextArchivePath, m_slideTemplatesPath});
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

// ---- Settings-backed setters ----------------------------------------------------------------

// ---- Setters ------------------------------------------------------------------------------
// Settings-backed setters persist the new value under their key; the others only announce it.

void ApplicationCore::setDefaultDuration(int value)
{
    if (m_defaultDuration == value)
        return;
    m_defaultDuration = value;
    m_settings->setValue(QStringLiteral("defaultDuration"), value);
    emit defaultDurationChanged(m_defaultDuration);
}

void ApplicationCore::setWaitKey(int value)
{
    if (m_waitKey == value)
        return;
    m_waitKey = value;
    m_settings->setValue(QStringLiteral("defaultWaitKey"), value);
    emit waitKeyChanged(m_waitKey);
}

void ApplicationCore::setDummyScanCount(int value)
{
    if (m_dummyScanCount == value)
        return;
    m_dummyScanCount = value;
    m_settings->setValue(QStringLiteral("defaultDummyScanCount"), value);
    emit dummyScanCountChanged(m_dummyScanCount);
}

void ApplicationCore::setEmulateScannerPulses(bool value)
{
    if (m_emulateScannerPulses == value)
        return;
    m_emulateScannerPulses = value;
    m_settings->setValue(QStringLiteral("emulateScannerPulses"), value);
    emit emulateScannerPulsesChanged(value);
}

void ApplicationCore::setKeepSlidesInStep(bool value)
{
    if (m_keepSlidesInStep == value)
        return;
    m_keepSlidesInStep = value;
    m_settings->setValue(QStringLiteral("keepSlidesInStep"), value);
    emit keepSlidesInStepChanged(value);
}

void ApplicationCore::setWindowBgColor(QString value)
{
    if (m_windowBgColor == value)
        return;
    m_windowBgColor = value;
    m_settings->setValue(QStringLiteral("defaultWindowBgColor"), value);
    emit windowBgColorChanged(m_windowBgColor);
}

void ApplicationCore::setDefaultSlideBgColor(QString value)
{
    if (m_defaultSlideBgColor == value)
        return;
    m_defaultSlideBgColor = value;
    m_settings->setValue(QStringLiteral("defaultSlideBackgroundColor"), value);
    emit defaultSlideBgColorChanged(m_defaultSlideBgColor);
}

void ApplicationCore::setDefaultSlideColorFrom(QString value)
{
    if (m_defaultSlideColorFrom == value)
        return;
    m_defaultSlideColorFrom = value;
    m_settings->setValue(QStringLiteral("defaultSliderGradientFrom"), value);
    emit defaultSlideColorFromChanged(m_defaultSlideColorFrom);
}

void ApplicationCore::setDefaultSlideColorTo(QString value)
{
    if (m_defaultSlideColorTo == value)
        return;
    m_defaultSlideColorTo = value;
    m_settings->setValue(QStringLiteral("defaultSliderGradientTo"), value);
    emit defaultSlideColorToChanged(m_defaultSlideColorTo);
}

void ApplicationCore::setDefaultBgImage(QString value)
{
    if (m_defaultBgImage == value)
        return;
    m_defaultBgImage = value;
    m_settings->setValue(QStringLiteral("defaultSlideBackgroundImage"), value);
    emit defaultBgImageChanged(m_defaultBgImage);
}

void ApplicationCore::setDefaultBgFillMode(int value)
{
    if (m_defaultBgFillMode == value)
        return;
    m_defaultBgFillMode = value;
    m_settings->setValue(QStringLiteral("defaultSlideBackgroundImageFillMode"), value);
    emit defaultBgFillModeChanged(m_defaultBgFillMode);
}

void ApplicationCore::setDefaultBgType(bool value)
{
    if (m_defaultBgType == value)
        return;
    m_defaultBgType = value;
    m_settings->setValue(QStringLiteral("defaultSlideUseBackgroundImage"), value);
    emit defaultBgTypeChanged(m_defaultBgType);
}

void ApplicationCore::setLastUsedPath(QUrl value)
{
    if (m_lastUsedPath == value)
        return;
    m_lastUsedPath = value;
    m_settings->setValue(QStringLiteral("lastUsedPath"), value.toLocalFile());
    emit lastUsedPathChanged(m_lastUsedPath);
}

void ApplicationCore::setArchivePath(QString value)
{
    if (m_archivePath == value)
        return;
    m_archivePath = value;
    m_settings->setValue(QStringLiteral("archivePath"), value);
    emit archivePathChanged(m_archivePath);
}

void ApplicationCore::setExpandSecondScreen(bool value)
{
    if (m_expandSecondScreen == value)
        return;
    m_expandSecondScreen = value;
    m_settings->setValue(QStringLiteral("useSecondScreen"), value);
    updateScreens();
    emit expandSecondScreenChanged(m_expandSecondScreen);
}

void ApplicationCore::setEditingDefaultSize(QRect value)
{
    if (m_editingDefaultSize == value)
        return;
    m_editingDefaultSize = value;
    m_settings->setValue(QStringLiteral("defaultEditSize"), QStringLiteral("%1x%2").arg(value.width()).arg(value.height()));
    updateScreens();
    emit editingDefaultSizeChanged(m_editingDefaultSize);
}

void ApplicationCore::setVersion(QString value)
{
    if (m_version == value)
        return;
    m_version = value;
    emit versionChanged(m_version);
}

void ApplicationCore::setMainScreenGeometry(QRect value)
{
    if (m_mainScreenGeometry == value)
        return;
    m_mainScreenGeometry = value;
    emit mainScreenGeometryChanged(m_mainScreenGeometry);
}

void ApplicationCore::setSecondScreenGeoemtry(QRect value)
{
    if (m_secondScreenGeoemtry == value)
        return;
    m_secondScreenGeoemtry = value;
    m_context.setPresentationScreen(value);
    emit secondScreenGeoemtryChanged(m_secondScreenGeoemtry);
}

void ApplicationCore::setScreenCount(int value)
{
    if (m_screenCount == value)
        return;
    m_screenCount = value;
    emit screenCountChanged(m_screenCount);
}

void ApplicationCore::setTempArchivePath(QString value)
{
    if (m_tempArchivePath == value)
        return;
    m_tempArchivePath = value;
    emit tempArchivePathChanged(m_tempArchivePath);
}

void ApplicationCore::setSlideTemplatesPath(QString value)
{
    if (m_slideTemplatesPath == value)
        return;
    m_slideTemplatesPath = value;
    updateContextFolders();
    emit slideTemplatesPathChanged(m_slideTemplatesPath);
}

void ApplicationCore::setSlideTemplatesThumbnailsPath(QString value)
{
    if (m_slideTemplatesThumbnailsPath == value)
        return;
    m_slideTemplatesThumbnailsPath = value;
    emit slideTemplatesThumbnailsPathChanged(m_slideTemplatesThumbnailsPath);
}

void ApplicationCore::setImagesArchivePath(QString value)
{
    if (m_imagesArchivePath == value)
        return;
    m_imagesArchivePath = value;
    updateContextFolders();
    emit imagesArchivePathChanged(m_imagesArchivePath);
}

void ApplicationCore::setAudioArchivePath(QString value)
{
    if (m_audioArchivePath == value)
        return;
    m_audioArchivePath = value;
    updateContextFolders();
    emit audioArchivePathChanged(m_audioArchivePath);
}

void ApplicationCore::setTextArchivePath(QString value)
{
    if (m_textArchivePath == value)
        return;
    m_textArchivePath = value;
    updateContextFolders();
    emit textArchivePathChanged(m_textArchivePath);
}

void ApplicationCore::setTempImagesArchivePath(QString value)
{
    if (m_tempImagesArchivePath == value)
        return;
    m_tempImagesArchivePath = value;
    updateContextFolders();
    emit tempImagesArchivePathChanged(m_tempImagesArchivePath);
}

void ApplicationCore::setTempAudioArchivePath(QString value)
{
    if (m_tempAudioArchivePath == value)
        return;
    m_tempAudioArchivePath = value;
    updateContextFolders();
    emit tempAudioArchivePathChanged(m_tempAudioArchivePath);
}

void ApplicationCore::setTempTextArchivePath(QString value)
{
    if (m_tempTextArchivePath == value)
        return;
    m_tempTextArchivePath = value;
    updateContextFolders();
    emit tempTextArchivePathChanged(m_tempTextArchivePath);
}
