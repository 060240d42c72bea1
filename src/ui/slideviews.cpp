#include "app/applicationcore.h"

#include "model/slide.h"
#include "run/runcontrol.h"
#include "slides/slidecreator.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QtDebug>

// The run copies as the preview panel and the run window show them.

QObject* ApplicationCore::instantiateRuntimeSlide(QObject* slide, QQuickItem* container, bool runWindow)
{
    auto* runCopy = qobject_cast<Slide*>(slide);
    QQmlEngine* engine = container ? qmlEngine(container) : nullptr;
    if (!runCopy || !engine)
        return nullptr;
    QObject* root = SlideCreator::instantiateDocument(engine, runCopy->qmlCode());
    auto* item = qobject_cast<QQuickItem*>(root);
    if (!item) {
        delete root;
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
