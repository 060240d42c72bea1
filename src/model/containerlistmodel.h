#pragma once

#include <QAbstractListModel>
#include <QList>

class GenericElement;

// A slide's containers as a list model, for the editor's canvas: one row per container in the
// slide's order. The slide tells it of each container added or taken out as it happens, so a
// view makes or drops only that container's delegate. Holds the containers, never owns them;
// the slide removes a row before it deletes the container. GUI thread.
class ContainerListModel : public QAbstractListModel
{
    Q_OBJECT

    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        // The ContainerElement.
        ElementRole = Qt::UserRole + 1,
        // Its kind (ObjectType Image, Audio or Text), which picks the view that shows it.
        SubTypeRole,
    };
    Q_ENUM(Role)

    // Starts with the containers the slide holds now.
    explicit ContainerListModel(const QList<GenericElement*>& containers, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return m_rows.size(); }
    // The container of row, null outside the list.
    Q_INVOKABLE QObject* get(int row) const;

    void insert(int row, GenericElement* container);
    // Rows first to last, inclusive.
    void remove(int first, int last);

signals:
    void countChanged(int count);

private:
    void watch(GenericElement* container);

    QList<GenericElement*> m_rows;
};
