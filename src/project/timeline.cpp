#include "app/applicationcore.h"

// Timeline editing of the controller.

void ApplicationCore::editTimelineSlide(QObject*) {}
void ApplicationCore::addSlideToTimeLine(QString) {}
void ApplicationCore::replaceSlide(int, QString) {}
void ApplicationCore::moveSlide(int, int) {}
void ApplicationCore::removeSlide(int) {}
void ApplicationCore::refreshTimeline() {}
void ApplicationCore::clear() {}
void ApplicationCore::onEditSlideChanged(QVariantList) {}

void ApplicationCore::setCurrentProjectTRDuration(int value)
{
    if (m_currentProjectTRDuration == value)
        return;
    m_currentProjectTRDuration = value;
    refreshTimeline();
    emit currentProjectTRDurationChanged(value);
}

void ApplicationCore::setCurrTotalDuration(int) {}
void ApplicationCore::setCurrRestCount(int) {}
void ApplicationCore::setCurrImagesCount(int) {}
void ApplicationCore::setCurrAudioCount(int) {}
void ApplicationCore::setCurrTextCount(int) {}
void ApplicationCore::setCurrSlideCount(int) {}
void ApplicationCore::setCurrElementsCount(int) {}
