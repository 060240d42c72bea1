#include "library/templatetagreader.h"

#include "slides/slidecreator.h"

#include <QJSValue>
#include <QScopedPointer>
#include <QtDebug>

TemplateTagReader::TemplateTagReader(const QString& tempDocumentPath, QMutex* tempDocumentLock)
    : m_tempDocumentPath(tempDocumentPath)
    , m_tempDocumentLock(tempDocumentLock)
{
    // Stored documents bind to the run's model and the controller, neither of which exists
    // here; the binding errors that follow say nothing about the file.
    m_engine.setOutputWarningsToStandardError(false);
}

bool TemplateTagReader::readTags(const QString& path, QVariantList* tags)
{
    QString document;
    if (!SlideCreator::readSlideFileDocument(path, &document) || document.isEmpty())
        return false;

    QScopedPointer<QObject> root(
        SlideCreator::instantiateThroughFile(&m_engine, document, m_tempDocumentPath, m_tempDocumentLock));
    const bool created = !root.isNull();
    if (created && tags)
        *tags = tagsOfRoot(root.data());
    root.reset();
    // Every document comes under the same file name: without this the engine would hand back
    // the first document's compiled component for all the others.
    m_engine.clearComponentCache();
    return created;
}

QVariantList TemplateTagReader::tagsOfRoot(const QObject* root)
{
    QVariant value = root->property("tags");
    if (value.userType() == qMetaTypeId<QJSValue>())
        value = value.value<QJSValue>().toVariant();
    return value.toList();
}
