#include "app/applicationcore.h"

// Response devices of the controller.

void ApplicationCore::addUserInputDevice(QString, QStringList) {}
void ApplicationCore::removeUserInputDevice(QString) {}
void ApplicationCore::userInputDevicePressed(QString) {}
void ApplicationCore::userInputDeviceReleased(QString) {}
QString ApplicationCore::getStringKey(int) { return QString(); }

void ApplicationCore::setCurrentUserDevice(QString value)
{
    if (m_currentUserDevice == value)
        return;
    m_currentUserDevice = value;
    m_settings->setValue(QStringLiteral("currentUserDevice"), value);
    emit currentUserDeviceChanged(value);
}
