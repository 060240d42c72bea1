#pragma once

// The slide reader as it was before documents were read from their parse: each document that
// passes the check is created in a QML engine and the object tree walked. The tests keep it as
// the oracle the engine-free reader is compared with; the program itself never gives a
// document's own text to an engine.

#include "util/sessioncontext.h"
#include "model/audioelement.h"
#include "model/containerelement.h"
#include "model/imageelement.h"
#include "model/slide.h"
#include "model/textelement.h"
#include "slides/slidecreator.h"
#include "slides/slidedocumentvalidator.h"

#include <QJSValue>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QScopedPointer>

namespace instantiatingreader {


inline QString stringOf(const QObject* o, const char* name)
{
    return o->property(name).toString();
}

inline int intOf(const QObject* o, const char* name)
{
    return o->property(name).toInt();
}

// The container coordinates are read as text and parsed in base 10; anything else is 0.
inline int decimalOf(const QObject* o, const char* name)
{
    bool ok = false;
    const int value = o->property(name).toString().toInt(&ok, 10);
    return ok ? value : 0;
}

inline QStringList tagsOf(const QObject* root)
{
    QVariant tags = root->property("tags");
    if (tags.userType() == qMetaTypeId<QJSValue>())
        tags = tags.value<QJSValue>().toVariant();
    QStringList list;
    for (const QVariant& tag : tags.toList())
        list.append(tag.toString());
    return list;
}

struct ArchiveFolders
{
    QString images;
    QString audio;
    QString text;
};

inline ArchiveFolders archiveFolders(bool fromTempArchive)
{
    const SessionFolders f = SessionContext::current()->folders();
    if (fromTempArchive)
        return {f.tempImagesArchive, f.tempAudioArchive, f.tempTextArchive};
    return {f.imagesArchive, f.audioArchive, f.textArchive};
}

// A new element of the given kind with the properties of its document item.
inline GenericElement* readElement(const QObject* item, const char* kind, Slide* slide, const ArchiveFolders& folders,
                            bool fromTempArchive)
{
    const QString source = stringOf(item, "templateSource");
    const QString md5 = stringOf(item, "md5");
    const QString originalFileName = stringOf(item, "originalFileName");
    const int duration = intOf(item, "durationTime");
    if (qstrcmp(kind, "imageElement") == 0) {
        auto* image = new ImageElement(slide, false);
        image->setReferenceSlide(slide);
        image->setName(source);
        image->setFillMode(intOf(item, "fillMode"));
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
    text->setTextSource(stringOf(item, "textSource"));
    text->setArchiveResource(!fromTempArchive);
    text->setDuration(duration);
    text->setTextHAlign(intOf(item, "textHAlign"));
    text->setTextVAlign(intOf(item, "textVAlign"));
    text->setColorText(stringOf(item, "colorText"));
    text->setPixelSizeP(intOf(item, "pixelSizeP"));
    text->setWrapMode(intOf(item, "wrapMode"));
    text->setFontFamily(stringOf(item, "fontFamily"));
    text->setIsBold(item->property("isBold").toBool());
    return text;
}

// The slide of the created tree; its qmlCode is left empty.
inline Slide* readSlide(QObject* root, bool fromTempArchive)
{
    if (!root)
        return nullptr;
    const ArchiveFolders folders = archiveFolders(fromTempArchive);

    auto* slide = new Slide();
    slide->setTemplateSlide(false);
    slide->setTrCount(intOf(root, "trCount"));
    slide->setTags(tagsOf(root));
    slide->setOriginalFileName(stringOf(root, "originalFileName"));
    slide->setBackgroundType(intOf(root, "backgroundType"));
    slide->setBackGroundColor(stringOf(root, "slideBakcGroundColor"));
    slide->setGradientColorFrom(stringOf(root, "slideGradientFrom"));
    slide->setGradientColorTo(stringOf(root, "slideGradientTo"));
    slide->setBackgroundImage(stringOf(root, "slideBackgroundImage"));
    slide->setUseBackgoundImage(root->property("slideBackgroundUseImage").toBool());
    slide->setStimulus(root->property("stimulus").toBool());
    slide->setBackgroundImageFillMode(intOf(root, "slidebackgroundFillMode"));
    slide->setBackgroundImageMd5(stringOf(root, "backgroundImageMd5"));
    slide->setBackgroundImageOriginalFileName(stringOf(root, "backgroundImageOriginalFileName"));

    for (QObject* item : root->children()) {
        const QString containerName = item->objectName();
        if (!containerName.contains(QLatin1String("containerElement")))
            continue;
        auto* container = new ContainerElement(slide);
        container->setReferenceSlide(slide);
        container->setX(decimalOf(item, "xx"));
        container->setY(decimalOf(item, "yy"));
        container->setZ(decimalOf(item, "zz"));
        container->setWidth(decimalOf(item, "wwidth"));
        container->setHeight(decimalOf(item, "hheight"));
        container->setStartPresentationTime(intOf(item, "startTime"));
        container->setDuration(intOf(item, "durationTime"));
        container->setSubType(intOf(item, "subType"));
        container->setFixedTimes(item->property("fixedTimes").toBool());
        container->setRandomImages(item->property("randomImages").toBool());

        const QObjectList children = item->children();
        for (int j = 0; j < children.size(); ++j) {
            const QObject* child = children.at(j);
            const QString name = child->objectName();
            // Each kind word is tested on its own, as the format names blocks by kind.
            for (const char* kind : {"imageElement", "audioElement", "textElement"}) {
                if (!name.contains(QLatin1String(kind)))
                    continue;
                GenericElement* element = readElement(child, kind, slide, folders, fromTempArchive);
                // What the generator cannot name is kept as what it writes instead.
                SlideCreator::keepWrittenValues(element);
                container->addElement(element);
                // A refused element (another kind than the container's) stays out of the slide.
                if (!container->elementList().contains(element))
                    delete element;
            }
        }

        slide->appendContainer(container);
    }
    return slide;
}

// The root object of a document that passes the check, created in engine, or null.
inline QObject* createChecked(QQmlEngine* engine, const QString& document)
{
    if (!SlideDocumentValidator::isAcceptable(document))
        return nullptr;
    QQmlComponent component(engine);
    component.setData(document.toUtf8(), QUrl());
    return component.isReady() ? component.create() : nullptr;
}

// Creates the document in engine (its component cache cleared afterwards) and reads it; null
// when the check refuses it or the engine cannot create it.
inline Slide* slideFromDocument(QQmlEngine* engine, const QString& document, bool fromTempArchive)
{
    QScopedPointer<QObject> root(createChecked(engine, document));
    Slide* slide = root ? readSlide(root.data(), fromTempArchive) : nullptr;
    root.reset();
    engine->clearComponentCache();
    return slide;
}

} // namespace instantiatingreader
