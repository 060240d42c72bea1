#pragma once

#include <QObject>
#include <QString>

#include <functional>

// The file actions that may cost unsaved work (new, open, the demo, closing the window, save
// and save as), one at a time: each asks "save first?" when the project has unsaved changes,
// has a file chosen where one is needed, waits for a save to have succeeded before it goes on,
// and stops a run before the application quits. Cancel, a cancelled file dialog or a failed
// save abandons the whole action and leaves nothing waiting. Also asks whether to keep what
// could be read of a damaged project. The interface only shows the questions and dialogs this
// asks for and hands back the answers. GUI thread.
class ProjectFlow : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int step READ step NOTIFY stepChanged)

public:
    enum Answer { Yes, No, Cancel };
    Q_ENUM(Answer)

    // Where an action stands.
    enum Step {
        Idle,
        // "save first?" is shown.
        AskingSave,
        // The file dialog is shown to save into.
        ChoosingSaveFile,
        // A save has started and its end is awaited.
        Saving,
        // The file dialog is shown to open from.
        ChoosingOpenFile,
        // The run is being stopped so that the application can quit.
        StoppingRun,
        // "keep what could be read?" is shown.
        AskingKeep
    };
    Q_ENUM(Step)

    // What the flow does to the project and the run.
    struct Hooks
    {
        std::function<bool()> projectSaved;
        std::function<QString()> projectFile;
        // Starts a save into the path; its end comes through saveFinished.
        std::function<void(const QString& path)> save;
        std::function<void(const QString& path)> open;
        std::function<void()> openDemo;
        std::function<void()> newProject;
        std::function<bool()> running;
        std::function<void()> stopRun;
        // Takes (true) or drops what could be read of a damaged project.
        std::function<void(bool keep)> finishOpen;
    };

    explicit ProjectFlow(Hooks hooks, QObject* parent = nullptr);

    int step() const { return m_step; }

    Q_INVOKABLE void requestNew();
    Q_INVOKABLE void requestOpen();
    Q_INVOKABLE void requestOpenDemo();
    // The window was asked to close: true when it may close at once (quitApplication then
    // follows); otherwise the flow asks, saves or stops the run first.
    Q_INVOKABLE bool requestClose();
    // File > Save: into the project's file, or into one chosen first.
    Q_INVOKABLE void requestSave();
    Q_INVOKABLE void requestSaveAs();

    // The answer to "save first?"; closing the question is Cancel.
    Q_INVOKABLE void answerSave(int answer);
    // The file dialog shown for the flow, accepted or cancelled.
    Q_INVOKABLE void fileChosen(const QString& url);
    Q_INVOKABLE void fileCancelled();
    // The answer to "keep what could be read?"; closing the question is No.
    Q_INVOKABLE void answerKeep(bool keep);

    // The project's notices.
    void saveFinished(bool saved);
    void openIncomplete(const QString& message);
    void runningChanged(bool running);

signals:
    void stepChanged(int step);
    void askToSave();
    // mode "save" or "open".
    void chooseFile(QString mode);
    void askToKeep(QString message);
    // Everything is saved or discarded as the user chose, and no run is on. afterRun: a run
    // was stopped for it.
    void quitApplication(bool afterRun);

private:
    enum Action { NoAction, NewProject, OpenProject, OpenDemo, CloseWindow, SaveOnly };

    // Starts action unless another one is under way.
    bool begin(Action action);
    // The action itself, once the unsaved changes are saved or given up.
    void proceed();
    void saveInto(const QString& path);
    void setStep(Step step);
    void reset();

    Hooks m_hooks;
    Action m_action = NoAction;
    Step m_step = Idle;
};
