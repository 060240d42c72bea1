#include "app/applicationcore.h"

#include "util/preferences.h"

// The controller's preference names, forwarded to the Preferences part.

// ---- Preferences ----------------------------------------------------------------------------

QSettings* ApplicationCore::settings() const
{
    return m_preferences->settings();
}

QUrl ApplicationCore::lastUsedPath() const
{
    return m_preferences->lastUsedPath();
}

void ApplicationCore::setLastUsedPath(QUrl value)
{
    m_preferences->setLastUsedPath(value);
}

QRect ApplicationCore::mainScreenGeometry() const
{
    return m_preferences->mainScreenGeometry();
}

void ApplicationCore::setMainScreenGeometry(QRect value)
{
    m_preferences->setMainScreenGeometry(value);
}

QRect ApplicationCore::secondScreenGeoemtry() const
{
    return m_preferences->secondScreenGeoemtry();
}

void ApplicationCore::setSecondScreenGeoemtry(QRect value)
{
    m_preferences->setSecondScreenGeoemtry(value);
}

int ApplicationCore::screenCount() const
{
    return m_preferences->screenCount();
}

void ApplicationCore::setScreenCount(int value)
{
    m_preferences->setScreenCount(value);
}

bool ApplicationCore::expandSecondScreen() const
{
    return m_preferences->expandSecondScreen();
}

void ApplicationCore::setExpandSecondScreen(bool value)
{
    m_preferences->setExpandSecondScreen(value);
}

QRect ApplicationCore::editingDefaultSize() const
{
    return m_preferences->editingDefaultSize();
}

void ApplicationCore::setEditingDefaultSize(QRect value)
{
    m_preferences->setEditingDefaultSize(value);
}

QString ApplicationCore::windowBgColor() const
{
    return m_preferences->windowBgColor();
}

void ApplicationCore::setWindowBgColor(QString value)
{
    m_preferences->setWindowBgColor(value);
}

QString ApplicationCore::defaultSlideBgColor() const
{
    return m_preferences->defaultSlideBgColor();
}

void ApplicationCore::setDefaultSlideBgColor(QString value)
{
    m_preferences->setDefaultSlideBgColor(value);
}

QString ApplicationCore::defaultSlideColorFrom() const
{
    return m_preferences->defaultSlideColorFrom();
}

void ApplicationCore::setDefaultSlideColorFrom(QString value)
{
    m_preferences->setDefaultSlideColorFrom(value);
}

QString ApplicationCore::defaultSlideColorTo() const
{
    return m_preferences->defaultSlideColorTo();
}

void ApplicationCore::setDefaultSlideColorTo(QString value)
{
    m_preferences->setDefaultSlideColorTo(value);
}

QString ApplicationCore::defaultBgImage() const
{
    return m_preferences->defaultBgImage();
}

void ApplicationCore::setDefaultBgImage(QString value)
{
    m_preferences->setDefaultBgImage(value);
}

int ApplicationCore::defaultBgFillMode() const
{
    return m_preferences->defaultBgFillMode();
}

void ApplicationCore::setDefaultBgFillMode(int value)
{
    m_preferences->setDefaultBgFillMode(value);
}

bool ApplicationCore::defaultBgType() const
{
    return m_preferences->defaultBgType();
}

void ApplicationCore::setDefaultBgType(bool value)
{
    m_preferences->setDefaultBgType(value);
}

int ApplicationCore::defaultDuration() const
{
    return m_preferences->defaultDuration();
}

void ApplicationCore::setDefaultDuration(int value)
{
    m_preferences->setDefaultDuration(value);
}

int ApplicationCore::waitKey() const
{
    return m_preferences->waitKey();
}

void ApplicationCore::setWaitKey(int value)
{
    m_preferences->setWaitKey(value);
}

int ApplicationCore::dummyScanCount() const
{
    return m_preferences->dummyScanCount();
}

void ApplicationCore::setDummyScanCount(int value)
{
    m_preferences->setDummyScanCount(value);
}

bool ApplicationCore::emulateScannerPulses() const
{
    return m_preferences->emulateScannerPulses();
}

void ApplicationCore::setEmulateScannerPulses(bool value)
{
    m_preferences->setEmulateScannerPulses(value);
}

QVariantMap ApplicationCore::serialTrigger() const
{
    return m_preferences->serialTrigger();
}

void ApplicationCore::setSerialTrigger(QVariantMap value)
{
    m_preferences->setSerialTrigger(value);
}

bool ApplicationCore::keepSlidesInStep() const
{
    return m_preferences->keepSlidesInStep();
}

void ApplicationCore::setKeepSlidesInStep(bool value)
{
    m_preferences->setKeepSlidesInStep(value);
}

int ApplicationCore::photodiodeCorner() const
{
    return m_preferences->photodiodeCorner();
}

void ApplicationCore::setPhotodiodeCorner(int value)
{
    m_preferences->setPhotodiodeCorner(value);
}

QString ApplicationCore::archivePath() const
{
    return m_preferences->archivePath();
}

void ApplicationCore::setArchivePath(QString value)
{
    m_preferences->setArchivePath(value);
}

QString ApplicationCore::tempArchivePath() const
{
    return m_preferences->tempArchivePath();
}

void ApplicationCore::setTempArchivePath(QString value)
{
    m_preferences->setTempArchivePath(value);
}

QString ApplicationCore::imagesArchivePath() const
{
    return m_preferences->imagesArchivePath();
}

void ApplicationCore::setImagesArchivePath(QString value)
{
    m_preferences->setImagesArchivePath(value);
}

QString ApplicationCore::audioArchivePath() const
{
    return m_preferences->audioArchivePath();
}

void ApplicationCore::setAudioArchivePath(QString value)
{
    m_preferences->setAudioArchivePath(value);
}

QString ApplicationCore::textArchivePath() const
{
    return m_preferences->textArchivePath();
}

void ApplicationCore::setTextArchivePath(QString value)
{
    m_preferences->setTextArchivePath(value);
}

QString ApplicationCore::tempImagesArchivePath() const
{
    return m_preferences->tempImagesArchivePath();
}

void ApplicationCore::setTempImagesArchivePath(QString value)
{
    m_preferences->setTempImagesArchivePath(value);
}

QString ApplicationCore::tempAudioArchivePath() const
{
    return m_preferences->tempAudioArchivePath();
}

void ApplicationCore::setTempAudioArchivePath(QString value)
{
    m_preferences->setTempAudioArchivePath(value);
}

QString ApplicationCore::tempTextArchivePath() const
{
    return m_preferences->tempTextArchivePath();
}

void ApplicationCore::setTempTextArchivePath(QString value)
{
    m_preferences->setTempTextArchivePath(value);
}

QString ApplicationCore::slideTemplatesPath() const
{
    return m_preferences->slideTemplatesPath();
}

void ApplicationCore::setSlideTemplatesPath(QString value)
{
    m_preferences->setSlideTemplatesPath(value);
}

QString ApplicationCore::slideTemplatesThumbnailsPath() const
{
    return m_preferences->slideTemplatesThumbnailsPath();
}

void ApplicationCore::setSlideTemplatesThumbnailsPath(QString value)
{
    m_preferences->setSlideTemplatesThumbnailsPath(value);
}
