#include "app/slideviews.h"

#include "model/slide.h"
#include "run/runcontrol.h"
#include "run/slideitems.h"
#include "slides/slidecreator.h"
#include "util/logcategories.h"

#include <QElapsedTimer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtDebug>

SlideViews::SlideViews(SlideCreator* creator, RunControl* run, QObject* parent)
    : QObject(parent)
    , m_creator(creator)
    , m_run(run)
{
}

QObject* SlideViews::instantiateRuntimeSlide(QObject* slide, QQuickItem* container, bool runWindow)
{
    auto* runCopy = qobject_cast<Slide*>(slide);
    QQmlEngine* engine = container ? qmlEngine(container) : nullptr;
    if (!runCopy || !engine)
        return nullptr;
    QQuickItem* item = m_creator->createSlideItem(engine, runCopy);
    if (!item) {
        qWarning().noquote() << QStringLiteral("Slide \"%1\" (%2) is not shown: its document was refused or could not be created")
                                    .arg(runCopy->name(), runCopy->originalFileName());
        return nullptr;
    }
    // The view destroys it at the run's end; with a parent the script engine never collects it.
    QQmlEngine::setObjectOwnership(item, QQmlEngine::JavaScriptOwnership);
    item->setParent(container);
    item->setParentItem(container);
    if (runWindow) {
        // Only the run window's copies report: its frames stamp what the participant saw.
        item->setProperty("runtimeSlide", true);
        m_run->watchRunWindowSlide(item);
    }
    return item;
}

void SlideViews::prerenderRuntimeSlides(const QVariantList& items)
{
    QQuickWindow* window = nullptr;
    QList<PresentedItem> shown;
    for (const QVariant& v : items) {
        auto* root = qobject_cast<QQuickItem*>(v.value<QObject*>());
        if (!root || !root->window())
            continue;
        window = root->window();
        shown += presentedItems(root);
    }
    if (!window || !window->isExposed())
        return;
    QElapsedTimer took;
    took.start();
    // Set from C++, which leaves the documents' visibility bindings in place; put back to
    // what the model says now, in the same turn of the event loop, so that a trigger that
    // came meanwhile is shown as it should be.
    for (const PresentedItem& p : qAsConst(shown))
        p.item->setVisible(true);
    // A grab renders the scene in the window's own context and reads it back; nothing is
    // swapped to the screen.
    window->grabWindow();
    for (const PresentedItem& p : qAsConst(shown))
        p.item->setVisible(p.object->property("visible").toBool());
    qCDebug(logRun).noquote() << QStringLiteral("Prepared %1 slides of the run in %2 ms").arg(items.size()).arg(took.elapsed());
}
