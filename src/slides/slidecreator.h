#pragma once

#include <QObject>
#include <mutex>
#include <QString>
#include <QTextStream>

class AudioElement;
class ContainerElement;
class GenericElement;
class ImageElement;
class QQmlEngine;
class QQuickItem;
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

    // Template form: what slide files hold, its objects named by their identifiers. Bound form:
    // its objects named by their positions in the slide, what projects hold and views create.
    enum class DocumentForm { Template, Bound };

    // Generator: the document of slide.
    QString writeSlideDocument(Slide* slide, DocumentForm form = DocumentForm::Template);

    // Reader: builds a new slide (no parent, owned by the caller) from the document; null when
    // the document is refused. Only what the reader understands enters the slide, and the
    // slide's qmlCode is the bound form the generator writes for it, never the document's own
    // text. No engine is involved. Call on the GUI thread, like every creation of model objects.
    Slide* slideFromDocument(QString document, bool fromTempArchive);

    // Slide files: "vorelian", a line feed, then the ciphered template-form document. An
    // existing file is replaced only by a complete new one; error receives why a save failed.
    bool saveSlideFile(QString name, Slide* slide, QString* error = nullptr);
    // The same for a document already written (writeSlideDocument): workers store slides
    // through this, so that they never read a slide the GUI thread may delete.
    bool saveSlideDocument(QString name, QString document, QString* error = nullptr);
    // path may be a local path or a "file:///" URL; the slide's sourcePath keeps it as passed.
    Slide* loadSlideFile(QString path);

    // The one way a slide reaches a QML engine: the bound form generated afresh from slide,
    // created in engine with its "templateModel" bound to slide. Returns the root item (owned by
    // the caller, the context it needs in its keeping) or null. A file's own text never gets
    // here, so what a view shows is what the reader read into the slide.
    QQuickItem* createSlideItem(QQmlEngine* engine, Slide* slide);
    // Reads the document out of a slide file: the header line must be exactly "vorelian"
    // (ended by LF or CRLF). Returns false for an unreadable file or another header; a
    // body that does not decipher gives true with an empty document.
    static bool readSlideFileDocument(const QString& localPath, QString* document);

    // Text of a string value between the double quotes of a document line.
    static QString escapeString(const QString& value);
    // Fill-mode name written for an image element's fillMode.
    static QString fillModeName(int fillMode);
    // Sets a fill mode, alignment or wrap mode that the document has no name for to the one
    // the generator writes in its place, so that a slide read holds what its views show.
    static void keepWrittenValues(GenericElement* element);

private:
    Slide* readSlide(SlideDocument& document, bool fromTempArchive);
    bool writeRootBlock();
    // position: the object's place in its slide or container, which the bound form refers to.
    bool writeContainerBlock(ContainerElement* container, int position);
    bool writeImageBlock(ImageElement* image, int position);
    bool writeAudioBlock(AudioElement* audio, int position);
    bool writeTextBlock(TextElement* text, int position);
    // The opening lines shared by the image, audio and text blocks, and their visibility hook.
    void writeMediaHead(const QString& opening, const QString& styleLine, GenericElement* e, const QString& name,
                        int position);
    void writeVisibilityHook();
    // Root block, container blocks and the closing line for the current slide.
    void writeDocumentBody();
    void line(int tabs, const QString& text);
    // The block name of an object and the reference from owner ("model", "parent.container")
    // to it, in the form being written.
    QString blockName(const GenericElement* e) const;
    QString reference(const QString& owner, const GenericElement* e, int position) const;

    SessionContext* context() const;

    SessionContext* m_context = nullptr;
    Slide* m_currentSlide = nullptr;
    DocumentForm m_form = DocumentForm::Template;
    QString m_slideFolder;
    QTextStream m_stream;
    QString m_slideName;
    QString m_inMemoryText;
    QString m_fileText;
    std::recursive_mutex m_lock;
};
