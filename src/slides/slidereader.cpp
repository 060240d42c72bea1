// The reader half of SlideCreator: rebuilds a slide from a checked slide document, rewriting
// the text into the bound form, and the one gate through which slide documents reach a QML
// engine.
#include "slides/slidecreator.h"

#include "model/audioelement.h"
#include "model/containerelement.h"
#include "model/imageelement.h"
#include "model/slide.h"
#include "model/textelement.h"
#include "slides/slidedocument.h"
#include "slides/slidedocumentvalidator.h"
#include "slides/slidenetworkaccessfactory.h"
#include "util/sessioncontext.h"

#include <QMutexLocker>
#include <QPair>
#include <QQmlComponent>
#include <QVector>
#include <QtDebug>

namespace {

bool isIdentifierChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// The working text of a read: whole-identifier substitutions inside block ranges of the
// original text, each range followed through the substitutions made before it.
class Rewriter
{
public:
    explicit Rewriter(const QString& text)
        : m_text(text)
    {
    }

    const QString& text() const { return m_text; }

    // The block [begin, end) of the original text renamed to newId, and its reference
    // placeholder (the name without prefix) turned into a positional reference.
    void rewriteBlock(int begin, int end, const QString& name, const QString& prefix, const QString& newId,
                      const QString& reference)
    {
        begin = current(begin);
        end = current(end);
        end += replace(begin, end, name, newId);
        QString key = name;
        if (key.startsWith(prefix))
            key.remove(0, prefix.size());
        replace(begin, end, QStringLiteral("template_element_index_") + key, reference);
    }

private:
    int current(int original) const
    {
        for (const auto& edit : m_edits) {
            if (edit.first < original)
                original += edit.second;
        }
        return original;
    }

    // Replaces whole-identifier occurrences of from by to inside [begin, end), strings and
    // comments included; returns the change in length.
    int replace(int begin, int end, const QString& from, const QString& to)
    {
        if (from.isEmpty() || from == to)
            return 0;
        int delta = 0;
        int i = begin;
        while (true) {
            const int found = m_text.indexOf(from, i);
            if (found < 0 || found + from.size() > end + delta)
                break;
            const int after = found + from.size();
            const bool wholeBefore = found == 0 || !isIdentifierChar(m_text.at(found - 1));
            const bool wholeAfter = after >= m_text.size() || !isIdentifierChar(m_text.at(after));
            if (wholeBefore && wholeAfter) {
                m_text.replace(found, from.size(), to);
                m_edits.append({found, to.size() - from.size()});
                delta += to.size() - from.size();
                i = found + to.size();
            } else {
                i = found + 1;
            }
        }
        return delta;
    }

    QString m_text;
    QVector<QPair<int, int>> m_edits; // position at the time of the edit, change in length
};

struct ArchiveFolders
{
    QString images;
    QString audio;
    QString text;
};

ArchiveFolders archiveFolders(const SessionContext& context, bool fromTempArchive)
{
    const SessionFolders f = context.folders();
    if (fromTempArchive)
        return {f.tempImagesArchive, f.tempAudioArchive, f.tempTextArchive};
    return {f.imagesArchive, f.audioArchive, f.textArchive};
}

// The properties of one object of the document, read as the created object would give them.
class Properties
{
public:
    Properties(SlideDocument& document, int node)
        : m_document(document)
        , m_node(node)
    {
    }
    QString string(const char* name) const { return value(name).toString(); }
    int integer(const char* name) const { return value(name).toInt(); }
    bool boolean(const char* name) const { return value(name).toBool(); }
    // The container coordinates are read as text and parsed in base 10; anything else is 0.
    int decimal(const char* name) const
    {
        bool ok = false;
        const int result = string(name).toInt(&ok, 10);
        return ok ? result : 0;
    }
    QStringList stringList(const char* name) const
    {
        QStringList list;
        for (const QVariant& item : value(name).toList())
            list.append(item.toString());
        return list;
    }

private:
    QVariant value(const char* name) const { return m_document.property(m_node, QLatin1String(name)); }

    SlideDocument& m_document;
    int m_node;
};

// A new element of the given kind with the properties of its document object.
GenericElement* readElement(const Properties& item, const char* kind, Slide* slide, const ArchiveFolders& folders,
                            bool fromTempArchive)
{
    const QString source = item.string("templateSource");
    const QString md5 = item.string("md5");
    const QString originalFileName = item.string("originalFileName");
    const int duration = item.integer("durationTime");
    if (qstrcmp(kind, "imageElement") == 0) {
        auto* image = new ImageElement(slide, false);
        image->setReferenceSlide(slide);
        image->setName(source);
        image->setFillMode(item.integer("fillMode"));
        image->setMd5(md5);
        image->setOriginalFileName(originalFileName);
        image->setImage(QStringLiteral("file:///%1/%2").arg(folders.images, source));
        image->setArchiveResource(!fromTempArchive);
        image->setDuration(duration);
        return image;
    }
    if (qstrcmp(kind, "audioElement") == 0) {
        auto* audio = new AudioElement(slide, false);
        audio->setReferenceSlide(slide);
        audio->setName(source);
        audio->setMd5(md5);
        audio->setOriginalFileName(originalFileName);
        audio->setAudio(QStringLiteral("file:///%1/%2").arg(folders.audio, source));
        audio->setArchiveResource(!fromTempArchive);
        audio->setDuration(duration);
        return audio;
    }
    auto* text = new TextElement(slide, false);
    text->setReferenceSlide(slide);
    text->setName(source);
    text->setMd5(md5);
    text->setOriginalFileName(originalFileName);
    text->setTextPath(QStringLiteral("file:///%1/%2").arg(folders.text, source));
    text->setTextSource(item.string("textSource"));
    text->setArchiveResource(!fromTempArchive);
    text->setDuration(duration);
    text->setTextHAlign(item.integer("textHAlign"));
    text->setTextVAlign(item.integer("textVAlign"));
    text->setColorText(item.string("colorText"));
    text->setPixelSizeP(item.integer("pixelSizeP"));
    text->setWrapMode(item.integer("wrapMode"));
    text->setFontFamily(item.string("fontFamily"));
    text->setIsBold(item.boolean("isBold"));
    return text;
}

} // namespace

QObject* SlideCreator::instantiateDocument(QQmlEngine* engine, const QString& document, const QUrl& url)
{
    if (!engine || !SlideDocumentValidator::isAcceptable(document))
        return nullptr;
    SlideNetworkAccessFactory::install(engine);
    // The checked text itself is compiled, never a file read back, which could hold
    // something other than what was checked.
    QQmlComponent component(engine);
    component.setData(document.toUtf8(), url);
    if (component.isLoading() || component.isError()) {
        qDebug().noquote() << component.errorString();
        return nullptr;
    }
    return component.create();
}

Slide* SlideCreator::slideFromDocument(QString document, bool fromTempArchive)
{
    QMutexLocker locker(&m_lock);
    SlideDocument parsed;
    if (!parsed.read(document))
        return nullptr;
    return readSlide(parsed, fromTempArchive);
}

Slide* SlideCreator::readSlide(SlideDocument& document, bool fromTempArchive)
{
    QMutexLocker locker(&m_lock);
    Rewriter text(document.text());
    const ArchiveFolders folders = archiveFolders(*context(), fromTempArchive);
    const Properties root(document, SlideDocument::root());

    auto* slide = new Slide();
    slide->setTemplateSlide(false);
    slide->setTrCount(root.integer("trCount"));
    slide->setTags(root.stringList("tags"));
    slide->setOriginalFileName(root.string("originalFileName"));
    slide->setBackgroundType(root.integer("backgroundType"));
    slide->setBackGroundColor(root.string("slideBakcGroundColor"));
    slide->setGradientColorFrom(root.string("slideGradientFrom"));
    slide->setGradientColorTo(root.string("slideGradientTo"));
    slide->setBackgroundImage(root.string("slideBackgroundImage"));
    slide->setUseBackgoundImage(root.boolean("slideBackgroundUseImage"));
    slide->setStimulus(root.boolean("stimulus"));
    slide->setBackgroundImageFillMode(root.integer("slidebackgroundFillMode"));
    slide->setBackgroundImageMd5(root.string("backgroundImageMd5"));
    slide->setBackgroundImageOriginalFileName(root.string("backgroundImageOriginalFileName"));

    // A block is found by the id that equals its object's name; an object named otherwise
    // leaves the text as it is.
    auto rewrite = [&](const QString& name, const QString& prefix, const QString& newId, const QString& reference) {
        const int block = document.nodeNamed(name);
        if (block >= 0)
            text.rewriteBlock(document.node(block).begin, document.node(block).end, name, prefix, newId, reference);
    };

    for (int item : document.children(SlideDocument::root())) {
        const QString containerName = document.objectName(item);
        if (!containerName.contains(QLatin1String("containerElement")))
            continue;
        const Properties properties(document, item);
        auto* container = new ContainerElement(slide);
        container->setReferenceSlide(slide);
        container->setX(properties.decimal("xx"));
        container->setY(properties.decimal("yy"));
        container->setZ(properties.decimal("zz"));
        container->setWidth(properties.decimal("wwidth"));
        container->setHeight(properties.decimal("hheight"));
        container->setStartPresentationTime(properties.integer("startTime"));
        container->setDuration(properties.integer("durationTime"));
        container->setSubType(properties.integer("subType"));
        container->setFixedTimes(properties.boolean("fixedTimes"));
        container->setRandomImages(properties.boolean("randomImages"));

        const QVector<int> children = document.children(item);
        for (int j = 0; j < children.size(); ++j) {
            const QString name = document.objectName(children.at(j));
            // Each kind word is tested on its own, as the format names blocks by kind.
            for (const char* kind : {"imageElement", "audioElement", "textElement"}) {
                if (!name.contains(QLatin1String(kind)))
                    continue;
                GenericElement* element =
                    readElement(Properties(document, children.at(j)), kind, slide, folders, fromTempArchive);
                rewrite(name, QStringLiteral("template_%1_").arg(QLatin1String(kind)), element->id(),
                        QStringLiteral("elements[%1]").arg(j));
                container->addElement(element);
                // A refused element (another kind than the container's) stays out of the slide.
                if (!container->elementList().contains(element))
                    delete element;
            }
        }

        const int position = slide->elementList().size();
        rewrite(containerName, QStringLiteral("template_containerElement_"), container->id(),
                QStringLiteral("elements[%1]").arg(position));
        slide->appendContainer(container);
    }

    // A value only script could give leaves the slide incomplete: none rather than a wrong one.
    if (document.unreadable()) {
        delete slide;
        return nullptr;
    }
    slide->setQmlCode(text.text());
    return slide;
}
