#include "app/applicationcore.h"

#include "model/slide.h"

// The slide library of the controller.

QList<QObject*> ApplicationCore::templateSlides() const { return m_templateSlides; }
QObject* ApplicationCore::tempSlide() const { return m_tempSlide; }
void ApplicationCore::editTemplateSlide(QObject*) {}
void ApplicationCore::acceptTempSlide(QString) {}
void ApplicationCore::deleteSlide(QString) {}
bool ApplicationCore::fileNameExist(QString) { return false; }
void ApplicationCore::deleteThumbnail(QString) {}
void ApplicationCore::loadTemplateSlides() {}
void ApplicationCore::asyncLoadTemplateSlides() {}
void ApplicationCore::importEditingSlide(int, QString) {}
void ApplicationCore::asyncImportEditingSlide(int, QString) {}
TemplateSlide* ApplicationCore::addTemplateSlide(QString) { return nullptr; }
