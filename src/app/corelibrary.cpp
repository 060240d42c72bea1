#include "app/applicationcore.h"

#include "library/mediaarchive.h"
#include "library/slidelibrary.h"
#include "model/archiveaudio.h"
#include "model/archiveimage.h"
#include "model/archivetext.h"
#include "model/slide.h"
#include "model/templateslide.h"

// The controller's slide library and media archive names, forwarded to the SlideLibrary and MediaArchive parts.

// ---- Slide library --------------------------------------------------------------------------

QList<QObject*> ApplicationCore::templateSlides() const
{
    return m_library->templateSlides();
}

QObject* ApplicationCore::tempSlide() const
{
    return m_library->tempSlide();
}

QStringList ApplicationCore::avaialableSlideTags() const
{
    return m_library->avaialableSlideTags();
}

QStringList ApplicationCore::currentSlideFilter() const
{
    return m_library->currentSlideFilter();
}

void ApplicationCore::setCurrentSlideFilter(QStringList value)
{
    m_library->setCurrentSlideFilter(value);
}

void ApplicationCore::loadTemplateSlides()
{
    m_library->loadTemplateSlides();
}

void ApplicationCore::asyncLoadTemplateSlides()
{
    m_library->asyncLoadTemplateSlides();
}

TemplateSlide* ApplicationCore::addTemplateSlide(QString templateSlide)
{
    return m_library->addTemplateSlide(templateSlide);
}

bool ApplicationCore::fileNameExist(QString name)
{
    return m_library->fileNameExist(name);
}

void ApplicationCore::deleteSlide(QString path)
{
    m_library->deleteSlide(path);
}

void ApplicationCore::deleteThumbnail(QString path)
{
    m_library->deleteThumbnail(path);
}

void ApplicationCore::editTemplateSlide(QObject* s)
{
    m_library->editTemplateSlide(s);
}

void ApplicationCore::editTimelineSlide(QObject* s)
{
    m_library->editTimelineSlide(s);
}

bool ApplicationCore::acceptTempSlide(QString name)
{
    return m_library->acceptTempSlide(name);
}

void ApplicationCore::importEditingSlide(int index, QString name)
{
    m_library->importEditingSlide(index, name);
}

void ApplicationCore::asyncImportEditingSlide(int index, QString name)
{
    m_library->asyncImportEditingSlide(index, name);
}

void ApplicationCore::removeAllTagSlide(QString tag)
{
    m_library->removeAllTagSlide(tag);
}

// ---- Media archive ----------------------------------------------------------------------------

MediaArchive* ApplicationCore::mediaArchive(MediaKind kind) const
{
    switch (kind) {
    case MediaKind::Image:
        return m_images;
    case MediaKind::Audio:
        return m_audio;
    case MediaKind::Text:
        break;
    }
    return m_texts;
}

QList<QObject*> ApplicationCore::archiveImages() const
{
    return m_images->filteredItems(m_currentMediaFilter);
}

QList<QObject*> ApplicationCore::archiveAudio() const
{
    return m_audio->filteredItems(m_currentMediaFilter);
}

QList<QObject*> ApplicationCore::archiveText() const
{
    return m_texts->filteredItems(m_currentMediaFilter);
}

QList<QObject*> ApplicationCore::tempArchiveImages() const
{
    return m_images->tempItems();
}

QList<QObject*> ApplicationCore::tempArchiveAudio() const
{
    return m_audio->tempItems();
}

QList<QObject*> ApplicationCore::tempArchiveText() const
{
    return m_texts->tempItems();
}

void ApplicationCore::setArchiveImages(QList<QObject*> archiveImages)
{
    m_images->setItems(archiveImages);
}

void ApplicationCore::setArchiveAudio(QList<QObject*> archiveAudio)
{
    m_audio->setItems(archiveAudio);
}

void ApplicationCore::setArchiveText(QList<QObject*> archiveText)
{
    m_texts->setItems(archiveText);
}

void ApplicationCore::setTempArchiveImages(QList<QObject*> tempArchiveImages)
{
    m_images->setTempItems(tempArchiveImages);
}

void ApplicationCore::setTempArchiveAudio(QList<QObject*> tempArchiveAudio)
{
    m_audio->setTempItems(tempArchiveAudio);
}

void ApplicationCore::setTempArchiveText(QList<QObject*> tempArchiveText)
{
    m_texts->setTempItems(tempArchiveText);
}

ArchiveImage* ApplicationCore::addImageToTempArchive(QString imagePath)
{
    return static_cast<ArchiveImage*>(m_images->addTempItem(imagePath));
}

bool ApplicationCore::importImages(QList<QUrl> p)
{
    return m_images->import(p);
}

bool ApplicationCore::importAudio(QList<QUrl> paths)
{
    return m_audio->import(paths);
}

bool ApplicationCore::importText(QList<QUrl> paths)
{
    return m_texts->import(paths);
}

void ApplicationCore::deleteArchiveImage(QObject* o)
{
    m_images->deleteItem(o);
}

void ApplicationCore::deleteArchiveAudio(QObject* o)
{
    m_audio->deleteItem(o);
}

void ApplicationCore::deleteArchiveText(QObject* o)
{
    m_texts->deleteItem(o);
}

bool ApplicationCore::fileTextNameExist(QString name)
{
    return m_texts->textNameExists(name);
}

bool ApplicationCore::createNewText(QString nameFile, QString newText)
{
    return m_texts->createText(nameFile, newText);
}

bool ApplicationCore::changeTextByName(QString nameFile, QString newText)
{
    return m_texts->changeText(nameFile, newText);
}
