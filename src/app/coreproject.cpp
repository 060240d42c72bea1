/*
 * Hands the project's state, its setters and the new, save, open, export and import calls to
 * m_project, which holds the state; nothing is cached or checked on the way. Saving and reading
 * from XML return the part's own result. The other operations return nothing, so their callers
 * learn of a failure through operationFailed, not from the call.
 */
#include "app/applicationcore.h"

#include "project/currentproject.h"
#include "project/timeline.h"

// The controller's timeline and project names, forwarded to the Timeline and CurrentProject parts.

// ---- Timeline and project -------------------------------------------------------------------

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
    // Emits nothing itself: the change is announced by the part, whose notifiers
    // wireTimelineAndProject makes the controller's.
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
