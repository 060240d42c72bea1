/*
 * Keeps the picked items in m_selection and offers small date and link helpers to the interface.
 * Clearing is the one selection call moved to the GUI thread; the others run on the caller's
 * thread, so they have to be made from the GUI thread.
 */
#include "app/applicationcore.h"

#include "model/multiselection.h"
#include "util/logcategories.h"

#include <QDebug>
#include <QDesktopServices>

// Selection and formatting operations the interface uses.

QList<QObject*> ApplicationCore::modelMultuSelect() const
{
    return m_selection->items();
}

void ApplicationCore::addElemToMultiSelect(QObject* obj)
{
    m_selection->add(obj);
}

void ApplicationCore::removeElemToMultiSelect(QObject* obj)
{
    m_selection->remove(obj);
}

int ApplicationCore::getMultiSelecLen()
{
    return m_selection->count();
}

void ApplicationCore::clearListMultiSelect()
{
    qCDebug(logUi) << "[clearListMultiSelect] reset All";
    // Returns only once the list is empty, since runOnGuiThread waits for the clearing.
    resetMultiSelect();
}

void ApplicationCore::resetMultiSelect()
{
    // The list and its items belong to the GUI thread.
    runOnGuiThread([this] { m_selection->clear(); });
}

void ApplicationCore::setIsSelectedElem(QObject* obj, bool selected)
{
    MultiSelection::setSelected(obj, selected);
}

void ApplicationCore::setShiftClickSelectedElem(QList<QObject*> model, int startIndex, int endIndex)
{
    m_selection->addRange(model, startIndex, endIndex);
}

QString ApplicationCore::formatDateString(QDateTime t, QString format)
{
    // An invalid date gives an empty string. With "dd/MM/yyyy", 5 March 2024 becomes "05/03/2024".
    return t.toString(format);
}

void ApplicationCore::gotoAboutUrl(QUrl url)
{
    QDesktopServices::openUrl(url);
}
