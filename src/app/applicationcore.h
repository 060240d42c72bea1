#pragma once

#include "library/mediakind.h"
#include "util/handoff.h"
#include "util/sessioncontext.h"

#include <QDateTime>
#include <QList>
#include <mutex>
#include <QObject>
#include <QSettings>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <atomic>
#include <functional>
#include <memory>

// The parts are declared only: a change to one of them rebuilds what uses that part, not every
// file that reaches the controller. The controller's own source sees them whole (its
// meta-object code is compiled there).
class ArchiveAudio;
class ArchiveImage;
class ArchiveText;
class CurrentProject;
class LibraryTags;
class LogManager;
class MediaArchive;
class MultiSelection;
class Preferences;
class ProjectFlow;
class RunControl;
class SlideCreator;
class SlideLibrary;
class SlideViews;
class Timeline;
class QQuickImageProvider;
class QQuickItem;
class TemplateSlide;
class TimelineImageProvider;

// The one object through which the interface reaches the whole system ("appCore" in QML). It
// starts the application and owns the parts, their needs of one another wired here. Each part
// is reached as its constant property (appCore.preferences, .run, .project, .projectFlow,
// .timeline, .images, .sounds, .texts, .library, .tags, .selection, .views, .logManager) and
// declares its own properties, invokables and signals. Kept here besides: the names stored
// slide documents read (the media folders, the run copies). The lower layers read the session
// through the SessionContext it keeps current, never through it.
class ApplicationCore : public QObject
{
    Q_OBJECT

    // Shell: version, busy counter, the parts
    Q_PROPERTY(QString applicationPath READ applicationPath NOTIFY applicationPathChanged)
    Q_PROPERTY(QString version READ version WRITE setVersion NOTIFY versionChanged)
    Q_PROPERTY(bool loading READ loading WRITE setLoading NOTIFY loadingChanged)
    // What the busy cover says about long work under way; empty when it says nothing.
    Q_PROPERTY(QString busyText READ busyText NOTIFY busyTextChanged)
    // The user's preferences: folders, screens, the defaults of new slides and of runs.
    Q_PROPERTY(Preferences* preferences READ preferences CONSTANT)
    // The media folders, read by the slide documents the generator writes.
    Q_PROPERTY(QString imagesArchivePath READ imagesArchivePath NOTIFY imagesArchivePathChanged)
    Q_PROPERTY(QString audioArchivePath READ audioArchivePath NOTIFY audioArchivePathChanged)
    Q_PROPERTY(QString textArchivePath READ textArchivePath NOTIFY textArchivePathChanged)
    Q_PROPERTY(QString tempImagesArchivePath READ tempImagesArchivePath NOTIFY tempImagesArchivePathChanged)
    Q_PROPERTY(QString tempAudioArchivePath READ tempAudioArchivePath NOTIFY tempAudioArchivePathChanged)
    Q_PROPERTY(QString tempTextArchivePath READ tempTextArchivePath NOTIFY tempTextArchivePathChanged)
    Q_PROPERTY(LogManager* logManager READ logManager CONSTANT)

    // Media archives, one per kind: their items as list models, import and delete.
    Q_PROPERTY(MediaArchive* images READ images CONSTANT)
    Q_PROPERTY(MediaArchive* sounds READ sounds CONSTANT)
    Q_PROPERTY(MediaArchive* texts READ texts CONSTANT)

    // The tags known to the libraries, the browsers' filters and the editing of tags.
    Q_PROPERTY(LibraryTags* tags READ tags CONSTANT)

    // Slide library: its entries as a list model, its editing calls and the editor's working slide.
    Q_PROPERTY(SlideLibrary* library READ library CONSTANT)

    // Timeline: the slides in running order as a list model, their counts and the project's TR.
    Q_PROPERTY(Timeline* timeline READ timeline CONSTANT)

    // The project being edited: its file, new, save, open, export and import.
    Q_PROPERTY(CurrentProject* project READ project CONSTANT)
    // New, open, save and close as the interface offers them, with "save first?" on the way.
    Q_PROPERTY(ProjectFlow* projectFlow READ projectFlow CONSTANT)

    // Runs and previews with the response devices.
    Q_PROPERTY(RunControl* run READ run CONSTANT)
    // The run copies of the timeline slides, which the run's slide documents read.
    Q_PROPERTY(QVariantList runtimeSlides READ runtimeSlides NOTIFY runtomeSlidesChanged)
    // The run copies' items in the preview panel and the run window.
    Q_PROPERTY(SlideViews* views READ views CONSTANT)

    // The items picked together in a browser, with the rules of clicks, presses and ranges.
    Q_PROPERTY(MultiSelection* selection READ selection CONSTANT)

public:
    static ApplicationCore* instance();
    ~ApplicationCore() override;

    // C++ side only: the settings store, the generator and the provider the engine registers.
    QSettings* settings() const;
    Preferences* preferences() const { return m_preferences; }
    SlideCreator* slideCreator() { return m_slideCreator.get(); }
    TimelineImageProvider* timelineImageProvider() const { return m_imageProvider.get(); }
    // A provider for one QML engine, which owns it, serving this controller's thumbnails.
    QQuickImageProvider* newThumbnailProvider() const;
    // Waits (running the event loop, since the job calls back into this thread) until the
    // background initialisation has finished. For tests and orderly shutdown.
    bool waitForInitialisation(int timeoutMs = 30000);

    // ---- Shell --------------------------------------------------------------------------
    QString applicationPath() const { return m_applicationPath; }
    QString version() const { return m_version; }
    bool loading() const { return m_loading.load(); }
    QString busyText() const { return m_busyText; }
    QString imagesArchivePath() const;
    QString audioArchivePath() const;
    QString textArchivePath() const;
    QString tempImagesArchivePath() const;
    QString tempAudioArchivePath() const;
    QString tempTextArchivePath() const;
    LogManager* logManager() const { return m_logManager; }
    ProjectFlow* projectFlow() const { return m_projectFlow; }

    // ---- Media archive ------------------------------------------------------------------
    MediaArchive* images() const { return m_images; }
    MediaArchive* sounds() const { return m_audio; }
    MediaArchive* texts() const { return m_texts; }

    // ---- Tags, filters and the selection ------------------------------------------------
    LibraryTags* tags() const { return m_tags; }
    MultiSelection* selection() const { return m_selection; }

    // ---- Slide library ------------------------------------------------------------------
    SlideLibrary* library() const { return m_library; }

    // ---- Timeline -----------------------------------------------------------------------
    Timeline* timeline() const { return m_timeline; }
    Q_INVOKABLE void clear();

    // ---- Project file, export and import ------------------------------------------------
    CurrentProject* project() const { return m_project; }

    // ---- Run control --------------------------------------------------------------------
    RunControl* run() const { return m_run; }
    QVariantList runtimeSlides() const;

    // ---- Presentation views -------------------------------------------------------------
    SlideViews* views() const { return m_views; }

    // ---- Formatting and links -----------------------------------------------------------
    Q_INVOKABLE QString formatDateString(QDateTime t, QString format);
    Q_INVOKABLE void gotoAboutUrl(QUrl url);

public slots:
    // Shell
    void setVersion(QString version);
    void setLoading(bool loading);

signals:
    // A save, export, import or open that did not happen, in words for the user (a sentence
    // naming the file). Emitted once per failed operation, from the thread that ran it.
    void operationFailed(QString message);
    // An export wrote the project file (a local path), for the user to find it.
    void projectExported(QString filePath);

    // Shell
    void applicationPathChanged(QString applicationPath);
    void versionChanged(QString version);
    void loadingChanged(bool loading);
    void busyTextChanged(QString busyText);
    void imagesArchivePathChanged(QString imagesArchivePath);
    void audioArchivePathChanged(QString audioArchivePath);
    void textArchivePathChanged(QString textArchivePath);
    void tempImagesArchivePathChanged(QString tempImagesArchivePath);
    void tempAudioArchivePathChanged(QString tempAudioArchivePath);
    void tempTextArchivePathChanged(QString tempTextArchivePath);

    // Run control
    void runtomeSlidesChanged(QVariantList editingSlides);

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
    std::mutex m_busyLock;
    int m_busyCount = 0;
    std::atomic<bool> m_loading{false};
    // What the lower layers read of this session (TR, folders, settings, presentation screen).
    SessionContext m_context;
    std::unique_ptr<SlideCreator> m_slideCreator;
    // Shared only with the engines' relays, which hold it weakly.
    std::shared_ptr<TimelineImageProvider> m_imageProvider;
    LogManager* m_logManager = nullptr;
    PoolTask m_initTask;

    QString m_applicationPath;
    QString m_version;

    // ---- Media archives (app/corelibrary.cpp) --------------------------------------------
    // The archive part of one kind.
    MediaArchive* mediaArchive(MediaKind kind) const;

    // ---- Timeline and project -----------------------------------------------------------
    // Hands the timeline and the project what they need of the archive and the library, and
    // makes their notifiers the controller's.
    void wireTimelineAndProject();

    // ---- Parts (children of the controller) ----------------------------------------------
    Preferences* m_preferences = nullptr;
    RunControl* m_run = nullptr;
    SlideViews* m_views = nullptr;
    MultiSelection* m_selection = nullptr;
    MediaArchive* m_images = nullptr;
    MediaArchive* m_audio = nullptr;
    MediaArchive* m_texts = nullptr;
    SlideLibrary* m_library = nullptr;
    LibraryTags* m_tags = nullptr;
    Timeline* m_timeline = nullptr;
    CurrentProject* m_project = nullptr;
    ProjectFlow* m_projectFlow = nullptr;
    QString m_busyText;
};
