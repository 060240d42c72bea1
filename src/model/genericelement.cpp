/*
 * Keeps the state shared by things placed on a slide: identity, window, position, selection and
 * visibility. The setters compare, store and then emit, so a listener that reads the value back
 * gets the new one, and setting an equal value ends any chain of signals. Media visibility goes
 * through setMediaVisible, which also stamps the timing record inherited from GenericObject.
 */
#include "model/genericelement.h"

#include "util/logcategories.h"

#include <QDebug>
#include <QtGlobal>

GenericElement::GenericElement(QObject* parent, bool runtimeElement)
    : GenericObject(parent)
    , m_runtimeElement(runtimeElement)
    , m_randomId(qrand())
{
    setIsMedia(true);
}

// The QObject part starts fresh, so parent and connections are not taken over. The id and randomId
// are kept, which lets a copy be matched to its source.
GenericElement::GenericElement(const GenericElement& other, bool runtimeElement)
    : GenericObject(nullptr)
{
    setIsMedia(other.isMedia());
    // Takes the stored type rather than the virtual type().
    setType(other.storedType());
    m_id = other.m_id;
    m_randomId = other.m_randomId;
    m_startPresentationTime.store(other.startPresentationTime());
    m_duration.store(other.duration());
    m_visible.store(other.visible());
    m_archiveResource.store(other.archiveResource());
    m_md5 = other.m_md5;
    setOriginalFileName(other.originalFileName());
    m_index.store(other.index());
    m_selected.store(other.selected());
    setTimes(other.localTime(), other.globalTime());
    setRuntimeObject(other.runtimeObject());
    // Comes from the argument, not from other: an editing element can yield a run copy and the
    // reverse.
    m_runtimeElement.store(runtimeElement);
    setReferenceSlide(other.referenceSlide());
}

GenericElement::~GenericElement() = default;

void GenericElement::setMediaVisible(bool visible)
{
    // Repeated calls with the same state stop here, so a run tick does not overwrite the time
    // stamped when the element first appeared.
    if (m_visible.load() == visible)
        return;
    m_visible.store(visible);
    // Stamped before the signal, so listeners find the record up to date.
    stampVisibility(visible);
    emit visibleChanged(visible);
}

void GenericElement::setArchiveResource(bool archiveResource)
{
    if (m_archiveResource.load() == archiveResource)
        return;
    m_archiveResource.store(archiveResource);
    emit archiveResourceChanged(archiveResource);
}

void GenericElement::setRuntimeElement(bool runtimeElement)
{
    if (m_runtimeElement.load() == runtimeElement)
        return;
    m_runtimeElement.store(runtimeElement);
    emit runtimeElementChanged(runtimeElement);
}

void GenericElement::setMd5(QString md5)
{
    if (m_md5 == md5)
        return;
    m_md5 = md5;
    emit md5Changed(m_md5);
}

void GenericElement::setRandomId(int randomId)
{
    if (m_randomId == randomId)
        return;
    m_randomId = randomId;
    emit randomIdChanged(m_randomId);
}

void GenericElement::setId(QString id)
{
    if (m_id == id)
        return;
    m_id = id;
    emit idChanged(m_id);
}

void GenericElement::setStartPresentationTime(int startPresentationTime)
{
    if (m_startPresentationTime.load() == startPresentationTime)
        return;
    m_startPresentationTime.store(startPresentationTime);
    emit startPresentationTimeChanged(startPresentationTime);
}

void GenericElement::setIndex(int index)
{
    if (m_index.load() == index)
        return;
    m_index.store(index);
    emit indexChanged(index);
}

void GenericElement::setDuration(int duration)
{
    if (m_duration.load() == duration)
        return;
    // Stored before the signal because ContainerElement reads duration() back while handling it.
    m_duration.store(duration);
    qCDebug(logSlides).noquote() << QStringLiteral("setDuration ") + QString::number(duration)
                              + QStringLiteral(" type ") + QString::number(storedType());
    emit durationChanged(duration);
}

void GenericElement::setSelected(bool selected)
{
    if (m_selected.load() == selected)
        return;
    qCDebug(logSlides).nospace() << "SET SELECTED " << this << " " << selected;
    m_selected.store(selected);
    emit selectedChanged(selected);
}

#include "moc_genericelement.cpp"

// With keep null, or not in the list, every element is deselected. Elements already deselected
// emit nothing.
void GenericElement::deselectAllBut(const QList<GenericElement*>& elements, const GenericElement* keep)
{
    for (GenericElement* element : elements) {
        if (element != keep)
            element->setSelected(false);
    }
}
