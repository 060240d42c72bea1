#include "model/multiselection.h"

#include "model/generictaggableobject.h"

MultiSelection::MultiSelection(QObject* parent)
    : QObject(parent)
{
}

void MultiSelection::setSelected(QObject* item, bool selected)
{
    if (auto* taggable = qobject_cast<GenericTaggableObject*>(item))
        taggable->setIsSelected(selected);
}

void MultiSelection::add(QObject* item)
{
    if (m_items.contains(item))
        return;
    if (item) {
        setSelected(item, true);
        m_items.append(item);
    }
    emit itemsChanged(m_items);
}

void MultiSelection::remove(QObject* item)
{
    if (!m_items.contains(item))
        return;
    setSelected(item, false);
    m_items.removeOne(item);
    emit itemsChanged(m_items);
}

void MultiSelection::clear()
{
    for (QObject* item : qAsConst(m_items))
        setSelected(item, false);
    m_items.clear();
    emit itemsChanged(m_items);
}

void MultiSelection::addRange(const QList<QObject*>& model, int startIndex, int endIndex)
{
    // A negative start would index before the model; treat it as its first item.
    const int end = qMin(endIndex, model.size());
    for (int i = qMax(0, startIndex); i < end; ++i) {
        QObject* item = model.at(i);
        if (!item || m_items.contains(item))
            continue;
        setSelected(item, true);
        m_items.append(item);
        emit itemsChanged(m_items);
    }
}
