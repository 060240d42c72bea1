#include "library/templatetagreader.h"

#include "slides/slidecreator.h"
#include "slides/slidedocumentvalidator.h"

#include <QFile>
#include <QJSValue>
#include <QMutex>
#include <QMutexLocker>
#include <QQmlComponent>
#include <QScopedPointer>
#include <QUrl>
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

    QScopedPointer<QObject> root;
    {
        QMutexLocker locker(m_tempDocumentLock);
        QFile temp(m_tempDocumentPath);
        if (!temp.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        const QByteArray bytes = document.toUtf8();
        const bool written = temp.write(bytes) == bytes.size();
        temp.close();
        root.reset(written ? instantiate(bytes, document) : nullptr);
        QFile::remove(m_tempDocumentPath);
    }
    const bool created = !root.isNull();
    if (created && tags)
        *tags = tagsOfRoot(root.data());
    root.reset();
    // Every document comes under the same file name: without this the engine would hand back
    // the first document's compiled component for all the others.
    m_engine.clearComponentCache();
    return created;
}

QObject* TemplateTagReader::instantiate(const QByteArray& bytes, const QString& document)
{
    if (!SlideDocumentValidator::isAcceptable(document))
        return nullptr;
    // The component is given the bytes just written to the temporary file, under that file's
    // URL. Loading them back from the URL costs about three times as much per document (the
    // engine re-reads the file and writes a compilation cache entry for it each time).
    QQmlComponent component(&m_engine);
    component.setData(bytes, QUrl::fromLocalFile(m_tempDocumentPath));
    if (component.isError()) {
        qDebug().noquote() << component.errorString();
        return nullptr;
    }
    return component.create();
}

QVariantList TemplateTagReader::tagsOfRoot(const QObject* root)
{
    QVariant value = root->property("tags");
    if (value.userType() == qMetaTypeId<QJSValue>())
        value = value.value<QJSValue>().toVariant();
    return value.toList();
}
