#include "app/applicationcore.h"

// Text items of the controller.

bool ApplicationCore::fileTextNameExist(QString) { return false; }
void ApplicationCore::createNewText(QString, QString) {}
void ApplicationCore::changeTextByName(QString, QString) {}
