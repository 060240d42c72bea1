#pragma once

#include "model/genericelement.h"

#include <QList>
#include <QObject>
#include <QQmlListProperty>

// A rectangle on a slide presenting media elements of one kind one after another inside the
// window [startPresentationTime, duration] (duration is the stop time, not a length).
// Owns its elements.
class ContainerElement : public GenericElement
{
    Q_OBJECT
    Q_PROPERTY(int x READ x WRITE setX NOTIFY xChanged)
    Q_PROPERTY(int y READ y WRITE setY NOTIFY yChanged)
    Q_PROPERTY(int z READ z WRITE setZ NOTIFY zChanged)
    Q_PROPERTY(int width READ width WRITE setWidth NOTIFY widthChanged)
    Q_PROPERTY(int height READ height WRITE setHeight NOTIFY heightChanged)
    Q_PROPERTY(int subType READ subType WRITE setSubType NOTIFY subTypeChanged)
    Q_PROPERTY(QQmlListProperty<GenericElement> elements READ elements NOTIFY elementsChanged)
    Q_PROPERTY(QObject* selectedElement READ selectedElement WRITE setSelectedElement NOTIFY selectedElementChanged)
    Q_PROPERTY(bool fixedTimes READ fixedTimes WRITE setFixedTimes NOTIFY fixedTimesChanged)
    Q_PROPERTY(bool randomImages READ randomImages WRITE setRandomImages NOTIFY randomImagesChanged)

public:
    explicit ContainerElement(QObject* parent = nullptr);
    // Copies of the image, audio and text elements of other, in order, of the same kind as the
    // container: run copies, with their records, or editing copies without.
    ContainerElement(const ContainerElement& other, bool runtimeElement);
    // Deletes the elements, last first.
    ~ContainerElement() override;

    int x() const { return m_x; }
    int y() const { return m_y; }
    int z() const { return m_z; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    int subType() const { return m_subType; }
    QQmlListProperty<GenericElement> elements();
    // The sequence for C++ callers, in presentation order.
    const QList<GenericElement*>& elementList() const { return m_elements; }
    QObject* selectedElement() const { return m_selectedElement; }
    bool fixedTimes() const { return m_fixedTimes; }
    bool randomImages() const { return m_randomImages; }

    // Refuses (and leaves with the caller) an element of another kind than subType.
    Q_INVOKABLE void addElement(GenericElement* element);
    Q_INVOKABLE void removeElement(int index);
    Q_INVOKABLE void changePosElemnt(int from, int to);
    Q_INVOKABLE void clearSelections();

    // The slide's end moved from oldEnd to newEnd: a container that closed at the old end
    // closes at the new one, and its last element, when it ran to the old end, runs to the new
    // one. A window that would close before it opens is left as it is.
    void followSlideEnd(int oldEnd, int newEnd);
    // n random swaps with qrand(); indexes and durations are left as they are.
    void shuffleElements();
    // One tick of the run engine: sequences the elements by their windows.
    void updateRuntime(qint64 localTime, qint64 globalTime);

public slots:
    // The container's own visibility; stamps the records of the visible elements too.
    void setVisible(bool visible) override;
    void setX(int x);
    void setY(int y);
    void setZ(int z);
    void setWidth(int width);
    void setHeight(int height);
    void setSubType(int subType);
    void setSelectedElement(QObject* selectedElement);
    void setFixedTimes(bool fixedTimes);
    void setRandomImages(bool randomImages);
    void onElementSelectionChanged(bool selected);
    void onSetStartPresentationTime(int startPresentationTime);
    void onDurationChanged(int duration);

signals:
    void xChanged(int x);
    void yChanged(int y);
    void zChanged(int z);
    void widthChanged(int width);
    void heightChanged(int height);
    void subTypeChanged(int subType);
    void elementsChanged();
    void selectedElementChanged(QObject* selectedElement);
    void fixedTimesChanged(bool fixedTimes);
    void randomImagesChanged(bool randomImages);

private:
    void connectSelf();
    void applyFixedTimes();
    void renumber();
    // addElement without the fixed-time rule and the announcement; false when refused.
    bool appendElement(GenericElement* element);

    int m_x = 0;
    int m_y = 0;
    int m_z = 10;
    int m_width = 0;
    int m_height = 0;
    int m_subType = -1;
    QList<GenericElement*> m_elements;
    QObject* m_selectedElement = nullptr;
    bool m_fixedTimes = true;
    bool m_randomImages = false;
};
