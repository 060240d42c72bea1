#include "app/applicationcore.h"

// Tags and filters of the controller.

void ApplicationCore::editTags(QObject*, QString, bool) {}
void ApplicationCore::removeAllTagImage(QString) {}
void ApplicationCore::removeAllTagMedia(QString) {}
void ApplicationCore::removeAllTagAudio(QString) {}
void ApplicationCore::removeAllTagText(QString) {}
void ApplicationCore::removeAllTagSlide(QString) {}
void ApplicationCore::setCurrentSlideFilter(QStringList) {}
void ApplicationCore::setCurrentMediaFilter(QStringList) {}
