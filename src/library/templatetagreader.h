#pragma once

#include <QQmlEngine>
#include <QString>
#include <QVariantList>

class QMutex;

// Reads the tags of library slide files by instantiating each stored document. One reader
// serves one library load: it keeps a single QML engine (created on the thread that builds
// the reader, and to be used and destroyed there) and clears its component cache between
// documents, which costs far less than an engine per file.
class TemplateTagReader
{
public:
    // tempDocumentPath is the shared temporary document "temp.qml"; tempDocumentLock guards it
    // from writing until removal.
    TemplateTagReader(const QString& tempDocumentPath, QMutex* tempDocumentLock);

    // The tags of the slide file at path, or false when the file is unreadable, has another
    // header, does not decipher or does not instantiate.
    bool readTags(const QString& path, QVariantList* tags);

    // The "tags" property of an instantiated document as a plain list (QML hands a script
    // array over as a QJSValue).
    static QVariantList tagsOfRoot(const QObject* root);

private:
    QString m_tempDocumentPath;
    QMutex* m_tempDocumentLock = nullptr;
    QQmlEngine m_engine;
};
