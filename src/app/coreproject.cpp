#include "app/applicationcore.h"

#include "project/currentproject.h"
#include "project/timeline.h"

// The controller's timeline and project names, forwarded to the Timeline and CurrentProject parts.

// ---- Timeline and project -------------------------------------------------------------------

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
    // The interface's way to the TR: a change the project must save.
    if (value == m_timeline->currentProjectTRDuration())
        return;
    m_timeline->setCurrentProjectTRDuration(value);
    m_project->markChanged();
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
