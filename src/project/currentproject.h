#pragma once

#include "library/mediakind.h"
#include "util/handoff.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>

class GenericTaggableObject;
class Preferences;
class SessionContext;
class Slide;
class SlideCreator;
class Timeline;
class TimelineImageProvider;
struct ProjectXmlSlide;

// The project being edited: its file, whether it is saved and whether it is an exported one
// (its media still in the temporary archive); new, save, open, export and the import of an
// exported project's media and slides into the archive and the library. It reads into and
// writes from the timeline. Open, export and import run on the global pool and change state on
// the GUI thread, where this object lives. An open reads the whole file before anything of the
// open project changes: a file that cannot be read leaves it as it was, and what could be read
// of a damaged one replaces it only when the user says so (finishOpen).
class CurrentProject : public QObject
{
    Q_OBJECT

    Q_PROPERTY(QString currentProjectFile READ currentProjectFile WRITE setCurrentProjectFile NOTIFY currentProjectFileChanged)
    Q_PROPERTY(bool projectSaved READ projectSaved WRITE setProjectSaved NOTIFY projectSavedChanged)
    Q_PROPERTY(bool currentProjectIsExported READ currentProjectIsExported WRITE setCurrentProjectIsExported
                   NOTIFY currentProjectIsExportedChanged)

public:
    // What the project needs of the media archive and the slide library.
    struct Hooks
    {
        // Adds a file unpacked from a project to the kind's temporary archive. Worker thread.
        std::function<GenericTaggableObject*(MediaKind kind, const QString& path)> addToTempArchive;
        // The md5s of the kind's archive items. GUI thread.
        std::function<QSet<QString>(MediaKind kind)> archiveMd5s;
        // Stores the files in the kind's archive; the names of those that could not be. Worker.
        std::function<QStringList(MediaKind kind, const QList<QUrl>& urls)> importMedia;
        // Reads the kind's archive again. Worker thread.
        std::function<void(MediaKind kind)> reloadArchive;
        // Announces that the kind's temporary list changed. GUI thread.
        std::function<void(MediaKind kind)> tempArchiveChanged;
        // The names of the library's slides. GUI thread.
        std::function<QSet<QString>()> templateNames;
        // Stores the timeline's slides in the library; the names of those that could not be.
        // Worker thread.
        std::function<QStringList()> importTimelineSlides;
        // Empties the editor's working slide. GUI thread.
        std::function<void()> clearWorkingSlide;
    };

    // startUp is the application's background start-up, which an open waits for.
    CurrentProject(SessionContext* context, Preferences* preferences, Timeline* timeline, SlideCreator* slideCreator,
                   TimelineImageProvider* images, PoolTask* startUp, Hooks hooks,
                   QObject* parent = nullptr);

    QString currentProjectFile() const { return m_currentProjectFile; }
    bool projectSaved() const { return m_projectSaved; }
    bool currentProjectIsExported() const { return m_currentProjectIsExported; }
    void setCurrentProjectFile(const QString& currentProjectFile);
    void setProjectSaved(bool projectSaved);
    void setCurrentProjectIsExported(bool currentProjectIsExported);

    // A change the user would lose without a save: the project is unsaved now, unless it is
    // again what a new project is.
    void markChanged();

    Q_INVOKABLE void newProject();
    // False when the project file could not be written (it keeps its previous content); an
    // exported project is written in the background and reports through failed. Either way
    // saveFinished follows, and the project counts as saved only once its file is written.
    Q_INVOKABLE bool saveProject(const QString& name = QString());
    Q_INVOKABLE void openProject(const QString& path);
    // After openIncomplete: keep what could be read as a project without a file (true), or
    // leave the project open before as it is.
    void finishOpen(bool keep);
    // The demo project of the resources, opened like an exported project: its media stay in
    // the temporary archive, and it has no file of its own, so a Save asks where to write.
    Q_INVOKABLE void openDemoProject();
    static constexpr char demoProjectPath[] = ":/demo/VorelianDemo.ekpx";
    Q_INVOKABLE void exportProject(const QString& name);
    Q_INVOKABLE void importTempArchive();
    // Appends the slides of a project description to the timeline; true when one of them names
    // a slide the library does not hold.
    bool readProjectFromXml(const QString& projectXml, bool projectExported, bool crypted);
    // Waits for open, export and import, running the event loop, since they call back into
    // this thread.
    void waitForProjectTasks();

signals:
    void currentProjectFileChanged(QString currentProjectFile);
    void projectSavedChanged(bool projectSaved);
    void currentProjectIsExportedChanged(bool currentProjectIsExported);
    // The busy cover, up while an open, export or import runs.
    void loading(bool loading);
    // A save, export, import or open that did not happen, in words for the user. Emitted from
    // the thread that ran it.
    void failed(QString message);
    // An export wrote the project file (a local path).
    void exported(QString filePath);
    // A save (or the export a save of an exported project is) has ended; saved when written.
    void saveFinished(bool saved);
    // How far a long open has come, for the busy cover; empty at its end. GUI thread.
    void progress(QString text);
    // Part of the file being opened could not be read; the message says what and asks
    // whether to keep the rest. finishOpen answers.
    void openIncomplete(QString message);

private:
    // A project file read whole, waiting to replace the open project.
    struct OpenedProject;
    struct OpenedProjectDeleter
    {
        void operator()(OpenedProject* opened) const;
    };
    using OpenedProjectPtr = std::unique_ptr<OpenedProject, OpenedProjectDeleter>;

    void startProjectTask(const std::function<void()>& task);
    // The body of an open, on a pool thread; named: the file becomes the current project file.
    void readProjectFile(const QString& path, bool named);
    // Makes the file read the open project (GUI thread); complete: nothing of it was lost, so
    // it is saved as it is and, when named, keeps its file.
    void commitOpen(OpenedProject* opened, bool complete);
    // Starts writing the exported project; asSave: it then counts as saved, and saveFinished
    // reports the end.
    void startExport(const QString& name, bool asSave);
    // What reading a project's slides found so far.
    struct ProjectSlidesRead
    {
        int refused = 0;
        bool allTemplatesFound = true;
    };
    // The timeline slide of one project entry whose code is already deciphered (GUI thread);
    // null when refused. A slide whose library name is not among templateNames clears
    // allTemplatesFound.
    Slide* buildProjectSlide(const ProjectXmlSlide& entry, bool projectExported, const QSet<QString>& templateNames,
                             ProjectSlidesRead* read);
    // The project's TR when it is one the interface offers; otherwise the default, with a warning.
    void applyProjectTrTime(bool hasTrTime, int trTime, const QString& text);
    void runOnGuiThread(const std::function<void()>& f);
    // Emits failed; named so that a local list of failures cannot hide the signal.
    void reportFailure(const QString& message);

    SessionContext* m_context = nullptr;
    Preferences* m_preferences = nullptr;
    Timeline* m_timeline = nullptr;
    SlideCreator* m_slideCreator = nullptr;
    TimelineImageProvider* m_images = nullptr;
    PoolTask* m_startUp = nullptr;
    Hooks m_hooks;
    QList<PoolTask> m_projectTasks;
    OpenedProjectPtr m_pendingOpen;
    // Counts the changes, so that a save finishing in the background knows whether it wrote
    // the project as it is now.
    quint64 m_changes = 0;
    QString m_currentProjectFile;
    bool m_projectSaved = true;
    bool m_currentProjectIsExported = false;
};
