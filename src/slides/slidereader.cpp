// The reader half of SlideCreator: rebuilds a slide from a checked slide document, and the one
// way slides reach a QML engine, as the generator writes them.
#include "slides/slidecreator.h"

#include "model/audioelement.h"
#include "model/containerelement.h"
#include "model/imageelement.h"
#include "model/slide.h"
#include "model/textelement.h"
#include "slides/slidedocument.h"
#include "slides/slidenetworkaccessfactory.h"
#include "util/filenames.h"
#include "util/sessioncontext.h"
#include "util/logcategories.h"

#include <QHash>
#include <mutex>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QVector>
#include <QtDebug>

namespace {

struct ArchiveFolders
{
    QString images;
    QString audio;
    QString text;
};

// A name that becomes a path stays in its archive folder: a plain file name, or none at all; a
// background may also be one of the program's own pictures.
bool staysInArchive(const QString& name, bool resourceAllowed)
{
    return name.isEmpty() || isPlainFileName(name) || (resourceAllowed && name.startsWith(QLatin1String("qrc:")));
}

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

// The values of the names the generator writes for fill modes, alignments and wrap modes.
const QHash<QString, int> kWrittenValues = {
    {QStringLiteral("Stretch"), 0}, {QStringLiteral("PreserveAspectFit"), 1}, {QStringLiteral("PreserveAspectCrop"), 2},
    {QStringLiteral("Text.AlignLeft"), 1}, {QStringLiteral("Text.AlignRight"), 2}, {QStringLiteral("Text.AlignHCenter"), 4},
    {QStringLiteral("Text.AlignTop"), 32}, {QStringLiteral("Text.AlignBottom"), 64}, {QStringLiteral("Text.AlignVCenter"), 128},
    {QStringLiteral("Text.NoWrap"), 0}, {QStringLiteral("Text.WordWrap"), 1}, {QStringLiteral("Text.WrapAnywhere"), 3},
    {QStringLiteral("Text.Wrap"), 4},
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
        SlideCreator::keepWrittenValues(image);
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
    SlideCreator::keepWrittenValues(text);
    return text;
}

} // namespace

void SlideCreator::keepWrittenValues(GenericElement* element)
{
    if (auto* image = qobject_cast<ImageElement*>(element)) {
        image->setFillMode(kWrittenValues.value(fillModeName(image->fillMode())));
    } else if (auto* text = qobject_cast<TextElement*>(element)) {
        text->setTextHAlign(kWrittenValues.value(text->getTextHAlign()));
        text->setTextVAlign(kWrittenValues.value(text->getTextVAlign()));
        text->setWrapMode(kWrittenValues.value(text->getWrapMode()));
    }
}

QQuickItem* SlideCreator::createSlideItem(QQmlEngine* engine, Slide* slide)
{
    if (!engine || !slide)
        return nullptr;
    const QString document = writeSlideDocument(slide, DocumentForm::Bound);
    // Generated text passes the reader's front end like any document: a fault in the generator,
    // or a slide beyond what a document may hold, then shows as a slide not shown rather than
    // as something else running or a view that takes minutes to build.
    SlideDocument checked;
    if (!checked.read(document))
        return nullptr;
    SlideNetworkAccessFactory::install(engine);
    QQmlComponent component(engine);
    component.setData(document.toUtf8(), QUrl());
    if (component.isLoading() || component.isError()) {
        qCDebug(logSlides).noquote() << component.errorString();
        return nullptr;
    }
    // The document names its slide "templateModel"; the name is bound here, to this slide only.
    auto* context = new QQmlContext(engine->rootContext());
    context->setContextProperty(QStringLiteral("templateModel"), slide);
    QObject* root = component.create(context);
    auto* item = qobject_cast<QQuickItem*>(root);
    if (!item) {
        delete root;
        delete context;
        return nullptr;
    }
    context->setParent(item);
    return item;
}

Slide* SlideCreator::slideFromDocument(QString document, bool fromTempArchive)
{
    const std::lock_guard locker(m_lock);
    SlideDocument parsed;
    if (!parsed.read(document))
        return nullptr;
    return readSlide(parsed, fromTempArchive);
}

Slide* SlideCreator::readSlide(SlideDocument& document, bool fromTempArchive)
{
    const std::lock_guard locker(m_lock);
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
    if (!staysInArchive(slide->backgroundImage(), true))
        document.refuseProperty(SlideDocument::root(), QStringLiteral("slideBackgroundImage"));
    slide->setUseBackgoundImage(root.boolean("slideBackgroundUseImage"));
    slide->setStimulus(root.boolean("stimulus"));
    slide->setBackgroundImageFillMode(root.integer("slidebackgroundFillMode"));
    slide->setBackgroundImageMd5(root.string("backgroundImageMd5"));
    slide->setBackgroundImageOriginalFileName(root.string("backgroundImageOriginalFileName"));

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
                const Properties itemProperties(document, children.at(j));
                if (!staysInArchive(itemProperties.string("templateSource"), false))
                    document.refuseProperty(children.at(j), QStringLiteral("templateSource"));
                GenericElement* element = readElement(itemProperties, kind, slide, folders, fromTempArchive);
                container->addElement(element);
                // A refused element (another kind than the container's) stays out of the slide.
                if (!container->elementList().contains(element))
                    delete element;
            }
        }

        slide->appendContainer(container);
    }

    // A value only script could give leaves the slide incomplete, a name leading out of the
    // archive would show or export another file: none rather than a wrong one.
    if (document.unreadable()) {
        delete slide;
        return nullptr;
    }
    slide->setQmlCode(writeSlideDocument(slide, DocumentForm::Bound));
    return slide;
}
