#include "app/applicationcore.h"

// Selection and formatting operations the interface uses.

void ApplicationCore::addElemToMultiSelect(QObject*) {}
void ApplicationCore::removeElemToMultiSelect(QObject*) {}
int ApplicationCore::getMultiSelecLen() { return 0; }
void ApplicationCore::clearListMultiSelect() {}
void ApplicationCore::setIsSelectedElem(QObject*, bool) {}
void ApplicationCore::setShiftClickSelectedElem(QList<QObject*>, int, int) {}
QString ApplicationCore::formatDateString(QDateTime, QString) { return QString(); }
void ApplicationCore::gotoAboutUrl(QUrl) {}
