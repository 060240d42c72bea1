#include "library/itemlistmodel.h"

#include "model/generictaggableobject.h"

#include <QQmlEngine>
#include <QSet>

ItemListModel::ItemListModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

int ItemListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_items.size();
}

QVariant ItemListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    QObject* item = m_items.at(index.row());
    switch (role) {
    case ItemRole:
        return QVariant::fromValue(item);
    case SelectedRole: {
        const auto* taggable = qobject_cast<const GenericTaggableObject*>(item);
        return taggable && taggable->isSelected();
    }
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> ItemListModel::roleNames() const
{
    return {{ItemRole, "item"}, {SelectedRole, "selected"}};
}

QObject* ItemListModel::get(int row) const
{
    return row >= 0 && row < m_items.size() ? m_items.at(row) : nullptr;
}

void ItemListModel::watch(QObject* item)
{
    if (m_watched.contains(item))
        return;
    m_watched.insert(item);
    // Handed to scripts (get, items), an item without parent would be taken for the script's
    // own and collected while its archive still lists it.
    QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
    // Whoever deletes an item, its row goes with it, before the address can be reused.
    connect(item, &QObject::destroyed, this, [this](QObject* gone) {
        m_watched.remove(gone);
        for (int row = m_items.indexOf(gone); row >= 0; row = m_items.indexOf(gone)) {
            beginRemoveRows(QModelIndex(), row, row);
            m_items.removeAt(row);
            endRemoveRows();
            emit countChanged(m_items.size());
        }
    });
    if (auto* taggable = qobject_cast<GenericTaggableObject*>(item)) {
        connect(taggable, &GenericTaggableObject::isSelectedChanged, this, [this, item] {
            const int row = m_items.indexOf(item);
            if (row >= 0)
                emit dataChanged(index(row), index(row), {SelectedRole});
        });
    }
}

void ItemListModel::sync(QList<QObject*> target)
{
    target.removeAll(nullptr);
    const int before = m_items.size();

    // Rows whose item is not wanted any more go first, a run of neighbours at a time.
    const QSet<QObject*> wanted(target.cbegin(), target.cend());
    for (int row = m_items.size() - 1; row >= 0;) {
        if (wanted.contains(m_items.at(row))) {
            --row;
            continue;
        }
        int first = row;
        while (first > 0 && !wanted.contains(m_items.at(first - 1)))
            --first;
        beginRemoveRows(QModelIndex(), first, row);
        m_items.erase(m_items.begin() + first, m_items.begin() + row + 1);
        endRemoveRows();
        row = first - 1;
    }

    // Then row by row: in place, moved up from further down, or new.
    for (int row = 0; row < target.size(); ++row) {
        QObject* item = target.at(row);
        if (row < m_items.size() && m_items.at(row) == item)
            continue;
        const int from = m_items.indexOf(item, row + 1);
        if (from > row) {
            beginMoveRows(QModelIndex(), from, from, QModelIndex(), row);
            m_items.move(from, row);
            endMoveRows();
            continue;
        }
        beginInsertRows(QModelIndex(), row, row);
        m_items.insert(row, item);
        endInsertRows();
        watch(item);
    }
    // A target naming an item twice leaves duplicates behind the end; they go too.
    if (m_items.size() > target.size()) {
        beginRemoveRows(QModelIndex(), target.size(), m_items.size() - 1);
        m_items.erase(m_items.begin() + target.size(), m_items.end());
        endRemoveRows();
    }
    if (m_items.size() != before)
        emit countChanged(m_items.size());
}
