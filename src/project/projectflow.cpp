/*
 * Runs the file actions as a small state machine held in m_step and m_action. New, open, demo and
 * close go through begin(), which notes the action and either asks first or goes straight to
 * proceed(); the two save requests skip the question. Answers, dialog results and notices come
 * back through the public methods, which drop a call that does not fit the current step;
 * openIncomplete() alone is taken in every step. proceed() carries out the noted action once the
 * unsaved work is settled, and reset() ends it.
 */
#include "project/projectflow.h"

ProjectFlow::ProjectFlow(Hooks hooks, QObject* parent)
    : QObject(parent)
    , m_hooks(std::move(hooks))
{
}

void ProjectFlow::requestNew()
{
    begin(NewProject);
}

void ProjectFlow::requestOpen()
{
    begin(OpenProject);
}

void ProjectFlow::requestOpenDemo()
{
    begin(OpenDemo);
}

bool ProjectFlow::requestClose()
{
    // Nothing to save and no run to stop: the window may go at once.
    const bool now = m_step == Idle && m_hooks.projectSaved() && !m_hooks.running();
    // The result is worked out before this call, since begin() changes the step and may emit
    // quitApplication() before it returns.
    begin(CloseWindow);
    return now;
}

void ProjectFlow::requestSave()
{
    if (m_step != Idle)
        return;
    m_action = SaveOnly;
    const QString file = m_hooks.projectFile();
    if (file.isEmpty()) {
        setStep(ChoosingSaveFile);
        emit chooseFile(QStringLiteral("save"));
        return;
    }
    saveInto(file);
}

void ProjectFlow::requestSaveAs()
{
    if (m_step != Idle)
        return;
    m_action = SaveOnly;
    setStep(ChoosingSaveFile);
    emit chooseFile(QStringLiteral("save"));
}

bool ProjectFlow::begin(Action action)
{
    if (m_step != Idle)
        return false;
    m_action = action;
    if (!m_hooks.projectSaved()) {
        // The step is set before the signal, so a slot that calls answerSave() directly is not
        // turned away.
        setStep(AskingSave);
        emit askToSave();
        return true;
    }
    proceed();
    return true;
}

void ProjectFlow::answerSave(int answer)
{
    if (m_step != AskingSave)
        return;
    switch (answer) {
    case Yes: {
        const QString file = m_hooks.projectFile();
        if (file.isEmpty()) {
            setStep(ChoosingSaveFile);
            emit chooseFile(QStringLiteral("save"));
        } else {
            saveInto(file);
        }
        break;
    }
    case No:
        proceed();
        break;
    // Cancel and every value outside the enum end here, with nothing saved or discarded.
    default:
        reset();
        break;
    }
}

void ProjectFlow::fileChosen(const QString& url)
{
    if (m_step == ChoosingSaveFile) {
        saveInto(url);
    } else if (m_step == ChoosingOpenFile) {
        // Back to Idle before the hook runs: if the open calls openIncomplete() from within, a
        // later reset would wipe out its AskingKeep step.
        reset();
        m_hooks.open(url);
    }
}

void ProjectFlow::fileCancelled()
{
    if (m_step == ChoosingSaveFile || m_step == ChoosingOpenFile)
        reset();
}

void ProjectFlow::saveInto(const QString& path)
{
    // Set before the hook, because saveFinished() ignores a result in another step, even one that
    // arrives during the call.
    setStep(Saving);
    m_hooks.save(path);
}

void ProjectFlow::saveFinished(bool saved)
{
    if (m_step != Saving)
        return;
    // A failed save was reported by the project; what was to follow must not cost the work.
    if (saved)
        proceed();
    else
        reset();
}

void ProjectFlow::proceed()
{
    switch (m_action) {
    case NewProject:
        reset();
        m_hooks.newProject();
        break;
    case OpenProject:
        setStep(ChoosingOpenFile);
        emit chooseFile(QStringLiteral("open"));
        break;
    case OpenDemo:
        reset();
        m_hooks.openDemo();
        break;
    case CloseWindow:
        if (m_hooks.running()) {
            // The action pauses here; runningChanged(false) completes it and quits with afterRun
            // true.
            setStep(StoppingRun);
            m_hooks.stopRun();
            return;
        }
        reset();
        emit quitApplication(false);
        break;
    case SaveOnly:
    case NoAction:
        reset();
        break;
    }
}

void ProjectFlow::runningChanged(bool running)
{
    if (running || m_step != StoppingRun)
        return;
    reset();
    emit quitApplication(true);
}

void ProjectFlow::openIncomplete(const QString& message)
{
    // Comes from an open started earlier, whatever is under way now; the answer ends both.
    m_action = NoAction;
    setStep(AskingKeep);
    emit askToKeep(message);
}

void ProjectFlow::answerKeep(bool keep)
{
    if (m_step != AskingKeep)
        return;
    reset();
    m_hooks.finishOpen(keep);
}

void ProjectFlow::setStep(Step step)
{
    if (m_step == step)
        return;
    m_step = step;
    emit stepChanged(m_step);
}

void ProjectFlow::reset()
{
    m_action = NoAction;
    setStep(Idle);
}
