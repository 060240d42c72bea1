#pragma once

#include <QList>
#include <QStringList>

class QObject;

// What a list shows under a tag filter: with an empty filter the whole list; otherwise, in list
// order, every taggable object carrying at least one tag of the filter (exact, case-sensitive),
// each once. Null entries and objects without tags are left out of a filtered result.
QList<QObject*> filterByTags(const QList<QObject*>& items, const QStringList& filter);
