#include "model/containerlistmodel.h"

#include "model/containerelement.h"

#include <QQmlEngine>

ContainerListModel::ContainerListModel(const QList<GenericElement*>& containers, QObject* parent)
    : QAbstractListModel(parent)
    , m_rows(containers)
{
    for (GenericElement* container : containers)
        watch(container);
}

int ContainerListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

QVariant ContainerListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    GenericElement* element = m_rows.at(index.row());
    switch (role) {
    case ElementRole:
        return QVariant::fromValue<QObject*>(element);
    case SubTypeRole: {
        const auto* container = qobject_cast<const ContainerElement*>(element);
        return container ? container->subType() : -1;
    }
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> ContainerListModel::roleNames() const
{
    return {{ElementRole, "element"}, {SubTypeRole, "subType"}};
}

QObject* ContainerListModel::get(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row) : nullptr;
}

void ContainerListModel::insert(int row, GenericElement* container)
{
    if (!container || row < 0 || row > m_rows.size())
        return;
    beginInsertRows(QModelIndex(), row, row);
    m_rows.insert(row, container);
    endInsertRows();
    watch(container);
    emit countChanged(m_rows.size());
}

void ContainerListModel::remove(int first, int last)
{
    if (first < 0 || last >= m_rows.size() || first > last)
        return;
    beginRemoveRows(QModelIndex(), first, last);
    // A container taken out may come back (the list slide documents use is plain): it is
    // heard once per row.
    for (int row = first; row <= last; ++row)
        disconnect(m_rows.at(row), nullptr, this, nullptr);
    m_rows.erase(m_rows.begin() + first, m_rows.begin() + last + 1);
    endRemoveRows();
    emit countChanged(m_rows.size());
}

void ContainerListModel::watch(GenericElement* container)
{
    // Handed to scripts, a container without parent would be taken for the script's own.
    QQmlEngine::setObjectOwnership(container, QQmlEngine::CppOwnership);
    auto* typed = qobject_cast<ContainerElement*>(container);
    if (!typed)
        return;
    // A container takes its kind from its first element, which may come after its row.
    connect(typed, &ContainerElement::subTypeChanged, this, [this, container] {
        const int row = m_rows.indexOf(container);
        if (row >= 0)
            emit dataChanged(index(row), index(row), {SubTypeRole});
    });
}
