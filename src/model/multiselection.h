#pragma once

#include <QList>
#include <QObject>

// The items the user has picked together in a browser (slides, media, tags) for one operation.
// Picking marks an item selected; dropping it, or clearing, unmarks it. GUI thread, like the
// items.
class MultiSelection : public QObject
{
    Q_OBJECT

public:
    explicit MultiSelection(QObject* parent = nullptr);

    QList<QObject*> items() const { return m_items; }
    int count() const { return m_items.size(); }

    // Null is not added, yet announced as a change.
    void add(QObject* item);
    void remove(QObject* item);
    void clear();
    // Adds the items of model from startIndex up to (not including) endIndex, announcing each.
    void addRange(const QList<QObject*>& model, int startIndex, int endIndex);

    // Marks item (a taggable object; anything else is ignored) selected or not.
    static void setSelected(QObject* item, bool selected);

signals:
    void itemsChanged(QList<QObject*> items);

private:
    QList<QObject*> m_items;
};
