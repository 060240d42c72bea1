#pragma once

// The slide reader as it was before documents were read from their parse: each document is
// created in a QML engine through the checked gate and the object tree walked. The tests
// keep it as the oracle the engine-free reader is compared with.

#include "util/sessioncontext.h"
#include "model/audioelement.h"
#include "model/containerelement.h"
#include "model/imageelement.h"
#include "model/slide.h"
#include "model/textelement.h"
#include "slides/slidecreator.h"

#include <QJSValue>
#include <QQmlEngine>
#include <QScopedPointer>

namespace instantiatingreader {


inline bool isIdentifierChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Skips a string literal or comment starting at i; returns the index after it, or i when
// none starts there.
inline int skipLiteral(const QString& text, int i)
{
    const int n = text.size();
    const QChar c = text.at(i);
    if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
        int j = i + 1;
        while (j < n && text.at(j) != c && text.at(j) != QLatin1Char('\n'))
            j += text.at(j) == QLatin1Char('\\') ? 2 : 1;
        return qMin(j + 1, n);
    }
    if (c == QLatin1Char('/') && i + 1 < n && text.at(i + 1) == QLatin1Char('/')) {
        const int end = text.indexOf(QLatin1Char('\n'), i);
        return end < 0 ? n : end;
    }
    if (c == QLatin1Char('/') && i + 1 < n && text.at(i + 1) == QLatin1Char('*')) {
        const int end = text.indexOf(QLatin1String("*/"), i + 2);
        return end < 0 ? n : end + 2;
    }
    return i;
}

// The block that declares "id: name": from the start of the line of its opening brace to
// just after its closing brace. Braces inside strings and comments do not count.
inline bool findBlock(const QString& text, const QString& name, int* begin, int* end)
{
    QVector<int> open;
    int target = -1;
    const int n = text.size();
    int i = 0;
    while (i < n) {
        const int skipped = skipLiteral(text, i);
        if (skipped != i) {
            i = skipped;
            continue;
        }
        const QChar c = text.at(i);
        if (c == QLatin1Char('{')) {
            open.append(i);
        } else if (c == QLatin1Char('}')) {
            if (open.isEmpty())
                return false;
            const int opened = open.takeLast();
            if (opened == target) {
                *begin = text.lastIndexOf(QLatin1Char('\n'), opened) + 1;
                *end = i + 1;
                return true;
            }
        } else if (target < 0 && c == QLatin1Char('i') && text.midRef(i, 2) == QLatin1String("id")
                   && (i == 0 || !isIdentifierChar(text.at(i - 1))) && !open.isEmpty()) {
            int j = i + 2;
            while (j < n && (text.at(j) == QLatin1Char(' ') || text.at(j) == QLatin1Char('\t')))
                ++j;
            if (j < n && text.at(j) == QLatin1Char(':')) {
                ++j;
                while (j < n && (text.at(j) == QLatin1Char(' ') || text.at(j) == QLatin1Char('\t')))
                    ++j;
                if (text.midRef(j, name.size()) == name
                    && (j + name.size() >= n || !isIdentifierChar(text.at(j + name.size())))) {
                    target = open.last();
                }
            }
        }
        ++i;
    }
    return false;
}

// Replaces whole-identifier occurrences of from by to inside [begin, end); returns the change
// in length so that the caller can keep its range.
inline int replaceIdentifier(QString& text, int begin, int end, const QString& from, const QString& to)
{
    if (from.isEmpty() || from == to)
        return 0;
    int delta = 0;
    int i = begin;
    while (true) {
        const int found = text.indexOf(from, i);
        if (found < 0 || found + from.size() > end + delta)
            break;
        const int after = found + from.size();
        const bool wholeBefore = found == 0 || !isIdentifierChar(text.at(found - 1));
        const bool wholeAfter = after >= text.size() || !isIdentifierChar(text.at(after));
        if (wholeBefore && wholeAfter) {
            text.replace(found, from.size(), to);
            delta += to.size() - from.size();
            i = found + to.size();
        } else {
            i = found + 1;
        }
    }
    return delta;
}

// The block of an object renamed to newId, and its reference placeholder (the name without
// prefix) turned into a positional reference.
inline void rewriteBlock(QString& text, const QString& objectName, const QString& prefix, const QString& newId,
                  const QString& reference)
{
    int begin = 0;
    int end = 0;
    if (!findBlock(text, objectName, &begin, &end))
        return;
    end += replaceIdentifier(text, begin, end, objectName, newId);
    QString key = objectName;
    if (key.startsWith(prefix))
        key.remove(0, prefix.size());
    replaceIdentifier(text, begin, end, QStringLiteral("template_element_index_") + key, reference);
}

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

inline Slide* readSlide(QObject* root, QByteArray document, bool fromTempArchive)
{
    if (!root)
        return nullptr;
    QString text = QString::fromUtf8(document);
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
                rewriteBlock(text, name, QStringLiteral("template_%1_").arg(QLatin1String(kind)), element->id(),
                             QStringLiteral("elements[%1]").arg(j));
                container->addElement(element);
                // A refused element (another kind than the container's) stays out of the slide.
                if (!container->elementList().contains(element))
                    delete element;
            }
        }

        const int position = slide->elementList().size();
        rewriteBlock(text, containerName, QStringLiteral("template_containerElement_"), container->id(),
                     QStringLiteral("elements[%1]").arg(position));
        slide->appendContainer(container);
    }

    slide->setQmlCode(text);
    return slide;
}

// Creates the document in engine (its component cache cleared afterwards) and reads it; null
// when the gate refuses it or the engine cannot create it.
inline Slide* slideFromDocument(QQmlEngine* engine, const QString& document, bool fromTempArchive)
{
    QScopedPointer<QObject> root(SlideCreator::instantiateDocument(engine, document));
    Slide* slide = root ? readSlide(root.data(), document.toUtf8(), fromTempArchive) : nullptr;
    root.reset();
    engine->clearComponentCache();
    return slide;
}

} // namespace instantiatingreader
