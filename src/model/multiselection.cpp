/*
 * Turns clicks, presses and bands in a browser into a list of selected items and keeps each item's
 * mark in step with it. The bulk gestures work out a complete target list and pass it to
 * replace(), which touches only the differences; add() and remove() handle single items. Marks
 * change first, then the list, then the signals go out. Anchors are kept per list model as
 * persistent indexes, apart from the items, so one selection can span several lists.
 */
#include "model/multiselection.h"

#include "model/generictaggableobject.h"
#include "util/logcategories.h"

#include <QAbstractItemModel>
#include <QDebug>

#include <algorithm>

namespace {

void mark(QObject* item, bool selected)
{
    // An object of another type can still be selected; it just carries no mark.
    if (auto* taggable = qobject_cast<GenericTaggableObject*>(item))
        taggable->setIsSelected(selected);
}

} // namespace

MultiSelection::MultiSelection(QObject* parent)
    : QObject(parent)
{
    // QML hands the browsers' list models to the invokables by this type.
    qRegisterMetaType<QAbstractItemModel*>();
}

QObject* MultiSelection::itemAt(const QAbstractItemModel* list, int row)
{
    if (!list || row < 0 || row >= list->rowCount())
        return nullptr;
    // Looks the role up by name, since its number may differ between models.
    const int role = list->roleNames().key(QByteArrayLiteral("item"), -1);
    if (role < 0)
        return nullptr;
    return list->data(list->index(row, 0), role).value<QObject*>();
}

int MultiSelection::anchor(QAbstractItemModel* list) const
{
    // A list never clicked, or whose anchor row went, ranges from its first row.
    const QPersistentModelIndex index = m_anchors.value(list);
    return index.isValid() ? index.row() : 0;
}

void MultiSelection::setAnchor(QAbstractItemModel* list, int row)
{
    if (!list)
        return;
    // Connected only with the first anchor of a list. The key is a raw pointer, so its entry must
    // go with the list, or a new list at the same address would inherit the anchor.
    if (!m_anchors.contains(list))
        connect(list, &QObject::destroyed, this, [this, list] { m_anchors.remove(list); });
    m_anchors.insert(list, QPersistentModelIndex(list->index(row, 0)));
}

void MultiSelection::announce(int previousCount)
{
    emit itemsChanged(m_items);
    // Swapping one item for another changes the items but not the count.
    if (m_items.size() != previousCount)
        emit countChanged(m_items.size());
}

void MultiSelection::replace(const QList<QObject*>& target)
{
    // The comparison includes order, so the same items in another order still count as a change.
    if (target == m_items)
        return;
    const int previous = m_items.size();
    for (QObject* item : qAsConst(m_items)) {
        // Items that stay are left alone because setIsSelected always emits, and marking them
        // again would notify for nothing.
        if (!target.contains(item))
            mark(item, false);
    }
    for (QObject* item : target) {
        if (!m_items.contains(item))
            mark(item, true);
    }
    m_items = target;
    announce(previous);
}

void MultiSelection::add(QObject* item)
{
    if (!item || m_items.contains(item))
        return;
    mark(item, true);
    // Only the pointer is kept, without ownership, so an item has to be removed from here before
    // it is deleted.
    m_items.append(item);
    // The list has already grown, so one less is the count before the call.
    announce(m_items.size() - 1);
}

void MultiSelection::remove(QObject* item)
{
    if (!item || !m_items.contains(item))
        return;
    mark(item, false);
    m_items.removeOne(item);
    announce(m_items.size() + 1);
}

void MultiSelection::clear()
{
    qCDebug(logUi) << "[clearListMultiSelect] reset All";
    const int previous = m_items.size();
    for (QObject* item : qAsConst(m_items))
        mark(item, false);
    m_items.clear();
    // Without this, setAnchor would connect the same list a second time, since its entry is
    // forgotten below.
    for (auto it = m_anchors.cbegin(); it != m_anchors.cend(); ++it)
        disconnect(it.key(), &QObject::destroyed, this, nullptr);
    m_anchors.clear();
    announce(previous);
}

void MultiSelection::click(QAbstractItemModel* list, int row, int button, int modifiers)
{
    QObject* item = itemAt(list, row);
    if (!item)
        return;
    if (button == Qt::RightButton) {
        // A menu on a selected item acts on the whole selection.
        if (!m_items.contains(item)) {
            replace({item});
            setAnchor(list, row);
        }
        return;
    }
    // Ctrl is tested first, so Ctrl and Shift together toggle the one item.
    if (modifiers & Qt::ControlModifier) {
        if (m_items.contains(item))
            remove(item);
        else
            add(item);
    } else if (modifiers & Qt::ShiftModifier) {
        QList<QObject*> target = m_items;
        const int from = anchor(list);
        // With the anchor at row 5 and a click on row 2, rows 2 to 5 are added in ascending order.
        // The anchor then moves to row 2, so the next Shift range starts there.
        for (int r = qMin(from, row); r <= qMax(from, row); ++r) {
            QObject* ranged = itemAt(list, r);
            if (ranged && !target.contains(ranged))
                target.append(ranged);
        }
        replace(target);
    } else {
        replace({item});
    }
    setAnchor(list, row);
}

void MultiSelection::press(QAbstractItemModel* list, int row, int button, int modifiers)
{
    // Modified presses wait for click(); toggling here as well would undo itself on release. The
    // anchor is also left to click().
    if (button != Qt::LeftButton || (modifiers & (Qt::ControlModifier | Qt::ShiftModifier)))
        return;
    QObject* item = itemAt(list, row);
    if (item && !m_items.contains(item))
        replace({item});
}

void MultiSelection::selectAll(QAbstractItemModel* list)
{
    if (!list)
        return;
    QList<QObject*> target;
    for (int r = 0; r < list->rowCount(); ++r) {
        QObject* item = itemAt(list, r);
        if (item && !target.contains(item))
            target.append(item);
    }
    // An empty list gives an empty target, which clears the selection.
    replace(target);
    if (list->rowCount() > 0)
        setAnchor(list, 0);
}

void MultiSelection::selectRows(QAbstractItemModel* list, const QList<int>& rows)
{
    QList<int> sorted = rows;
    std::sort(sorted.begin(), sorted.end());
    QList<QObject*> wanted;
    for (int r : qAsConst(sorted)) {
        QObject* item = itemAt(list, r);
        if (item && !wanted.contains(item))
            wanted.append(item);
    }
    // With C and A selected and a band over rows A, B, C, the first loop keeps C, A and the second
    // appends B, giving C, A, B. Items outside the band drop out.
    QList<QObject*> target;
    for (QObject* item : qAsConst(m_items)) {
        if (wanted.contains(item))
            target.append(item);
    }
    for (QObject* item : qAsConst(wanted)) {
        if (!target.contains(item))
            target.append(item);
    }
    replace(target);
}
