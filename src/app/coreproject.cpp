#include "app/applicationcore.h"

#include "project/currentproject.h"
#include "project/timeline.h"

// The controller's timeline names, forwarded to the Timeline part.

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
