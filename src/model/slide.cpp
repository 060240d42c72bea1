/*
 * Builds, copies, edits and plays one stimulus page, whose containers sit in m_elements and are
 * deleted by the slide. A list model made on demand mirrors that list, so additions and removals
 * change both together. In a run, updateRuntime takes a tick, works out which elements are inside
 * their time window and hands the times down, while setVisible applies the same window when the
 * page itself appears. Copies take their containers first and the remaining fields afterwards,
 * because those fields include visibility and time, which act on the containers.
 */
#include "model/slide.h"

#include "model/audioelement.h"
#include "model/containerelement.h"
#include "model/imageelement.h"
#include "model/objecttype.h"
#include "model/textelement.h"
#include "util/sessioncontext.h"
#include "util/logcategories.h"

#include <QDebug>
#include <QQmlEngine>
#include <QSettings>
#include <QtGlobal>

#include <limits>

namespace {

// Passed to addMedia as a plain int; its switch names the first two and lets TextKind fall to the
// default branch.
enum MediaKind { ImageKind, AudioKind, TextKind };

// Window arithmetic is 32-bit; wrap instead of overflowing.
int add32(int a, int b)
{
    return int(quint32(a) + quint32(b));
}

// Both ends inclusive.
bool inWindow(const GenericElement* element, qint64 localTime)
{
    // Start 1000 with duration 500 is open from 1000 to 1500, and closed at 1501. If the end
    // wraps, as with start 2147483647 and duration 1, it becomes negative and no time lies in the
    // window.
    const int start = element->startPresentationTime();
    return start <= localTime && localTime <= add32(start, element->duration());
}

int trDuration()
{
    // Asked of the current session on each call, so duration() follows a changed TR duration
    // without the slide storing it.
    return SessionContext::current()->trDuration();
}

} // namespace

Slide::Slide(QObject* parent)
    : GenericTaggableObject(parent)
{
    readDefaultSettings();
    addTag(kAllTag);
}

// The record has to exist before takeOverFrom, since that may make the copy visible and so stamp
// it. The default settings are not read here because takeOverFrom sets those same fields.
Slide::Slide(const Slide& other, bool runtimeElement)
    : GenericTaggableObject(other.parent())
{
    // Only run copies are logged.
    if (runtimeElement)
        createInfoLog();
    for (GenericElement* element : other.m_elements) {
        // The type code is checked before the static_cast; elements of other kinds are left out of
        // the copy.
        if (element->type() == ObjectType::Container)
            appendContainerCopy(*static_cast<ContainerElement*>(element), runtimeElement);
    }
    takeOverFrom(other);
}

Slide::~Slide()
{
    // Only what clear() releases (the record goes with the base): re-reading the settings or notifying makes no sense for an
    // object on its way out (and the controller may already be going at exit).
    deleteElements();
}

void Slide::readDefaultSettings()
{
    // Without a settings store, or with a key missing from it, the value is an invalid QVariant,
    // which converts to an empty string, 0 or false.
    QSettings* settings = SessionContext::current()->settings();
    auto value = [settings](const char* key) {
        return settings ? settings->value(QLatin1String(key)) : QVariant();
    };
    setBackGroundColor(value("defaultSlideBackgroundColor").toString());
    setGradientColorFrom(value("defaultSliderGradientFrom").toString());
    setGradientColorTo(value("defaultSliderGradientTo").toString());
    setBackgroundType(value("defaultSliderBackGroundType").toInt());
    setBackgroundImage(value("defaultSlideBackgroundImage").toString());
    setUseBackgoundImage(value("defaultSlideUseBackgroundImage").toBool());
    setBackgroundImageFillMode(value("defaultSlideBackgroundImageFillMode").toInt());
}

// The new container belongs to this slide once appended: deleteElements() or one of the remove
// methods deletes it.
void Slide::appendContainerCopy(const ContainerElement& source, bool runtimeElement)
{
    auto* copy = new ContainerElement(source, runtimeElement);
    copy->setReferenceSlide(this);
    // The copied media must not keep pointing at the source slide, which may go first.
    for (GenericElement* element : copy->elementList())
        element->setReferenceSlide(this);
    appendContainer(copy);
}

// Expects the containers to be in place already, because setVisible and updateRuntime walk
// m_elements.
void Slide::takeOverFrom(const Slide& other)
{
    setSlideIndex(other.slideIndex());
    setQmlCode(other.qmlCode());
    setTrCount(other.trCount());
    setVisible(other.visible());
    setBackGroundColor(other.backGroundColor());
    setBackgroundType(other.backgroundType());
    setBackgroundImage(other.backgroundImage());
    setGradientColorFrom(other.gradientColorFrom());
    setGradientColorTo(other.gradientColorTo());
    setUseBackgoundImage(other.useBackgoundImage());
    setBackgroundImageFillMode(other.backgroundImageFillMode());
    // Must come before updateRuntime, which refuses times above 0 while the slide is not running.
    // A source running at 1500 ms thus brings a fresh copy to 1500, while a source stopped at 1500
    // leaves the copy's progress at 0.
    setRunning(other.running());
    setRunningProgress(0);
    updateRuntime(other.localTime(), other.globalTime());
    setTemplateSlide(other.templateSlide());
    setName(other.name());
    setArchiveResource(other.archiveResource());
    setBackgroundImageMd5(other.backgroundImageMd5());
    setBackgroundImageOriginalFileName(other.backgroundImageOriginalFileName());
    setStimulus(other.stimulus());
    setOriginalFileName(other.originalFileName());
    setRuntimeObject(other.runtimeObject());
    setIsMedia(other.isMedia());
}

void Slide::copyFrom(const Slide& other)
{
    // Copying a slide onto itself would delete what it is about to copy.
    if (&other == this)
        return;
    // Deletes the present containers and the timing record, so nothing of the former content mixes
    // with the copy.
    clear();
    // clear() has just added kAllTag; the list is emptied again so that the source's tags come
    // first and in their own order.
    tagList().clear();
    for (const QString& tag : other.tags())
        addTag(tag);
    // The source path and md5 are not among the fields takeOverFrom carries, so they are copied
    // here.
    setSourcePath(other.storedSourcePath());
    setName(other.name());
    setMd5(other.md5());
    setOriginalFileName(other.originalFileName());
    addTag(kAllTag);
    for (GenericElement* element : other.m_elements) {
        if (element->type() == ObjectType::Container)
            appendContainerCopy(*static_cast<ContainerElement*>(element), false);
    }
    takeOverFrom(other);
    setSelectedElement(nullptr);
    // An editing copy never carries a timing record, even of a run copy: every record ends
    // up in the log.
}

void Slide::deleteElements()
{
    // An empty list would otherwise ask the model to remove rows 0 to -1.
    if (m_elements.isEmpty())
        return;
    // The rows go in one step before any container does, so no view outlives its container.
    const QList<GenericElement*> gone = m_elements;
    // The list is emptied before the deletions, so code that runs while a container is being
    // destroyed finds no half-deleted entries in it. The model's range is inclusive: three
    // containers are rows 0 to 2.
    m_elements.clear();
    if (m_containers)
        m_containers->remove(0, gone.size() - 1);
    for (int i = gone.size() - 1; i >= 0; --i) {
        // Reset directly and without a signal, so the pointer never dangles; clear() announces the
        // change afterwards, and the destructor stays silent.
        if (m_selectedElement == gone.at(i))
            m_selectedElement = nullptr;
        delete gone.at(i);
    }
}

void Slide::clear()
{
    readDefaultSettings();
    setTrCount(1);
    setSlideIndex(-1);
    // Done while the containers and the record still exist, so that a visible slide hides its
    // elements and stamps its end before both are deleted.
    setVisible(false);
    setRunning(false);
    setRunningProgress(0);
    setName(QString());
    setTemplateSlide(true);
    m_archiveResource = true;
    m_backgroundImageMd5.clear();
    m_backgroundImageOriginalFileName.clear();
    setStimulus(true);
    setQmlCode(QString());

    tagList().clear();
    // A selection must not outlive the container it points to.
    const bool hadSelection = m_selectedElement != nullptr;
    // This also resets m_selectedElement, which is why hadSelection is noted beforehand.
    deleteElements();
    m_selectedElement = nullptr;
    deleteInfoLog();

    addTag(kAllTag);
    emit tagsChanged(tags());
    // The pointer was reset without its setter, so the signal is sent by hand, and only if
    // something had been selected.
    if (hadSelection)
        emit selectedElementChanged(nullptr);
    emit elementsChanged(elements());
}

// The second this becomes list->data, which the static callbacks cast back to Slide.
QQmlListProperty<GenericElement> Slide::elements()
{
    // Plain list access for QML: append and clear neither check, number nor delete; they
    // only keep the model's rows in step.
    return QQmlListProperty<GenericElement>(this, this, &Slide::listAppend, &Slide::listCount, &Slide::listAt,
                                            &Slide::listClear);
}

ContainerListModel* Slide::containers()
{
    // The model starts from the list as it is now and is told of later changes by the methods that
    // alter m_elements; a change made elsewhere would leave its rows behind. Once made, the
    // pointer stays the same, as the CONSTANT property promises to QML.
    if (!m_containers)
        m_containers = new ContainerListModel(m_elements, this);
    return m_containers;
}

void Slide::appendRow(GenericElement* element)
{
    // The list grows first, so the new row is the last index: a fourth container is inserted as
    // row 3.
    m_elements.append(element);
    if (m_containers)
        m_containers->insert(m_elements.size() - 1, element);
}

GenericElement* Slide::takeRow(int row)
{
    // The row must be valid, as takeAt() expects an index within the list; the callers check it.
    // Numbering is left to them too.
    GenericElement* element = m_elements.takeAt(row);
    if (m_containers)
        m_containers->remove(row, row);
    return element;
}

void Slide::listAppend(QQmlListProperty<GenericElement>* list, GenericElement* element)
{
    static_cast<Slide*>(list->data)->appendRow(element);
}

int Slide::listCount(QQmlListProperty<GenericElement>* list)
{
    return static_cast<Slide*>(list->data)->m_elements.size();
}

GenericElement* Slide::listAt(QQmlListProperty<GenericElement>* list, int index)
{
    // An index out of range yields a null pointer, because QList::value() then returns a default
    // value.
    return static_cast<Slide*>(list->data)->m_elements.value(index);
}

void Slide::listClear(QQmlListProperty<GenericElement>* list)
{
    auto* slide = static_cast<Slide*>(list->data);
    // Guards the inclusive range below, whose last row would be -1 for an empty list.
    if (slide->m_elements.isEmpty())
        return;
    const int last = slide->m_elements.size() - 1;
    slide->m_elements.clear();
    if (slide->m_containers)
        slide->m_containers->remove(0, last);
}

int Slide::duration() const
{
    // A TR count from a document can be anything: the product is taken in 64 bits and kept
    // within an int rather than wrapping round to a negative or small duration.
    const qint64 product = qint64(trDuration()) * trCount();
    // With a TR of 2000 ms, 3 TRs give 6000. 2000000 TRs would give 4000000000, which is held at
    // 2147483647.
    return int(qBound<qint64>(std::numeric_limits<int>::min(), product, std::numeric_limits<int>::max()));
}

QObject* Slide::addImage(QString source, QString name, QString originalName, QString md5, int x,
                         int y, ContainerElement* container)
{
    return addMedia(ImageKind, source, name, originalName, md5, x, y, container);
}

QObject* Slide::addAudio(QString source, QString name, QString originalName, QString md5, int x,
                         int y, ContainerElement* container)
{
    return addMedia(AudioKind, source, name, originalName, md5, x, y, container);
}

QObject* Slide::addText(QString source, QString name, QString originalName, QString md5, int x,
                        int y, ContainerElement* container)
{
    return addMedia(TextKind, source, name, originalName, md5, x, y, container);
}

// Puts a new element into the given container, or into a new one if that is null; x and y matter
// only for a new one. The element starts at 0 and is given the whole slide's duration, even if an
// existing container is shorter.
QObject* Slide::addMedia(int kind, const QString& source, const QString& name,
                         const QString& originalName, const QString& md5, int x, int y,
                         ContainerElement* container)
{
    const int slideDuration = duration();
    const bool created = container == nullptr;
    if (created) {
        // Made without a parent: it is the slide's list, not the QObject tree, that decides when
        // it is deleted.
        container = new ContainerElement(nullptr);
        container->setReferenceSlide(this);
        container->setX(x);
        container->setY(y);
        container->setWidth(320);
        container->setHeight(240);
        container->setStartPresentationTime(0);
        container->setDuration(slideDuration);
    }

    GenericElement* element = nullptr;
    switch (kind) {
    case ImageKind: {
        auto* image = new ImageElement(nullptr, false);
        // Taken from the container rather than from this, so the medium refers to the same slide
        // as the container it goes into.
        image->setReferenceSlide(container->referenceSlide());
        image->addImage(source, slideDuration);
        image->setName(name);
        element = image;
        break;
    }
    case AudioKind: {
        auto* audio = new AudioElement(nullptr, false);
        audio->setReferenceSlide(container->referenceSlide());
        audio->addAudio(source, slideDuration);
        audio->setName(name);
        element = audio;
        break;
    }
    // Handles TextKind and also any value outside the enum, so element is never null after the
    // switch.
    default: {
        auto* text = new TextElement(nullptr, false);
        text->setReferenceSlide(container->referenceSlide());
        text->addText(source, slideDuration);
        text->setName(name);
        element = text;
        break;
    }
    }
    element->setStartPresentationTime(0);
    element->setOriginalFileName(originalName);
    element->setMd5(md5);

    // Name, times, file name and md5 are set by now, so the container receives a finished element.
    // Membership is checked afterwards because an element the container did not take has no owner
    // and must be deleted here.
    container->addElement(element);
    if (!container->elementList().contains(element))
        delete element;

    // A new container joins the slide only after it has been filled, so listeners to
    // elementsChanged find its medium in place. An existing one is not appended again.
    if (created)
        appendContainer(container);
    // Returned to QML, a container without parent would be taken for the script's own and
    // collected with its last script reference, while the slide still lists it.
    QQmlEngine::setObjectOwnership(container, QQmlEngine::CppOwnership);
    return container;
}

// Takes medium index out of container currentElementIndex, and drops the container as well once it
// holds nothing.
void Slide::removeElemSlideEditor(int currentElementIndex, int index)
{
    if (currentElementIndex < 0 || currentElementIndex >= m_elements.count()) {
        qCDebug(logSlides).noquote() << QStringLiteral("Skipping because out of range");
        return;
    }
    GenericElement* element = m_elements.at(currentElementIndex);
    if (element->type() != ObjectType::Container)
        return;
    auto* container = static_cast<ContainerElement*>(element);
    container->removeElement(index);
    // While media remain, the slide's own list is unchanged, so neither renumbering nor
    // elementsChanged is needed. A container that was empty beforehand passes this check and is
    // removed.
    if (!container->elementList().isEmpty())
        return;
    qCDebug(logSlides).noquote() << QStringLiteral("Remove Element ") + QString::number(currentElementIndex);
    // The order matters: the row goes first, then the selection, and only then the object, so
    // neither views nor selection listeners are left with a deleted container.
    takeRow(currentElementIndex);
    if (m_selectedElement == container)
        setSelectedElement(nullptr);
    delete container;
    // Closes the gap in the numbers: after row 1 of four is removed, the former 2 and 3 become 1
    // and 2.
    renumber();
    emit elementsChanged(elements());
}

// Removes a whole container with its media. An invalid index deletes nothing, yet renumbering and
// elementsChanged still follow.
void Slide::removeElement(int index)
{
    qCDebug(logSlides).noquote() << QStringLiteral("Remove Element ") + QString::number(index);
    if (index >= 0 && index < m_elements.count() && m_elements.at(index)->type() == ObjectType::Container) {
        GenericElement* container = takeRow(index);
        if (m_selectedElement == container)
            setSelectedElement(nullptr);
        delete container;
    }
    renumber();
    emit elementsChanged(elements());
}

// Moves a medium within one container; from and to are positions inside it and are passed on as
// given. The order of the slide's containers does not change.
void Slide::movePosElemnt(int indexContainer, int from, int to)
{
    if (indexContainer >= 0 && indexContainer < m_elements.count()
        && m_elements.at(indexContainer)->type() == ObjectType::Container) {
        static_cast<ContainerElement*>(m_elements.at(indexContainer))->changePosElemnt(from, to);
        return;
    }
    qCDebug(logSlides).noquote() << QStringLiteral("[movePosElemnt] container not found");
}

void Slide::clearSelections()
{
    GenericElement::deselectAllBut(m_elements, nullptr);
    // Needed in addition to the deselection, because onElementSelectionChanged ignores elements
    // that become unselected.
    setSelectedElement(nullptr);
}

void Slide::onElementSelectionChanged(bool selected)
{
    // Only a new selection counts. A selectedChanged(false) from an element deselected by the last
    // line of this slot therefore cannot disturb the selection just made.
    if (!selected)
        return;
    // The slot works only through a signal, since a direct call has no sender and ends below. The
    // QObject:: prefix is required because the local variable hides the function's name.
    auto* sender = qobject_cast<GenericElement*>(QObject::sender());
    if (!sender)
        return;
    setSelectedElement(sender);
    GenericElement::deselectAllBut(m_elements, sender);
}

void Slide::appendContainer(ContainerElement* container)
{
    if (!container)
        return;
    // Numbered and heard before its row shows, so a view made for the row finds it complete.
    container->setIndex(m_elements.count());
    connect(container, &GenericElement::selectedChanged, this, &Slide::onElementSelectionChanged);
    appendRow(container);
    // Sent after the list and the model have the container, so a listener reading elements sees
    // it.
    emit elementsChanged(elements());
}

void Slide::setArchiveResourceForAll(bool archiveResource)
{
    setArchiveResource(archiveResource);
    // qAsConst keeps the range loop from detaching the implicitly shared list.
    for (GenericElement* element : qAsConst(m_elements))
        element->setArchiveResource(archiveResource);
}

// Restores the rule that an element's index equals its place in m_elements; whoever takes a row
// out calls this afterwards.
void Slide::renumber()
{
    for (int i = 0; i < m_elements.count(); ++i)
        m_elements.at(i)->setIndex(i);
}

void Slide::updateRuntime(qint64 localTime, qint64 globalTime)
{
    if (localTime < 0)
        return;
    // Time 0 gets through even when the slide is stopped or already at 0, so a slide can be put
    // back to its beginning. Later times need a running slide and a changed value: a second tick
    // at 1500 does nothing.
    if (localTime > 0 && (localTime == this->localTime() || !running()))
        return;

    setTimes(localTime, globalTime);
    if (m_runningProgress.load() != localTime) {
        m_runningProgress.store(localTime);
        emit runningProgressChanged(localTime);
    }

    // Element visibility follows the window alone, not the slide's own visible flag, so a tick can
    // prepare the elements before the slide is shown. A container gets its visibility before its
    // updateRuntime, while any other element gets its times first.
    for (GenericElement* element : qAsConst(m_elements)) {
        const bool container = element->type() == ObjectType::Container;
        if (!container)
            element->updateTimes(localTime, globalTime);
        element->setVisible(inWindow(element, localTime));
        if (container)
            static_cast<ContainerElement*>(element)->updateRuntime(localTime, globalTime);
    }
    // The signal carries an int, which holds about 24.8 days of milliseconds.
    emit currentMsecChanged(int(localTime));
}

void Slide::setVisible(bool visible)
{
    // A repeated call ends here, so the record is stamped once per real change.
    if (m_visible.load() == visible)
        return;
    if (visible) {
        // The same window as the tick that came just before: an element that outlasts the
        // slide is on screen from its start, not hidden here and shown again a tick later
        // with a record that opened, closed and reopened.
        const qint64 local = qMax<qint64>(0, localTime());
        // A negative local time was raised to 0 above, so the elements due at the start are the
        // ones shown.
        for (GenericElement* element : qAsConst(m_elements)) {
            qCDebug(logSlides).noquote() << QStringLiteral("Slide element %1 start %2 duration %3")
                                      .arg(element->id())
                                      .arg(element->startPresentationTime())
                                      .arg(element->duration());
            element->setVisible(inWindow(element, local));
        }
    } else {
        // Hiding ignores the windows: each element goes off together with the slide.
        for (GenericElement* element : qAsConst(m_elements))
            element->setVisible(false);
    }
    // The flag is stored after the elements are set and the record is stamped, so a thread that
    // reads visible as true finds that work done. The signal comes last, when the getter already
    // returns the new value.
    stampVisibility(visible);
    m_visible.store(visible);
    emit visibleChanged(visible);
}

// Like the plain setters below, it returns on an unchanged value, which spares listeners needless
// updates and stops two-way bindings from looping.
void Slide::setSlideIndex(int slideIndex)
{
    if (m_slideIndex == slideIndex)
        return;
    m_slideIndex = slideIndex;
    emit slideIndexChanged(m_slideIndex);
}

void Slide::setQmlCode(QString qmlCode)
{
    if (m_qmlCode == qmlCode)
        return;
    m_qmlCode = qmlCode;
    emit qmlCodeChanged(m_qmlCode);
}

void Slide::setBackGroundColor(QString backGroundColor)
{
    if (m_backGroundColor == backGroundColor)
        return;
    m_backGroundColor = backGroundColor;
    emit backGroundColorChanged(m_backGroundColor);
}

void Slide::setRunning(bool running)
{
    if (m_running.load() == running)
        return;
    // A slide that starts again starts from its beginning.
    if (running && m_runningProgress.load() != 0)
        setRunningProgress(0);
    // Stored after the progress is reset, so no reader sees a restarted slide with its old
    // progress. Stopping leaves the progress where it was.
    m_running.store(running);
    emit runningChanged(running);
}

void Slide::setRunningProgress(qint64 runningProgress)
{
    if (m_runningProgress.load() == runningProgress)
        return;
    // The comparison and this store are two separate atomic steps, so writers have to take turns;
    // the atomics only cover readers in other threads.
    m_runningProgress.store(runningProgress);
    emit runningProgressChanged(runningProgress);
}

// Changes the image path alone. Whether it is used, its md5 and its original file name are
// separate fields that the caller has to set.
void Slide::setBackgroundImage(QString backgroundImage)
{
    if (m_backgroundImage == backgroundImage)
        return;
    m_backgroundImage = backgroundImage;
    emit backgroundImageChanged(m_backgroundImage);
}

void Slide::setGradientColorFrom(QString gradientColorFrom)
{
    if (m_gradientColorFrom == gradientColorFrom)
        return;
    m_gradientColorFrom = gradientColorFrom;
    emit gradientColorFromChanged(m_gradientColorFrom);
}

void Slide::setGradientColorTo(QString gradientColorTo)
{
    if (m_gradientColorTo == gradientColorTo)
        return;
    m_gradientColorTo = gradientColorTo;
    emit gradientColorToChanged(m_gradientColorTo);
}

// Stored without a range check, so a number from the settings or a document reaches the interface
// as it is.
void Slide::setBackgroundType(int backgroundType)
{
    if (m_backgroundType == backgroundType)
        return;
    m_backgroundType = backgroundType;
    emit backgroundTypeChanged(m_backgroundType);
}

void Slide::setUseBackgoundImage(bool useBackgoundImage)
{
    if (m_useBackgoundImage == useBackgoundImage)
        return;
    m_useBackgoundImage = useBackgoundImage;
    emit useBackgoundImageChanged(m_useBackgoundImage);
}

void Slide::setBackgroundImageFillMode(int backgroundImageFillMode)
{
    if (m_backgroundImageFillMode == backgroundImageFillMode)
        return;
    m_backgroundImageFillMode = backgroundImageFillMode;
    emit backgroundImageFillModeChanged(m_backgroundImageFillMode);
}

void Slide::setTemplateSlide(bool templateSlide)
{
    if (m_templateSlide == templateSlide)
        return;
    m_templateSlide = templateSlide;
    emit templateSlideChanged(m_templateSlide);
}

// Affects the slide only; setArchiveResourceForAll also reaches its containers.
void Slide::setArchiveResource(bool archiveResource)
{
    if (m_archiveResource == archiveResource)
        return;
    m_archiveResource = archiveResource;
    emit archiveResourceChanged(m_archiveResource);
}

// The checksum is supplied by the caller and is not recomputed when the image changes.
void Slide::setBackgroundImageMd5(QString backgroundImageMd5)
{
    if (m_backgroundImageMd5 == backgroundImageMd5)
        return;
    m_backgroundImageMd5 = backgroundImageMd5;
    emit backgroundImageMd5Changed(m_backgroundImageMd5);
}

void Slide::setBackgroundImageOriginalFileName(QString backgroundImageOriginalFileName)
{
    if (m_backgroundImageOriginalFileName == backgroundImageOriginalFileName)
        return;
    m_backgroundImageOriginalFileName = backgroundImageOriginalFileName;
    emit backgroundImageOriginalFileNameChanged(m_backgroundImageOriginalFileName);
}

void Slide::setStimulus(bool stimulus)
{
    if (m_stimulus == stimulus)
        return;
    m_stimulus = stimulus;
    emit stimulusChanged(m_stimulus);
}

// Leaves the containers' times alone and accepts any number, zero and negative included;
// duration() copes with the product.
void Slide::setTrCount(int trCount)
{
    if (m_trCount.load() == trCount)
        return;
    m_trCount.store(trCount);
    emit trCountChanged(trCount);
    // duration is computed from the TR count, so its bindings need a signal of their own.
    emit durationChanged();
}

void Slide::changeTrCount(int trCount)
{
    // The end must be read before and after the change, as followSlideEnd needs both. With a TR of
    // 2000 ms, going from 3 to 5 TRs passes 6000 and 10000. Listeners to durationChanged run
    // before the containers have followed.
    const int oldEnd = duration();
    setTrCount(trCount);
    const int newEnd = duration();
    for (GenericElement* element : qAsConst(m_elements))
        if (auto* container = qobject_cast<ContainerElement*>(element))
            container->followSlideEnd(oldEnd, newEnd);
}

// Keeps a pointer without owning the object and does not touch the element's own selected state.
// It must be reset before the selected container is deleted, as the remove methods do.
void Slide::setSelectedElement(QObject* selectedElement)
{
    if (m_selectedElement == selectedElement)
        return;
    m_selectedElement = selectedElement;
    emit selectedElementChanged(m_selectedElement);
}
