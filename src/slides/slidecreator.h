#pragma once

#include <QObject>
#include <QRecursiveMutex>
#include <QString>
#include <QTextStream>
#include <QUrl>

class AudioElement;
class ContainerElement;
class GenericElement;
class ImageElement;
class QQmlEngine;
class SessionContext;
class Slide;
class SlideDocument;
class TextElement;

// Writes slide documents, reads them back into slides and stores slide files. Its state
// (current slide, stream, buffers) is shared by every operation, so each public operation
// holds the lock for its whole duration.
class SlideCreator : public QObject
{
    Q_OBJECT
public:
    // context gives the folders and the presentation screen; without one, the installed one.
    explicit SlideCreator(SessionContext* context = nullptr, QObject* parent = nullptr);
    ~SlideCreator() override;

    // Generator: the document of slide in template form.
    QString writeSlideDocument(Slide* slide);

    // Reader: builds a new slide (no parent, owned by the caller) from the document, whose
    // text, rewritten into the bound form, becomes the slide's qmlCode; null when the document
    // is refused or a QML engine could not create it. No engine is involved. Call on the GUI
    // thread, like every creation of model objects.
    Slide* slideFromDocument(QString document, bool fromTempArchive);

    // Slide files: "vorelian", a line feed, then the ciphered template-form document. An
    // existing file is replaced only by a complete new one; error receives why a save failed.
    bool saveSlideFile(QString name, Slide* slide, QString* error = nullptr);
    // The same for a document already written (writeSlideDocument): workers store slides
    // through this, so that they never read a slide the GUI thread may delete.
    bool saveSlideDocument(QString name, QString document, QString* error = nullptr);
    // path may be a local path or a "file:///" URL; the slide's sourcePath keeps it as passed.
    Slide* loadSlideFile(QString path);

    // The single gate to a QML engine for slide documents: refuses anything outside the slide
    // document format, then creates the root object (owned by the caller) or returns null.
    // url is the component's base URL (empty for in-memory documents).
    static QObject* instantiateDocument(QQmlEngine* engine, const QString& document, const QUrl& url = QUrl());
    // Reads the document out of a slide file: the header line must be exactly "vorelian"
    // (ended by LF or CRLF). Returns false for an unreadable file or another header; a
    // body that does not decipher gives true with an empty document.
    static bool readSlideFileDocument(const QString& localPath, QString* document);

    // Text of a string value between the double quotes of a document line.
    static QString escapeString(const QString& value);
    // Fill-mode name written for an image element's fillMode.
    static QString fillModeName(int fillMode);

private:
    Slide* readSlide(SlideDocument& document, bool fromTempArchive);
    bool writeRootBlock();
    bool writeContainerBlock(ContainerElement* container);
    bool writeImageBlock(ImageElement* image);
    bool writeAudioBlock(AudioElement* audio);
    bool writeTextBlock(TextElement* text);
    // The opening lines shared by the image, audio and text blocks, and their visibility hook.
    void writeMediaHead(const QString& opening, const QString& styleLine, GenericElement* e, const QString& name);
    void writeVisibilityHook();
    // Root block, container blocks and the closing line for the current slide.
    void writeDocumentBody();
    void line(int tabs, const QString& text);

    SessionContext* context() const;

    SessionContext* m_context = nullptr;
    Slide* m_currentSlide = nullptr;
    QString m_slideFolder;
    QTextStream m_stream;
    QString m_slideName;
    QString m_inMemoryText;
    QString m_fileText;
    QRecursiveMutex m_lock;
};
