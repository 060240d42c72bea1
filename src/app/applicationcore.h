#pragma once

#include "library/mediakind.h"
#include "logs/logmanager.h"
#include "project/projectflow.h"
#include "library/mediaarchive.h"
#include "library/slidelibrary.h"
#include "project/timeline.h"
#include "util/sessioncontext.h"

#include <QDateTime>
#include <QFuture>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QRect>
#include <QSettings>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <atomic>
#include <functional>
#include <memory>

class ArchiveAudio;
class ArchiveImage;
class ArchiveText;
class CurrentProject;
class MultiSelection;
class Preferences;
class RunControl;
class RunTimeEngine;
class SlideCreator;
class QQuickImageProvider;
class QQuickItem;
class TemplateSlide;
class TimelineImageProvider;

// The one object through which the interface reaches the whole system ("appCore" in QML),
// keeping every name the interface and stored slide documents use. A facade: the preferences,
// run control with the response devices, the multi-selection, the media archives, the slide
// library, the timeline and the current project are parts it owns and forwards to, their
// notifiers feeding its own and their needs of one another wired here. The lower layers read the
// session through the SessionContext it keeps current, never through it.
class ApplicationCore : public QObject
{
    Q_OBJECT

    // Shell: settings, folders, screens, busy counter
    Q_PROPERTY(QString applicationPath READ applicationPath NOTIFY applicationPathChanged)
    Q_PROPERTY(QString version READ version WRITE setVersion NOTIFY versionChanged)
    Q_PROPERTY(QUrl lastUsedPath READ lastUsedPath WRITE setLastUsedPath NOTIFY lastUsedPathChanged)
    Q_PROPERTY(bool loading READ loading WRITE setLoading NOTIFY loadingChanged)
    // What the busy cover says about long work under way; empty when it says nothing.
    Q_PROPERTY(QString busyText READ busyText NOTIFY busyTextChanged)
    Q_PROPERTY(QRect mainScreenGeometry READ mainScreenGeometry WRITE setMainScreenGeometry NOTIFY mainScreenGeometryChanged)
    Q_PROPERTY(QRect secondScreenGeoemtry READ secondScreenGeoemtry WRITE setSecondScreenGeoemtry NOTIFY secondScreenGeoemtryChanged)
    Q_PROPERTY(int screenCount READ screenCount WRITE setScreenCount NOTIFY screenCountChanged)
    Q_PROPERTY(bool expandSecondScreen READ expandSecondScreen WRITE setExpandSecondScreen NOTIFY expandSecondScreenChanged)
    Q_PROPERTY(QRect editingDefaultSize READ editingDefaultSize WRITE setEditingDefaultSize NOTIFY editingDefaultSizeChanged)
    Q_PROPERTY(QString windowBgColor READ windowBgColor WRITE setWindowBgColor NOTIFY windowBgColorChanged)
    Q_PROPERTY(QString defaultSlideBgColor READ defaultSlideBgColor WRITE setDefaultSlideBgColor NOTIFY defaultSlideBgColorChanged)
    Q_PROPERTY(QString defaultSlideColorFrom READ defaultSlideColorFrom WRITE setDefaultSlideColorFrom NOTIFY defaultSlideColorFromChanged)
    Q_PROPERTY(QString defaultSlideColorTo READ defaultSlideColorTo WRITE setDefaultSlideColorTo NOTIFY defaultSlideColorToChanged)
    Q_PROPERTY(QString defaultBgImage READ defaultBgImage WRITE setDefaultBgImage NOTIFY defaultBgImageChanged)
    Q_PROPERTY(int defaultBgFillMode READ defaultBgFillMode WRITE setDefaultBgFillMode NOTIFY defaultBgFillModeChanged)
    Q_PROPERTY(bool defaultBgType READ defaultBgType WRITE setDefaultBgType NOTIFY defaultBgTypeChanged)
    Q_PROPERTY(int defaultDuration READ defaultDuration WRITE setDefaultDuration NOTIFY defaultDurationChanged)
    Q_PROPERTY(int waitKey READ waitKey WRITE setWaitKey NOTIFY waitKeyChanged)
    Q_PROPERTY(int dummyScanCount READ dummyScanCount WRITE setDummyScanCount NOTIFY dummyScanCountChanged)
    Q_PROPERTY(bool emulateScannerPulses READ emulateScannerPulses WRITE setEmulateScannerPulses NOTIFY emulateScannerPulsesChanged)
    // The start option "Serial trigger": "enabled", the port settings and "pulse" (Preferences).
    Q_PROPERTY(QVariantMap serialTrigger READ serialTrigger WRITE setSerialTrigger NOTIFY serialTriggerChanged)
    Q_PROPERTY(bool keepSlidesInStep READ keepSlidesInStep WRITE setKeepSlidesInStep NOTIFY keepSlidesInStepChanged)
    Q_PROPERTY(int photodiodeCorner READ photodiodeCorner WRITE setPhotodiodeCorner NOTIFY photodiodeCornerChanged)
    Q_PROPERTY(QString archivePath READ archivePath WRITE setArchivePath NOTIFY archivePathChanged)
    Q_PROPERTY(QString tempArchivePath READ tempArchivePath WRITE setTempArchivePath NOTIFY tempArchivePathChanged)
    Q_PROPERTY(QString imagesArchivePath READ imagesArchivePath WRITE setImagesArchivePath NOTIFY imagesArchivePathChanged)
    Q_PROPERTY(QString audioArchivePath READ audioArchivePath WRITE setAudioArchivePath NOTIFY audioArchivePathChanged)
    Q_PROPERTY(QString textArchivePath READ textArchivePath WRITE setTextArchivePath NOTIFY textArchivePathChanged)
    Q_PROPERTY(QString tempImagesArchivePath READ tempImagesArchivePath WRITE setTempImagesArchivePath NOTIFY tempImagesArchivePathChanged)
    Q_PROPERTY(QString tempAudioArchivePath READ tempAudioArchivePath WRITE setTempAudioArchivePath NOTIFY tempAudioArchivePathChanged)
    Q_PROPERTY(QString tempTextArchivePath READ tempTextArchivePath WRITE setTempTextArchivePath NOTIFY tempTextArchivePathChanged)
    Q_PROPERTY(QString slideTemplatesPath READ slideTemplatesPath WRITE setSlideTemplatesPath NOTIFY slideTemplatesPathChanged)
    Q_PROPERTY(QString slideTemplatesThumbnailsPath READ slideTemplatesThumbnailsPath WRITE setSlideTemplatesThumbnailsPath NOTIFY slideTemplatesThumbnailsPathChanged)
    Q_PROPERTY(LogManager* logManager READ logManager NOTIFY logManagerChanged)

    // Media archives, one per kind: their items as list models, import and delete.
    Q_PROPERTY(MediaArchive* images READ images CONSTANT)
    Q_PROPERTY(MediaArchive* sounds READ sounds CONSTANT)
    Q_PROPERTY(MediaArchive* texts READ texts CONSTANT)

    // Tags and filters
    Q_PROPERTY(QStringList avaialableSlideTags READ avaialableSlideTags NOTIFY avaialableSlideTagsChanged)
    Q_PROPERTY(QStringList avaialableMediaTags READ avaialableMediaTags NOTIFY avaialableMediaTagsChanged)
    Q_PROPERTY(QStringList currentSlideFilter READ currentSlideFilter WRITE setCurrentSlideFilter NOTIFY currentSlideFilterChanged)
    Q_PROPERTY(QStringList currentMediaFilter READ currentMediaFilter WRITE setCurrentMediaFilter NOTIFY currentMediaFilterChanged)

    // Slide library: its entries as a list model.
    Q_PROPERTY(SlideLibrary* library READ library CONSTANT)
    Q_PROPERTY(QObject* tempSlide READ tempSlide NOTIFY tempSlideChanged)

    // Timeline: the slides in running order as a list model, their counts and the project's TR.
    Q_PROPERTY(Timeline* timeline READ timeline CONSTANT)

    // Project file
    Q_PROPERTY(QString currentProjectFile READ currentProjectFile WRITE setCurrentProjectFile NOTIFY currentProjectFileChanged)
    Q_PROPERTY(bool projectSaved READ projectSaved WRITE setProjectSaved NOTIFY projectSavedChanged)
    Q_PROPERTY(bool currentProjectIsExported READ currentProjectIsExported WRITE setCurrentProjectIsExported NOTIFY currentProjectIsExportedChanged)
    // New, open, save and close as the interface offers them, with "save first?" on the way.
    Q_PROPERTY(ProjectFlow* projectFlow READ projectFlow CONSTANT)

    // Run control
    Q_PROPERTY(bool running READ running WRITE setRunning NOTIFY runningChanged)
    Q_PROPERTY(bool preview READ preview WRITE setPreview NOTIFY previewChanged)
    Q_PROPERTY(bool engineWaiting READ engineWaiting WRITE setEngineWaiting NOTIFY engineWaitingChanged)
    Q_PROPERTY(QString dummyCountDown READ dummyCountDown WRITE setDummyCountDown NOTIFY dummyCountDownChanged)
    Q_PROPERTY(QString currentRuntimeMsec READ currentRuntimeMsec WRITE setCurrentRuntimeMsec NOTIFY currentRuntimeMsecChanged)
    Q_PROPERTY(QVariantList runtimeSlides READ runtimeSlides NOTIFY runtomeSlidesChanged)

    // Response devices
    Q_PROPERTY(QVariantMap userDevices READ userDevices NOTIFY userDevicesChanged)
    Q_PROPERTY(QString currentUserDevice READ currentUserDevice WRITE setCurrentUserDevice NOTIFY currentUserDeviceChanged)

    // Selection
    Q_PROPERTY(QList<QObject*> modelMultuSelect READ modelMultuSelect NOTIFY modelMultuSelectChanged)

public:
    static ApplicationCore* instance();
    ~ApplicationCore() override;

    // C++ side only: the settings store, the generator and the provider the engine registers.
    QSettings* settings() const;
    Preferences* preferences() const { return m_preferences; }
    SlideCreator* slideCreator() { return m_slideCreator.get(); }
    RunTimeEngine* runTimeEngine();
    TimelineImageProvider* timelineImageProvider() const { return m_imageProvider.get(); }
    // A provider for one QML engine, which owns it, serving this controller's thumbnails.
    QQuickImageProvider* newThumbnailProvider() const;
    // Waits (running the event loop, since the job calls back into this thread) until the
    // background initialisation has finished. For tests and orderly shutdown.
    bool waitForInitialisation(int timeoutMs = 30000);

    // ---- Shell --------------------------------------------------------------------------
    QString applicationPath() const { return m_applicationPath; }
    QString version() const { return m_version; }
    QUrl lastUsedPath() const;
    bool loading() const { return m_loading.load(); }
    QString busyText() const { return m_busyText; }
    QRect mainScreenGeometry() const;
    QRect secondScreenGeoemtry() const;
    int screenCount() const;
    bool expandSecondScreen() const;
    QRect editingDefaultSize() const;
    QString windowBgColor() const;
    QString defaultSlideBgColor() const;
    QString defaultSlideColorFrom() const;
    QString defaultSlideColorTo() const;
    QString defaultBgImage() const;
    int defaultBgFillMode() const;
    bool defaultBgType() const;
    int defaultDuration() const;
    int waitKey() const;
    int dummyScanCount() const;
    // Pilot runs: the application delivers the scanner's pulses itself, one each project TR.
    bool emulateScannerPulses() const;
    QVariantMap serialTrigger() const;
    // Each slide ends at its planned time from the start of the run.
    bool keepSlidesInStep() const;
    int photodiodeCorner() const;
    QString archivePath() const;
    QString tempArchivePath() const;
    QString imagesArchivePath() const;
    QString audioArchivePath() const;
    QString textArchivePath() const;
    QString tempImagesArchivePath() const;
    QString tempAudioArchivePath() const;
    QString tempTextArchivePath() const;
    QString slideTemplatesPath() const;
    QString slideTemplatesThumbnailsPath() const;
    LogManager* logManager() const { return m_logManager; }
    ProjectFlow* projectFlow() const { return m_projectFlow; }

    // ---- Media archive ------------------------------------------------------------------
    MediaArchive* images() const { return m_images; }
    MediaArchive* sounds() const { return m_audio; }
    MediaArchive* texts() const { return m_texts; }

    // ---- Tags and filters ---------------------------------------------------------------
    QStringList avaialableSlideTags() const;
    QStringList avaialableMediaTags() const { return m_avaialableMediaTags; }
    QStringList currentSlideFilter() const;
    QStringList currentMediaFilter() const { return m_currentMediaFilter; }
    // False when the change could not be stored; the object keeps its tags then.
    Q_INVOKABLE bool editTags(QObject* obj, QString tag, bool removeTag = false);
    Q_INVOKABLE void removeAllTagImage(QString tag);
    Q_INVOKABLE void removeAllTagMedia(QString tag);
    Q_INVOKABLE void removeAllTagAudio(QString tag);
    Q_INVOKABLE void removeAllTagText(QString tag);
    Q_INVOKABLE void removeAllTagSlide(QString tag);

    // ---- Text items ---------------------------------------------------------------------
    Q_INVOKABLE bool fileTextNameExist(QString name);
    // Both are false when nothing was stored; an existing text then stays as it was.
    Q_INVOKABLE bool createNewText(QString nameFile, QString newText);
    Q_INVOKABLE bool changeTextByName(QString nameFile, QString newText);

    // ---- Slide library ------------------------------------------------------------------
    SlideLibrary* library() const { return m_library; }
    QObject* tempSlide() const;
    Q_INVOKABLE void editTemplateSlide(QObject* s = nullptr);
    // False when the slide could not be stored; a library slide file keeps its content then.
    Q_INVOKABLE bool acceptTempSlide(QString name = "");
    Q_INVOKABLE void deleteSlide(QString path);
    Q_INVOKABLE bool fileNameExist(QString name);
    Q_INVOKABLE void deleteThumbnail(QString path);
    Q_INVOKABLE void loadTemplateSlides();
    Q_INVOKABLE void asyncLoadTemplateSlides();
    Q_INVOKABLE void importEditingSlide(int index, QString name);
    Q_INVOKABLE void asyncImportEditingSlide(int index, QString name);

    // ---- Timeline -----------------------------------------------------------------------
    Timeline* timeline() const { return m_timeline; }
    Q_INVOKABLE void editTimelineSlide(QObject* s = nullptr);
    Q_INVOKABLE void clear();

    // ---- Project file, export and import ------------------------------------------------
    QString currentProjectFile() const;
    bool projectSaved() const;
    bool currentProjectIsExported() const;
    Q_INVOKABLE void newProject();
    // False when the project file could not be written (it keeps its previous content); an
    // exported project is written in the background and reports through operationFailed.
    Q_INVOKABLE bool saveProject(QString name = "");
    Q_INVOKABLE void openProject(QString path);
    // The demo project of the resources, opened like an exported project: its media stay in
    // the temporary archive, and it has no file of its own, so a Save asks where to write.
    Q_INVOKABLE void openDemoProject();
    static const QString demoProjectPath;
    Q_INVOKABLE void exportProject(QString name);
    Q_INVOKABLE void importTempArchive();

    // ---- Run control --------------------------------------------------------------------
    bool running() const;
    bool preview() const;
    bool engineWaiting() const;
    QString dummyCountDown() const;
    QString currentRuntimeMsec() const;
    QVariantList runtimeSlides() const;
    Q_INVOKABLE void startAdministration(bool preview);
    Q_INVOKABLE void pauseAdministration();
    Q_INVOKABLE void stopAdministration();
    Q_INVOKABLE void keyPressed(int key);
    // Where the logs of this project's runs are kept, as a file URL.
    Q_INVOKABLE QUrl runLogFolder() const;
    // A run kept earlier, read back from its "_log.json" (a file URL or path) in the log
    // window's form (name, totalDuration, slideList, mediaList); empty, with the failure
    // announced, when it cannot be read.
    Q_INVOKABLE QVariantMap readRunLog(QString path);

    // ---- Response devices ---------------------------------------------------------------
    QVariantMap userDevices() const;
    QString currentUserDevice() const;
    // With port settings in serial, a serial device (RunControl::addUserInputDevice).
    Q_INVOKABLE void addUserInputDevice(QString deviceName, QStringList keys, QVariantMap serial = QVariantMap());
    // A serial device's port settings and release bytes; empty for a keyboard device.
    Q_INVOKABLE QVariantMap serialDevice(QString deviceName) const;
    // The serial ports the system offers.
    Q_INVOKABLE QStringList serialPortNames() const;
    Q_INVOKABLE void removeUserInputDevice(QString deviceName);
    Q_INVOKABLE void userInputDevicePressed(QString key);
    Q_INVOKABLE void userInputDeviceReleased(QString key);
    Q_INVOKABLE QString getStringKey(int key);

    // ---- Thumbnails ---------------------------------------------------------------------
    Q_INVOKABLE void getGrabbedImage(QObject* i);

    // ---- Presentation views -------------------------------------------------------------
    // The item of a run copy's document, made through the checked gate for slide documents
    // and placed in container, which owns it; null, with a warning naming the slide, when
    // the document is refused or does not instantiate. The run window's items (runWindow)
    // are watched by its frame stamps.
    Q_INVOKABLE QObject* instantiateRuntimeSlide(QObject* slide, QQuickItem* container, bool runWindow = false);
    // Draws the given slide items once, whole, into their window's back buffer without
    // presenting it: shaders, textures and glyphs are made before the trigger, so that a
    // slide's first real frame costs what later frames cost. The participant sees nothing.
    Q_INVOKABLE void prerenderRuntimeSlides(const QVariantList& items);

    // ---- Selection and formatting -------------------------------------------------------
    QList<QObject*> modelMultuSelect() const;
    Q_INVOKABLE void addElemToMultiSelect(QObject* obj);
    Q_INVOKABLE void removeElemToMultiSelect(QObject* obj);
    Q_INVOKABLE int getMultiSelecLen();
    Q_INVOKABLE void clearListMultiSelect();
    Q_INVOKABLE void setIsSelectedElem(QObject* obj, bool selected);
    Q_INVOKABLE void setShiftClickSelectedElem(QList<QObject*> model, int startIndex, int endIndex);
    Q_INVOKABLE QString formatDateString(QDateTime t, QString format);
    Q_INVOKABLE void gotoAboutUrl(QUrl url);

public slots:
    // Shell
    void setVersion(QString version);
    void setLastUsedPath(QUrl lastUsedPath);
    void setLoading(bool loading);
    void setMainScreenGeometry(QRect mainScreenGeometry);
    void setSecondScreenGeoemtry(QRect secondScreenGeoemtry);
    void setScreenCount(int screenCount);
    void setExpandSecondScreen(bool expandSecondScreen);
    void setEditingDefaultSize(QRect editingDefaultSize);
    void setWindowBgColor(QString windowBgColor);
    void setDefaultSlideBgColor(QString defaultSlideBgColor);
    void setDefaultSlideColorFrom(QString defaultSlideColorFrom);
    void setDefaultSlideColorTo(QString defaultSlideColorTo);
    void setDefaultBgImage(QString defaultBgImage);
    void setDefaultBgFillMode(int defaultBgFillMode);
    void setDefaultBgType(bool defaultBgType);
    void setDefaultDuration(int defaultDuration);
    void setWaitKey(int waitKey);
    void setDummyScanCount(int dummyScanCount);
    void setEmulateScannerPulses(bool emulateScannerPulses);
    void setSerialTrigger(QVariantMap serialTrigger);
    void setKeepSlidesInStep(bool keepSlidesInStep);
    void setPhotodiodeCorner(int photodiodeCorner);
    void setArchivePath(QString archivePath);
    void setTempArchivePath(QString tempArchivePath);
    void setImagesArchivePath(QString imagesArchivePath);
    void setAudioArchivePath(QString audioArchivePath);
    void setTextArchivePath(QString textArchivePath);
    void setTempImagesArchivePath(QString tempImagesArchivePath);
    void setTempAudioArchivePath(QString tempAudioArchivePath);
    void setTempTextArchivePath(QString tempTextArchivePath);
    void setSlideTemplatesPath(QString slideTemplatesPath);
    void setSlideTemplatesThumbnailsPath(QString slideTemplatesThumbnailsPath);
    void deleteAllArray(QList<QObject*>* list);
    void deleteAllSlideList(QList<QVariant>* list);

    // Media archive
    ArchiveImage* addImageToArchive(QString imagePath);
    ArchiveAudio* addAudioToArchive(QString audioPath);
    ArchiveText* addTextToArchive(QString textPath);
    ArchiveImage* addImageToTempArchive(QString imagePath);
    ArchiveAudio* addAudioToTempArchive(QString audioPath);
    ArchiveText* addTextToTempArchive(QString textPath);

    // Tags and filters
    void setCurrentSlideFilter(QStringList currentSlideFilter);
    void setCurrentMediaFilter(QStringList currentMediaFilter);

    // Slide library
    TemplateSlide* addTemplateSlide(QString templateSlides);

    // Project file
    bool readProjectFromXml(QString projectXml, bool projectExported, bool crypted = true);
    void setCurrentProjectFile(QString currentProjectFile);
    void setProjectSaved(bool projectSaved);
    void setCurrentProjectIsExported(bool currentProjectIsExported);

    // Run control
    void setRunning(bool running);
    void setPreview(bool preview);
    void setEngineWaiting(bool engineWaiting);
    void setDummyCountDown(QString dummyCountDown);
    void setCurrentRuntimeMsec(QString currentRuntimeMsec);
    void onCurrentRuntimeMsec(qint64 msec);

    // Response devices
    void setCurrentUserDevice(QString currentUserDevice);

signals:
    // A save, export, import or open that did not happen, in words for the user (a sentence
    // naming the file). Emitted once per failed operation, from the thread that ran it.
    void operationFailed(QString message);
    // An export wrote the project file (a local path), for the user to find it.
    void projectExported(QString filePath);

    // Shell
    void applicationPathChanged(QString applicationPath);
    void versionChanged(QString version);
    void lastUsedPathChanged(QUrl lastUsedPath);
    void loadingChanged(bool loading);
    void busyTextChanged(QString busyText);
    void mainScreenGeometryChanged(QRect mainScreenGeometry);
    void secondScreenGeoemtryChanged(QRect secondScreenGeoemtry);
    void screenCountChanged(int screenCount);
    void expandSecondScreenChanged(bool expandSecondScreen);
    void editingDefaultSizeChanged(QRect editingDefaultSize);
    void windowBgColorChanged(QString windowBgColor);
    void defaultSlideBgColorChanged(QString defaultSlideBgColor);
    void defaultSlideColorFromChanged(QString defaultSlideColorFrom);
    void defaultSlideColorToChanged(QString defaultSlideColorTo);
    void defaultBgImageChanged(QString defaultBgImage);
    void defaultBgFillModeChanged(int defaultBgFillMode);
    void defaultBgTypeChanged(bool defaultBgType);
    void defaultDurationChanged(int defaultDuration);
    void waitKeyChanged(int waitKey);
    void dummyScanCountChanged(int dummyScanCount);
    void emulateScannerPulsesChanged(bool emulateScannerPulses);
    void serialTriggerChanged(QVariantMap serialTrigger);
    void keepSlidesInStepChanged(bool keepSlidesInStep);
    void photodiodeCornerChanged(int photodiodeCorner);
    void archivePathChanged(QString archivePath);
    void tempArchivePathChanged(QString tempArchivePath);
    void imagesArchivePathChanged(QString imagesArchivePath);
    void audioArchivePathChanged(QString audioArchivePath);
    void textArchivePathChanged(QString textArchivePath);
    void tempImagesArchivePathChanged(QString tempImagesArchivePath);
    void tempAudioArchivePathChanged(QString tempAudioArchivePath);
    void tempTextArchivePathChanged(QString tempTextArchivePath);
    void slideTemplatesPathChanged(QString slideTemplatesPath);
    void slideTemplatesThumbnailsPathChanged(QString slideTemplatesThumbnailsPath);
    void logManagerChanged(LogManager* logManager);
    // The blocking requests below are connected to the GUI thread's slot of the same name; the
    // parts now make their items themselves, and the names stay for whoever still calls them.
    void signalDeleteAllArray(QList<QObject*>* list);
    void signalDeleteAllArrayVariant(QList<QVariant>* list);

    // Media archive
    ArchiveImage* signalAddImageToArchive(QString imagePath);
    ArchiveAudio* signalAddAudioToArchive(QString audioPath);
    ArchiveText* signalAddTextToArchive(QString textPath);
    ArchiveImage* signalAddImageToTempArchive(QString imagePath);
    ArchiveAudio* signalAddAudioToTempArchive(QString audioPath);
    ArchiveText* signalAddTextToTempArchive(QString textPath);

    // Tags and filters
    void avaialableSlideTagsChanged(QStringList avaialableSlideTags);
    void avaialableMediaTagsChanged(QStringList avaialableMediaTags);
    void currentSlideFilterChanged(QStringList currentSlideFilter);
    void currentMediaFilterChanged(QStringList currentMediaFilter);

    // Slide library
    void tempSlideChanged(QObject* tempSlide);
    TemplateSlide* signalAddTemplateSlide(QString templateSlide);

    // Timeline
    void addedSlide(QString qmlCode);

    // Project file
    void currentProjectFileChanged(QString currentProjectFile);
    void projectSavedChanged(bool projectSaved);
    void currentProjectIsExportedChanged(bool currentProjectIsExported);
    bool signalReadProjectFromXml(QString projectXml, bool projectExported, bool crypted);

    // Run control
    void runningChanged(bool running);
    void previewChanged(bool preview);
    void engineWaitingChanged(bool engineWaiting);
    void dummyCountDownChanged(QString dummyCountDown);
    void currentRuntimeMsecChanged(QString currentRuntimeMsec);
    void runtomeSlidesChanged(QVariantList editingSlides);
    void startPrefetch();

    // Response devices
    void userDevicesChanged(QVariantMap userDevices);
    void currentUserDeviceChanged(QString currentUserDevice);

    // Selection
    void modelMultuSelectChanged(QList<QObject*> modelMultuSelect);

private:
    explicit ApplicationCore(QObject* parent = nullptr);

    // ---- Shell --------------------------------------------------------------------------
    void backgroundInitialisation();
    // Stops a run in progress and waits for the engine thread to end.
    void stopRunAndWait();
    // Runs f on the GUI thread and waits for it; runs it directly when already there.
    void runOnGuiThread(const std::function<void()>& f);
    // Writes message to the log as a warning and announces it through operationFailed.
    void reportFailure(const QString& message);
    // Writes the files of the run that ended into the folder of runs of the project it ran, or
    // into the application's when that one cannot take them.
    void keepRunLog(const QString& project, const QDateTime& started, bool preview);

    static ApplicationCore* s_instance;
    QMutex m_busyLock;
    int m_busyCount = 0;
    std::atomic<bool> m_loading{false};
    // What the lower layers read of this session (TR, folders, settings, presentation screen).
    SessionContext m_context;
    std::unique_ptr<SlideCreator> m_slideCreator;
    // Shared only with the engines' relays, which hold it weakly.
    std::shared_ptr<TimelineImageProvider> m_imageProvider;
    LogManager* m_logManager = nullptr;
    QFuture<void> m_initFuture;

    QString m_applicationPath;
    QString m_version;

    // ---- Media archives and tags (app/corelibrary.cpp, app/coretags.cpp) -----------------
    // The archive parts forward to: one per kind.
    MediaArchive* mediaArchive(MediaKind kind) const;
    void removeAllTagFrom(MediaKind kind, const QString& tag);
    // Writes a media item's tags into its index; false (with the reason) when it could not.
    bool storeMediaTags(QObject* item, const QStringList& tags, QString* error);
    // Adds the tags a load found to the media tag list; the load announces the list once its
    // items are announced.
    void addLoadedMediaTags(const QStringList& tags);
    QStringList m_avaialableMediaTags;
    QStringList m_currentMediaFilter;

    // ---- Timeline and project -----------------------------------------------------------
    // Hands the timeline and the project what they need of the archive and the library, and
    // makes their notifiers the controller's.
    void wireTimelineAndProject();

    // ---- Parts (children of the controller) ----------------------------------------------
    // Empties the multi-selection (items deselected) and signals it; callable from any thread.
    void resetMultiSelect();
    Preferences* m_preferences = nullptr;
    RunControl* m_run = nullptr;
    MultiSelection* m_selection = nullptr;
    MediaArchive* m_images = nullptr;
    MediaArchive* m_audio = nullptr;
    MediaArchive* m_texts = nullptr;
    SlideLibrary* m_library = nullptr;
    Timeline* m_timeline = nullptr;
    CurrentProject* m_project = nullptr;
    ProjectFlow* m_projectFlow = nullptr;
    QString m_busyText;
};
