#include "app/applicationcore.h"

#include "model/containerelement.h"
#include "model/objecttype.h"
#include "model/slide.h"
#include "model/templateslide.h"
#include "project/slidemedia.h"
#include "run/runcontrol.h"
#include "slides/slidecreator.h"
#include "ui/timelineimageprovider.h"
#include "util/filenames.h"

#include <QCoreApplication>
#include <QDebug>
#include <QSet>
#include <QThread>
#include <QtConcurrent>

#include <limits>

// Timeline editing of the controller.

namespace {

Slide* slideOf(const QVariant& v)
{
    return qobject_cast<Slide*>(v.value<QObject*>());
}

} // namespace

Slide* ApplicationCore::loadTimelineSlide(const QString& slideTemplate)
{
    Slide* slide = m_slideCreator->loadSlideFile(slideTemplate);
    if (!slide) {
        reportFailure(QStringLiteral("Cannot open the slide file %1.").arg(localPathOf(slideTemplate)));
        return nullptr;
    }
    for (QObject* o : qAsConst(m_templateSlides)) {
        auto* entry = qobject_cast<TemplateSlide*>(o);
        if (!entry || entry->sourcePath() != slideTemplate)
            continue;
        slide->setName(QStringLiteral("%1_%2").arg(entry->name()).arg(qrand()));
        slide->setOriginalFileName(entry->name());
        m_imageProvider->addFromFile(slide->name(), entry->thumbnailPath());
        break;
    }
    reportMissingMedia(slide);
    return slide;
}

void ApplicationCore::reportMissingMedia(Slide* slide)
{
    qDebug().noquote() << QStringLiteral("The following media are missing ")
                              + missingSlideMedia(*slide, imagesArchivePath()).join(QStringLiteral(", "));
}

void ApplicationCore::addSlideToTimeLine(QString slideTemplate)
{
    Slide* slide = loadTimelineSlide(slideTemplate);
    if (!slide)
        return;
    m_editingSlides.append(QVariant::fromValue(slide));
    emit addedSlide(slide->qmlCode());
    emit editSlidesChanged(m_editingSlides);
    setProjectSaved(false);
}

void ApplicationCore::replaceSlide(int pos, QString slideTemplate)
{
    if (pos < 0 || pos >= m_editingSlides.size()) {
        qDebug() << "REPLACE SLIDE: no slide at" << pos;
        return;
    }
    Slide* slide = loadTimelineSlide(slideTemplate);
    if (!slide)
        return;
    Slide* old = slideOf(m_editingSlides.at(pos));
    if (old == m_slideUnderEdit)
        m_slideUnderEdit = nullptr;
    delete old;
    m_editingSlides[pos] = QVariant::fromValue(slide);
    emit editSlidesChanged(m_editingSlides);
    setProjectSaved(false);
}

void ApplicationCore::moveSlide(int from, int to)
{
    qDebug().nospace() << "MOVE FROM " << from << " TO " << to;
    if (from == to)
        return;
    if (from < 0 || from >= m_editingSlides.size() || to < 0 || to >= m_editingSlides.size())
        return;
    m_editingSlides.move(from, to);
    emit editSlidesChanged(m_editingSlides);
    setProjectSaved(false);
}

void ApplicationCore::removeSlide(int pos)
{
    if (pos < 0 || pos >= m_editingSlides.size()) {
        qDebug() << "REMOVE SLIDE: no slide at" << pos;
        return;
    }
    Slide* slide = slideOf(m_editingSlides.takeAt(pos));
    if (slide == m_slideUnderEdit)
        m_slideUnderEdit = nullptr;
    delete slide;
    emit editSlidesChanged(m_editingSlides);
    setProjectSaved(m_editingSlides.isEmpty());
}

void ApplicationCore::refreshTimeline()
{
    for (const QVariant& v : qAsConst(m_editingSlides)) {
        if (Slide* slide = slideOf(v))
            emit slide->durationChanged();
    }
    onEditSlideChanged(m_editingSlides);
}

void ApplicationCore::onEditSlideChanged(QVariantList editingSlides)
{
    int rest = 0;
    int images = 0;
    int audio = 0;
    int texts = 0;
    // Summed in 64 bits; the total shown stays within an int.
    qint64 total = 0;
    auto count = [&](const GenericElement* element) {
        switch (element->type()) {
        case ObjectType::Image:
            ++images;
            break;
        case ObjectType::Audio:
            ++audio;
            break;
        case ObjectType::Text:
            ++texts;
            break;
        default:
            break;
        }
    };
    for (const QVariant& v : qAsConst(editingSlides)) {
        Slide* slide = slideOf(v);
        if (!slide)
            continue;
        if (!slide->stimulus())
            ++rest;
        for (const GenericElement* element : slide->elementList()) {
            count(element);
            if (const auto* container = qobject_cast<const ContainerElement*>(element)) {
                for (const GenericElement* inner : container->elementList())
                    count(inner);
            }
        }
        total += slide->duration();
    }
    setCurrRestCount(rest);
    setCurrImagesCount(images);
    setCurrAudioCount(audio);
    setCurrTextCount(texts);
    setCurrElementsCount(images + audio + texts);
    setCurrTotalDuration(int(qBound<qint64>(std::numeric_limits<int>::min(), total, std::numeric_limits<int>::max())));
    setCurrSlideCount(editingSlides.size());
}

void ApplicationCore::clear()
{
    // The engine drives the run copies deleted below.
    stopRunAndWait();
    waitForProjectTasks();

    deleteAllSlideList(&m_editingSlides);
    m_slideUnderEdit = nullptr;
    emit editSlidesChanged(m_editingSlides);
    m_run->clearRuntimeSlides(true);

    deleteAllArray(&m_templateSlides);
    emit templateSlidesChanged(m_templateSlides);
    // An item held by a main and a temporary list belongs to the main list: deleting it there
    // takes it out of the temporary list, whose own items are deleted afterwards.
    auto deleteMain = [](QList<QObject*>* list) {
        const QList<QObject*> items = *list;
        list->clear();
        for (QObject* item : items)
            delete item;
    };
    deleteMain(&m_archiveImages);
    emit archiveImagesChanged(m_archiveImages);
    deleteTempArchiveList(&m_tempArchiveImages);
    emit tempArchiveImagesChanged(m_tempArchiveImages);
    deleteMain(&m_archiveAudio);
    emit archiveAudioChanged(m_archiveAudio);
    deleteTempArchiveList(&m_tempArchiveAudio);
    emit tempArchiveAudioChanged(m_tempArchiveAudio);
    deleteMain(&m_archiveText);
    emit archiveTextChanged(m_archiveText);
    deleteTempArchiveList(&m_tempArchiveText);
    emit tempArchiveTextChanged(m_tempArchiveText);

    m_tempSlide->clear();
    emit tempSlideChanged(m_tempSlide);
    emit editSlidesChanged(m_editingSlides);
}

void ApplicationCore::startProjectTask(const std::function<void()>& task)
{
    // Finished tasks are dropped as new ones come.
    for (int i = m_projectTasks.size() - 1; i >= 0; --i) {
        if (m_projectTasks.at(i).isFinished())
            m_projectTasks.removeAt(i);
    }
    m_projectTasks.append(QtConcurrent::run(QThreadPool::globalInstance(), task));
}

void ApplicationCore::waitForProjectTasks()
{
    // The event loop runs while this waits, so tasks may be started (and finished ones
    // dropped) meanwhile: take one task at a time instead of walking the list.
    while (!m_projectTasks.isEmpty()) {
        const QFuture<void> task = m_projectTasks.takeFirst();
        while (!task.isFinished()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(1);
        }
    }
}

void ApplicationCore::setCurrentProjectTRDuration(int value)
{
    if (m_context.trDuration() == value)
        return;
    m_context.setTrDuration(value);
    refreshTimeline();
    emit currentProjectTRDurationChanged(value);
}

void ApplicationCore::setCurrTotalDuration(int value)
{
    // Announced on every call: the total is recounted whenever the timeline changes.
    m_currTotalDuration = value;
    emit currTotalDurationChanged(m_currTotalDuration);
}

void ApplicationCore::setCurrRestCount(int value)
{
    if (m_currRestCount == value)
        return;
    m_currRestCount = value;
    emit currRestCountChanged(m_currRestCount);
}

void ApplicationCore::setCurrImagesCount(int value)
{
    if (m_currImagesCount == value)
        return;
    m_currImagesCount = value;
    emit currImagesCountChanged(m_currImagesCount);
}

void ApplicationCore::setCurrAudioCount(int value)
{
    if (m_currAudioCount == value)
        return;
    m_currAudioCount = value;
    emit currAudioCountChanged(m_currAudioCount);
}

void ApplicationCore::setCurrTextCount(int value)
{
    if (m_currTextCount == value)
        return;
    m_currTextCount = value;
    emit currTextCountChanged(m_currTextCount);
}

void ApplicationCore::setCurrSlideCount(int value)
{
    if (m_currSlideCount == value)
        return;
    m_currSlideCount = value;
    emit currSlideCountChanged(m_currSlideCount);
}

void ApplicationCore::setCurrElementsCount(int value)
{
    if (m_currElementsCount == value)
        return;
    m_currElementsCount = value;
    emit currElementsCountChanged(m_currElementsCount);
}
