#include "app/applicationcore.h"

#include <QDebug>

// Project files of the controller.

void ApplicationCore::newProject() {}
void ApplicationCore::saveProject(QString) {}
void ApplicationCore::openProject(QString path)
{
    qDebug().noquote() << QStringLiteral("Open project ") + path;
}
bool ApplicationCore::readProjectFromXml(QString, bool, bool) { return false; }
void ApplicationCore::setCurrentProjectFile(QString) {}
void ApplicationCore::setProjectSaved(bool) {}
void ApplicationCore::setCurrentProjectIsExported(bool) {}
