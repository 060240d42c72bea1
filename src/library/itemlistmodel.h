#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QSet>

// The items a browser shows (archive media, library slides) as a list model. The owner hands
// it the list it should show after every change, and the model moves there row by row
// (removals, moves, insertions), so that a view remakes only the tiles that changed. An item
// is held, never owned; its owner gives the new list before or as it deletes one. GUI thread.
class ItemListModel : public QAbstractListModel
{
    Q_OBJECT

    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        // The item (a taggable object).
        ItemRole = Qt::UserRole + 1,
        // Whether the item is in the user's selection.
        SelectedRole,
    };
    Q_ENUM(Role)

    explicit ItemListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return m_items.size(); }
    // The item of row, null outside the list.
    Q_INVOKABLE QObject* get(int row) const;
    // The rows' items in order.
    Q_INVOKABLE QList<QObject*> items() const { return m_items; }

    // Brings the rows to target (nulls are passed over) with as few row changes as it takes.
    void sync(QList<QObject*> target);

signals:
    void countChanged(int count);

private:
    void watch(QObject* item);

    QList<QObject*> m_items;
    // Items whose deletion and selection this model hears, each once.
    QSet<QObject*> m_watched;
};
