#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPersistentModelIndex>

class QAbstractItemModel;

// The items the user has picked together in a browser (slides, media) for one operation, in the
// order they were picked, each once. An item is marked selected exactly while it is here, so a
// list model's selected role, which follows the mark, always shows this list. The browsers hand
// over a click, a press, a band or Ctrl+A as one call with the list model and row concerned; the
// rules of what each selects live here. Each list keeps its own anchor, where Shift ranges
// start. GUI thread, like the items.
class MultiSelection : public QObject
{
    Q_OBJECT

    Q_PROPERTY(QList<QObject*> items READ items NOTIFY itemsChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    explicit MultiSelection(QObject* parent = nullptr);

    QList<QObject*> items() const { return m_items; }
    int count() const { return m_items.size(); }
    Q_INVOKABLE bool contains(QObject* item) const { return m_items.contains(item); }

    // A click (release) on row of list: right button selects the item alone unless it is
    // selected already; Ctrl toggles it; Shift adds the rows from the anchor to it, either
    // direction; a plain click selects it alone. The row becomes the anchor.
    Q_INVOKABLE void click(QAbstractItemModel* list, int row, int button, int modifiers);
    // A press on row of list: a plain left press on an item not selected selects it alone, so
    // that a drag starting there carries it; a press on a selected item keeps the selection
    // for the drag.
    Q_INVOKABLE void press(QAbstractItemModel* list, int row, int button, int modifiers);
    // Every row of list, in order; the first row becomes the anchor.
    Q_INVOKABLE void selectAll(QAbstractItemModel* list);
    // Exactly the items of these rows of list (a rubber band): items already selected keep their
    // place, the others are appended in row order.
    Q_INVOKABLE void selectRows(QAbstractItemModel* list, const QList<int>& rows);

    // Null is not added. Each call announces at most one change.
    Q_INVOKABLE void add(QObject* item);
    Q_INVOKABLE void remove(QObject* item);
    // Empties the selection and forgets the anchors; always announced.
    Q_INVOKABLE void clear();

    // Where Shift ranges of list start: the row last clicked, the first row before any click.
    // An anchor follows its row through the list's moves.
    int anchor(QAbstractItemModel* list) const;
    void setAnchor(QAbstractItemModel* list, int row);

signals:
    void itemsChanged(QList<QObject*> items);
    void countChanged(int count);

private:
    // The object of row's item role, null when list has no such row or role.
    static QObject* itemAt(const QAbstractItemModel* list, int row);
    // Makes the selection target (in that order), marking and unmarking what changes.
    void replace(const QList<QObject*>& target);
    void announce(int previousCount);

    QList<QObject*> m_items;
    QHash<QAbstractItemModel*, QPersistentModelIndex> m_anchors;
};
