/*
 * Keeps the multi-selection list and the selected flag of its objects in step. Adding, removing, a
 * shift-click range and a reset change both and emit modelMultuSelectChanged with the whole list,
 * while setIsSelectedElem changes the flag alone and leaves the list as it is.
 */
#include "app/applicationcore.h"

#include "model/generictaggableobject.h"

#include <QDebug>
#include <QDesktopServices>

// Selection and formatting operations the interface uses.

namespace {

void markSelected(QObject* obj, bool selected)
{
    // The cast gives null for a null object or one of another type, which then stays unmarked but
    // may still be in the list.
    if (auto* item = qobject_cast<GenericTaggableObject*>(obj))
        item->setIsSelected(selected);
}

} // namespace

void ApplicationCore::addElemToMultiSelect(QObject* obj)
{
    if (m_modelMultuSelect.contains(obj))
        return;
    if (obj) {
        markSelected(obj, true);
        m_modelMultuSelect.append(obj);
    }
    emit modelMultuSelectChanged(m_modelMultuSelect);
}

void ApplicationCore::removeElemToMultiSelect(QObject* obj)
{
    if (!m_modelMultuSelect.contains(obj))
        return;
    markSelected(obj, false);
    m_modelMultuSelect.removeOne(obj);
    emit modelMultuSelectChanged(m_modelMultuSelect);
}

int ApplicationCore::getMultiSelecLen()
{
    return m_modelMultuSelect.size();
}

void ApplicationCore::clearListMultiSelect()
{
    qDebug() << "[clearListMultiSelect] reset All";
    resetMultiSelect();
}

void ApplicationCore::resetMultiSelect()
{
    // Reloads run on pool threads; the list and its items belong to the GUI thread.
    runOnGuiThread([this] {
        // The flags are cleared while the list still names the objects; qAsConst keeps the loop
        // from detaching a shared list.
        for (QObject* obj : qAsConst(m_modelMultuSelect))
            markSelected(obj, false);
        m_modelMultuSelect.clear();
        emit modelMultuSelectChanged(m_modelMultuSelect);
    });
}

void ApplicationCore::setIsSelectedElem(QObject* obj, bool selected)
{
    markSelected(obj, selected);
}

void ApplicationCore::setShiftClickSelectedElem(QList<QObject*> model, int startIndex, int endIndex)
{
    // A negative start would index before the model; treat it as its first item.
    const int end = qMin(endIndex, model.size());
    // The end is exclusive: with five items, -1 to 3 selects items 0, 1 and 2, and 3 to 9 selects
    // items 3 and 4.
    for (int i = qMax(0, startIndex); i < end; ++i) {
        QObject* obj = model.at(i);
        // Items already selected stay so and are not listed twice; the range adds to the
        // selection.
        if (!obj || m_modelMultuSelect.contains(obj))
            continue;
        markSelected(obj, true);
        m_modelMultuSelect.append(obj);
        emit modelMultuSelectChanged(m_modelMultuSelect);
    }
}

QString ApplicationCore::formatDateString(QDateTime t, QString format)
{
    return t.toString(format);
}

void ApplicationCore::gotoAboutUrl(QUrl url)
{
    QDesktopServices::openUrl(url);
}
