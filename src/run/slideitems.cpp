/*
 * Walks the item tree under a slide's root depth first and pairs items with the model objects
 * their properties hold, so a parent comes before its children in the list.
 */
#include "run/slideitems.h"

#include "model/genericobject.h"
#include "model/objecttype.h"

#include <QQuickItem>

namespace {

GenericObject* objectOf(QQuickItem* item, const char* name)
{
    return qobject_cast<GenericObject*>(item->property(name).value<QObject*>());
}

void collect(QQuickItem* item, QList<PresentedItem>* out)
{
    GenericObject* object = objectOf(item, "element");
    if (!object)
        object = objectOf(item, "container");
    if (object && object->type() != ObjectType::Audio)
        out->append({item, object});
    // Children are visited even when the item itself gave nothing, since blocks may sit below
    // plain or skipped items.
    for (QQuickItem* child : item->childItems())
        collect(child, out);
}

} // namespace

QList<PresentedItem> presentedItems(QQuickItem* root)
{
    QList<PresentedItem> items;
    if (!root)
        return items;
    if (GenericObject* slide = objectOf(root, "model"))
        items.append({root, slide});
    for (QQuickItem* child : root->childItems())
        collect(child, &items);
    return items;
}
