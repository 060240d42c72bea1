/*
 * Sequences media elements of one kind inside a container's window, both while editing and during
 * a run. Elements enter through appendElement, which fixes the kind, numbers them and listens to
 * their selection. With fixed times on, a change of the window shares it out equally again through
 * the container's own signals. In a run each tick goes to updateRuntime, which walks the list,
 * adds up durations to find the window of each element and switches its visibility, while
 * setVisible covers the container as a whole.
 */
#include "model/containerelement.h"

#include "model/audioelement.h"
#include "model/imageelement.h"
#include "model/objecttype.h"
#include "model/textelement.h"
#include "util/logcategories.h"

#include <QDebug>
#include <QtGlobal>

namespace {

// Window arithmetic is 32-bit; wrap instead of overflowing.
int add32(int a, int b)
{
    // Unsigned addition wraps by definition where signed overflow would be undefined: 2147483647 +
    // 1 becomes -2147483648.
    return int(quint32(a) + quint32(b));
}

} // namespace

ContainerElement::ContainerElement(QObject* parent)
    : GenericElement(parent, false)
{
    setType(ObjectType::Container);
    setId(QStringLiteral("containerElement_%1").arg(randomId()));
    connectSelf();
}

ContainerElement::ContainerElement(const ContainerElement& other, bool runtimeElement)
    : GenericElement(other, runtimeElement)
    , m_x(other.m_x)
    , m_y(other.m_y)
    , m_z(other.m_z)
    , m_width(other.m_width)
    , m_height(other.m_height)
    , m_subType(other.m_subType)
    , m_fixedTimes(other.m_fixedTimes)
    , m_randomImages(other.m_randomImages)
{
    // The container's own record is made for a run copy only if the source container has one.
    if (runtimeElement && other.infoLog())
        createInfoLog();
    // Signal connections are not copied with the fields, so the copy has to make its own.
    connectSelf();
    for (GenericElement* source : other.m_elements) {
        GenericElement* copy = nullptr;
        switch (source->type()) {
        case ObjectType::Image:
            copy = new ImageElement(*static_cast<ImageElement*>(source), runtimeElement);
            break;
        case ObjectType::Audio:
            copy = new AudioElement(*static_cast<AudioElement*>(source), runtimeElement);
            break;
        case ObjectType::Text:
            copy = new TextElement(*static_cast<TextElement*>(source), runtimeElement);
            break;
        default:
            continue;
        }
        copy->setReferenceSlide(referenceSlide());
        // A copy whose type differs from the copied subType is refused and still belongs to this
        // code, so it is deleted here.
        if (!appendElement(copy))
            delete copy;
    }
    // Once for the whole copy: rule applied after each element, it would pass every element
    // through the shares of the shorter lists before it.
    if (m_fixedTimes)
        applyFixedTimes();
    emit elementsChanged();
}

ContainerElement::~ContainerElement()
{
    // Each element leaves the list before it is deleted, so the list never holds a pointer to a
    // destroyed element.
    while (!m_elements.isEmpty())
        delete m_elements.takeLast();
    emit elementsChanged();
}

void ContainerElement::connectSelf()
{
    connect(this, &GenericElement::startPresentationTimeChanged, this,
            &ContainerElement::onSetStartPresentationTime);
    connect(this, &GenericElement::durationChanged, this, &ContainerElement::onDurationChanged);
}

QQmlListProperty<GenericElement> ContainerElement::elements()
{
    // Plain list access for QML: append and clear neither check, number nor delete.
    return QQmlListProperty<GenericElement>(this, &m_elements);
}

// Gives each element an equal length. The window is stop time minus start time: 1000 to 10000 with
// four elements makes 2250 each. Integer division drops the remainder, so 10000 over three
// elements gives 3333 and leaves the last unit uncovered. The empty list returns early to avoid
// dividing by zero.
void ContainerElement::applyFixedTimes()
{
    const int n = m_elements.count();
    if (n == 0)
        return;
    const int share = (duration() - startPresentationTime()) / n;
    for (GenericElement* element : qAsConst(m_elements))
        element->setDuration(share);
}

// Example without fixed times: a window of 0 to 10000 holds lengths 4000 and 6000. Moving the end
// to 12000 makes the last length 8000. Moving it to 3000 would make it -1000, so the length stays
// 6000 and only the window closes earlier.
void ContainerElement::followSlideEnd(int oldEnd, int newEnd)
{
    if (duration() != oldEnd || newEnd < startPresentationTime() || oldEnd == newEnd)
        return;
    // With fixed times the new window is shared out again; otherwise only the element that
    // reached the old end reaches the new one.
    if (!m_fixedTimes && !m_elements.isEmpty()) {
        // Summed in 64 bits so that long durations cannot overflow before the comparison with the
        // old end.
        qint64 end = startPresentationTime();
        for (GenericElement* element : qAsConst(m_elements))
            end += element->duration();
        GenericElement* last = m_elements.last();
        if (end == oldEnd && last->duration() + (newEnd - oldEnd) >= 0)
            last->setDuration(last->duration() + (newEnd - oldEnd));
    }
    // With fixed times this is also what shares the window out again, through durationChanged and
    // onDurationChanged.
    setDuration(newEnd);
}

void ContainerElement::renumber()
{
    for (int i = 0; i < m_elements.count(); ++i)
        m_elements.at(i)->setIndex(i);
}

bool ContainerElement::appendElement(GenericElement* element)
{
    if (!element)
        return false;
    if (m_subType != -1 && element->type() != m_subType) {
        qCDebug(logSlides).noquote() << QStringLiteral("Can not insert because type mismatch");
        return false;
    }
    // The first element turns subType from -1 into its own type; from then on the check above
    // refuses other types.
    setSubType(element->type());
    m_elements.append(element);
    element->setIndex(m_elements.count() - 1);
    connect(element, &GenericElement::selectedChanged, this,
            &ContainerElement::onElementSelectionChanged);
    return true;
}

void ContainerElement::addElement(GenericElement* element)
{
    if (!appendElement(element))
        return;
    // One more element makes every share smaller, so the durations are set before the change is
    // announced.
    if (m_fixedTimes)
        applyFixedTimes();
    emit elementsChanged();
}

void ContainerElement::removeElement(int index)
{
    if (index < 0 || index >= m_elements.count())
        return;
    GenericElement* element = m_elements.at(index);
    const int kind = element->type();
    // An element of another type stays in the list, yet the renumbering, deselection and signal
    // below still happen.
    if (kind == ObjectType::Image || kind == ObjectType::Audio || kind == ObjectType::Text) {
        m_elements.removeAt(index);
        delete element;
    }
    for (int i = 0; i < m_elements.count(); ++i) {
        m_elements.at(i)->setIndex(i);
        m_elements.at(i)->setSelected(false);
    }
    // The old selection may be the element just deleted. The setter compares pointers without
    // following them, and clearing comes before elementsChanged so listeners do not read a stale
    // selection.
    setSelectedElement(nullptr);
    emit elementsChanged();
}

void ContainerElement::changePosElemnt(int from, int to)
{
    qCDebug(logSlides).noquote() << QStringLiteral("[changePosElemnt] change from: %1, to: %2, list len: %3")
                              .arg(from)
                              .arg(to)
                              .arg(m_elements.count());
    const int count = m_elements.count();
    // Moving 0 to 2 turns A, B, C into B, C, A. A position outside the list moves nothing, but the
    // indexes are still rewritten and the signal still goes out.
    if (from >= 0 && from < count && to >= 0 && to < count)
        m_elements.move(from, to);
    renumber();
    emit elementsChanged();
}

void ContainerElement::clearSelections()
{
    GenericElement::deselectAllBut(m_elements, nullptr);
    setSelectedElement(nullptr);
}

void ContainerElement::onElementSelectionChanged(bool selected)
{
    // Deselecting the others below emits selectedChanged(false) and comes back into this slot;
    // returning here ends that recursion.
    if (!selected)
        return;
    auto* sender = qobject_cast<GenericElement*>(QObject::sender());
    // There is no sender when the slot is called directly rather than by a signal, and then
    // nothing changes.
    if (!sender)
        return;
    setSelectedElement(sender);
    GenericElement::deselectAllBut(m_elements, sender);
}

void ContainerElement::shuffleElements()
{
    for (GenericElement* element : qAsConst(m_elements))
        qCDebug(logSlides).noquote() << QStringLiteral("---------PRE SWAP ") + element->id();
    const int n = m_elements.count();
    for (int i = 0; i < n; ++i) {
        // Both picks may be the same position, which makes that swap do nothing. An empty list
        // never reaches the modulo, since the loop does not run.
        const int a = qrand() % n;
        const int b = qrand() % n;
        m_elements.swapItemsAt(a, b);
    }
    for (GenericElement* element : qAsConst(m_elements))
        qCDebug(logSlides).noquote() << QStringLiteral("----------POST SWAP ") + element->id();
    emit elementsChanged();
}

void ContainerElement::updateRuntime(qint64 localTime, qint64 globalTime)
{
    // Times go in before visibility, here and for each element, because a visibility change stamps
    // the record with the times stored at that moment.
    updateTimes(localTime, globalTime);
    // Windows follow from the container's start and the elements' durations; the elements' own
    // start times are not consulted.
    int opens = startPresentationTime();
    for (GenericElement* element : qAsConst(m_elements)) {
        const int length = element->duration();
        element->updateTimes(localTime, globalTime);
        if (localTime < opens)
            element->setVisible(false);
        else
            element->setVisible(localTime <= add32(opens, length));
        opens = add32(opens, length);
    }
}

void ContainerElement::setVisible(bool visible)
{
    if (this->visible() == visible)
        return;
    qCDebug(logSlides).noquote() << QStringLiteral("---- CONTAINER ") + id() + QStringLiteral(" VISIBLE ")
                              + (visible ? QStringLiteral("true") : QStringLiteral("false"));
    // Stored without notifying so that the container's and the elements' records are stamped
    // before listeners hear of the change.
    storeVisible(visible);
    stampVisibility(visible);
    // The container hides or shows what its elements present; their own flags stay.
    for (GenericElement* element : qAsConst(m_elements)) {
        // An element that is hidden at this moment is not being presented, so its record gets no
        // stamp.
        if (element->visible())
            element->stampVisibility(visible);
    }
    emit visibleChanged(visible);
}

void ContainerElement::setX(int x)
{
    if (m_x == x)
        return;
    m_x = x;
    emit xChanged(m_x);
}

void ContainerElement::setY(int y)
{
    if (m_y == y)
        return;
    m_y = y;
    emit yChanged(m_y);
}

void ContainerElement::setZ(int z)
{
    if (m_z == z)
        return;
    m_z = z;
    emit zChanged(m_z);
}

void ContainerElement::setWidth(int width)
{
    if (m_width == width)
        return;
    m_width = width;
    emit widthChanged(m_width);
}

void ContainerElement::setHeight(int height)
{
    if (m_height == height)
        return;
    m_height = height;
    emit heightChanged(m_height);
}

void ContainerElement::setSubType(int subType)
{
    if (m_subType == subType)
        return;
    m_subType = subType;
    emit subTypeChanged(m_subType);
}

void ContainerElement::setSelectedElement(QObject* selectedElement)
{
    // Sets the pointer alone; the element's selected flag is changed elsewhere, by setSelected.
    if (m_selectedElement == selectedElement)
        return;
    m_selectedElement = selectedElement;
    emit selectedElementChanged(m_selectedElement);
}

void ContainerElement::setFixedTimes(bool fixedTimes)
{
    if (m_fixedTimes == fixedTimes)
        return;
    m_fixedTimes = fixedTimes;
    // Switching on shares the window out before the signal; switching off leaves the durations as
    // they are.
    if (m_fixedTimes)
        applyFixedTimes();
    emit fixedTimesChanged(m_fixedTimes);
}

void ContainerElement::setRandomImages(bool randomImages)
{
    if (m_randomImages == randomImages)
        return;
    m_randomImages = randomImages;
    emit randomImagesChanged(m_randomImages);
}

void ContainerElement::onSetStartPresentationTime(int startPresentationTime)
{
    // The new value is not needed, since applyFixedTimes reads the window back from the element.
    Q_UNUSED(startPresentationTime)
    if (m_fixedTimes)
        applyFixedTimes();
}

void ContainerElement::onDurationChanged(int duration)
{
    qCDebug(logSlides).noquote() << QStringLiteral("onDurationChanged ") + QString::number(duration);
    if (m_fixedTimes)
        applyFixedTimes();
}
