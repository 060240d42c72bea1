#pragma once

#include <QList>

class GenericObject;
class QQuickItem;

// The items of an instantiated slide document that present a model object, with that object:
// the root for its slide ("model"), container blocks ("container") and media blocks
// ("element"). Sound blocks are left out: they never show, the sound output plays them.
struct PresentedItem
{
    QQuickItem* item = nullptr;
    GenericObject* object = nullptr;
};
QList<PresentedItem> presentedItems(QQuickItem* root);
