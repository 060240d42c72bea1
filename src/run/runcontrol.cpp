#include "app/applicationcore.h"

// Run control of the controller.

void ApplicationCore::startAdministration(bool) {}
void ApplicationCore::pauseAdministration() {}
void ApplicationCore::stopAdministration() {}
void ApplicationCore::keyPressed(int) {}

void ApplicationCore::setRunning(bool value)
{
    if (m_running == value)
        return;
    m_running = value;
    emit runningChanged(value);
}

void ApplicationCore::setPreview(bool) {}
void ApplicationCore::setEngineWaiting(bool) {}
void ApplicationCore::setDummyCountDown(QString) {}
void ApplicationCore::setCurrentRuntimeMsec(QString) {}
void ApplicationCore::onCurrentRuntimeMsec(qint64) {}
