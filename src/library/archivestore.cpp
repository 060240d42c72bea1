#include "app/applicationcore.h"

// Media archive operations of the controller.

QList<QObject*> ApplicationCore::archiveImages() const { return m_archiveImages; }
QList<QObject*> ApplicationCore::archiveAudio() const { return m_archiveAudio; }
QList<QObject*> ApplicationCore::archiveText() const { return m_archiveText; }
void ApplicationCore::importImages(QList<QUrl>) {}
void ApplicationCore::importAudio(QList<QUrl>) {}
void ApplicationCore::importText(QList<QUrl>) {}
void ApplicationCore::deleteArchiveImage(QObject*) {}
void ApplicationCore::deleteArchiveAudio(QObject*) {}
void ApplicationCore::deleteArchiveText(QObject*) {}
void ApplicationCore::setArchiveImages(QList<QObject*>) {}
void ApplicationCore::setArchiveAudio(QList<QObject*>) {}
void ApplicationCore::setArchiveText(QList<QObject*>) {}
void ApplicationCore::setTempArchiveImages(QList<QObject*>) {}
void ApplicationCore::setTempArchiveAudio(QList<QObject*>) {}
void ApplicationCore::setTempArchiveText(QList<QObject*>) {}
ArchiveImage* ApplicationCore::addImageToArchive(QString) { return nullptr; }
ArchiveAudio* ApplicationCore::addAudioToArchive(QString) { return nullptr; }
ArchiveText* ApplicationCore::addTextToArchive(QString) { return nullptr; }
ArchiveImage* ApplicationCore::addImageToTempArchive(QString) { return nullptr; }
ArchiveAudio* ApplicationCore::addAudioToTempArchive(QString) { return nullptr; }
ArchiveText* ApplicationCore::addTextToTempArchive(QString) { return nullptr; }
void ApplicationCore::loadImageArchive() {}
void ApplicationCore::loadAudioArchive() {}
void ApplicationCore::loadTextArchive() {}
