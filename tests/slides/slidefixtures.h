/*
 * Builds slides with known content through the model classes and reads the stored documents they
 * correspond to. baseSlide makes a slide without containers, container() appends one to it, and
 * image(), audio() and text() add an element to a container, so the calls run from the outside in.
 * Each of these helpers returns the object it made, which lets the caller set durations and fixed
 * times afterwards. session() is one object shared by all callers, and presentOn changes it for
 * all of them.
 */
#pragma once

#include "model/audioelement.h"
#include "model/containerelement.h"
#include "model/imageelement.h"
#include "model/slide.h"
#include "model/textelement.h"
#include "testsession.h"

#include <QFile>
#include <QRect>
#include <QString>

// The slides behind the expected documents in data/. Identifiers are fixed so that the
// documents are byte for byte predictable; durations are set last because a container with
// fixed times shares its window among its elements whenever it changes.
namespace slidefixtures {

const QString kMd5A = QStringLiteral("0123456789abcdef0123456789abcdef");
const QString kMd5B = QStringLiteral("fedcba9876543210fedcba9876543210");
const QString kMd5C = QStringLiteral("00112233445566778899aabbccddeeff");
const QString kMd5D = QStringLiteral("ffeeddccbbaa99887766554433221100");
// Holds quotes, a lone backslash, a line feed and a carriage return with line feed. In C:\temp a
// backslash written without escaping would be read back as part of a tab.
const QString kTrickyText = QStringLiteral("He said \"hi\" \\ C:\\temp\nline two\r\nend");

inline QString readData(const QString& name)
{
    // Opened without text mode, so line ends arrive as stored. A file that cannot be opened gives
    // a null string and no error, so a mistyped name shows up as an empty document.
    QFile file(QStringLiteral(VORELIAN_SOURCE_DIR "/tests/slides/data/") + name);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The session slide documents are written and read in.
inline TestSession* session()
{
    // Created on the first call and kept until the program ends, so callers must not delete it.
    static TestSession s;
    return &s;
}

// Fixes the presentation screen documents are written for.
inline void presentOn(int width = 1920, int height = 1080)
{
    session()->context().setPresentationScreen(QRect(1920, 0, width, height));
}

// The identifier joins kind and number, as in imageElement_12. Returning T keeps the concrete type
// for the caller's next setters.
template <typename T>
T* withId(T* element, const char* kind, int randomId)
{
    element->setRandomId(randomId);
    element->setId(QStringLiteral("%1_%2").arg(QLatin1String(kind)).arg(randomId));
    return element;
}

// The caller owns the slide. The md5 and original name of the background image start out empty,
// and randomSlide sets them afterwards.
inline Slide* baseSlide(int backgroundType, const QString& color, const QString& from, const QString& to,
                        const QString& image, bool useImage, int fillMode, bool stimulus, int trCount,
                        const QStringList& tags)
{
    auto* slide = new Slide();
    slide->setBackgroundType(backgroundType);
    slide->setBackGroundColor(color);
    slide->setGradientColorFrom(from);
    slide->setGradientColorTo(to);
    slide->setBackgroundImage(image);
    slide->setBackgroundImageMd5(QString());
    slide->setBackgroundImageOriginalFileName(QString());
    slide->setUseBackgoundImage(useImage);
    slide->setBackgroundImageFillMode(fillMode);
    slide->setStimulus(stimulus);
    slide->setTrCount(trCount);
    slide->setTags(tags);
    return slide;
}

// stop is handed to setDuration as it is, without subtracting start: container 55 with start 1000
// and stop 4000 gets 4000.
inline ContainerElement* container(Slide* slide, int randomId, int x, int y, int z, int w, int h, int start,
                                   int stop, bool randomImages)
{
    auto* c = withId(new ContainerElement(slide), "containerElement", randomId);
    c->setReferenceSlide(slide);
    c->setFixedTimes(false);
    c->setX(x);
    c->setY(y);
    c->setZ(z);
    c->setWidth(w);
    c->setHeight(h);
    c->setStartPresentationTime(start);
    c->setDuration(stop);
    c->setRandomImages(randomImages);
    slide->appendContainer(c);
    return c;
}

// Takes the slide from the container, so c needs its reference slide set, as container() does. The
// container must be empty or hold images, as it refuses an element of another kind.
inline ImageElement* image(ContainerElement* c, int randomId, const QString& md5, const QString& suffix,
                           const QString& original, int fillMode)
{
    auto* e = withId(new ImageElement(c->referenceSlide()), "imageElement", randomId);
    e->setName(md5 + suffix);
    e->setMd5(md5);
    e->setOriginalFileName(original);
    e->setFillMode(fillMode);
    c->addElement(e);
    return e;
}

inline AudioElement* audio(ContainerElement* c, int randomId, const QString& md5, const QString& original)
{
    auto* e = withId(new AudioElement(c->referenceSlide()), "audioElement", randomId);
    e->setName(md5 + QStringLiteral(".wav"));
    e->setMd5(md5);
    e->setOriginalFileName(original);
    c->addElement(e);
    return e;
}

// Every text gets the same file name and md5; the identifier and the arguments tell them apart.
inline TextElement* text(ContainerElement* c, int randomId, const QString& original, const QString& source,
                         int hAlign, int vAlign, const QString& color, int pixelSizeP, int wrapMode,
                         const QString& font, bool bold)
{
    auto* e = withId(new TextElement(c->referenceSlide()), "textElement", randomId);
    e->setName(kMd5D + QStringLiteral(".txt"));
    e->setMd5(kMd5D);
    e->setOriginalFileName(original);
    e->setTextSource(source);
    e->setTextHAlign(hAlign);
    e->setTextVAlign(vAlign);
    e->setColorText(color);
    e->setPixelSizeP(pixelSizeP);
    e->setWrapMode(wrapMode);
    e->setFontFamily(font);
    e->setIsBold(bold);
    c->addElement(e);
    return e;
}

// data/no_containers.qml
inline Slide* noContainers()
{
    return baseSlide(0, QStringLiteral("#ffffff"), QStringLiteral("#000000"), QStringLiteral("#ffffff"), QString(),
                     false, 2, false, 3, {});
}

// data/all_kinds.qml: one container per element kind, element ids 12 and 123 side by side, a
// container sharing randomId 12 with an element, negative coordinates and an escaped text.
inline Slide* allKinds()
{
    Slide* s = baseSlide(1, QStringLiteral("#202020"), QStringLiteral("#000000"), QStringLiteral("#0000ff"),
                         QStringLiteral("qrc:/images/bg.png"), true, 1, true, 4,
                         {QStringLiteral("All"), QStringLiteral("faces")});
    ContainerElement* c1 = container(s, 101, -15, -20, 10, 640, 480, 0, 3000, false);
    image(c1, 12, kMd5A, QStringLiteral(".jpg"), QStringLiteral("face one.jpg"), 1)->setDuration(1500);
    image(c1, 123, kMd5B, QStringLiteral(".png"), QStringLiteral("face_two.png"), 0)->setDuration(3000);
    ContainerElement* c2 = container(s, 12, 700, 100, 11, 300, 200, 500, 2500, true);
    audio(c2, 7, kMd5C, QStringLiteral("beep.wav"))->setDuration(2500);
    ContainerElement* c3 = container(s, 55, 0, 600, 12, 1920, 480, 1000, 4000, false);
    // The corpus edits search all_kinds.qml for Text.AlignLeft and Text.WordWrap, which the
    // horizontal alignment 1 and the wrap mode 1 stand for, so changing these values affects those
    // edits too.
    TextElement* t = text(c3, 101, QStringLiteral("quote \"x\".txt"), kTrickyText, 1, 32, QStringLiteral("#ff0000"),
                          8, 1, QStringLiteral("DejaVu Sans"), true);
    // Fixed times go on before the duration is set, so that the 4000 is not replaced by the
    // container's share.
    c3->setFixedTimes(true);
    t->setDuration(4000);
    return s;
}

// data/empty_container.qml: an empty container, a single tag and the remaining mapping values.
inline Slide* emptyContainer()
{
    Slide* s = baseSlide(2, QStringLiteral("red"), QStringLiteral("#111111"), QStringLiteral("#222222"), QString(),
                         false, 0, false, 1, {QStringLiteral("single")});
    // Fixed times without any element: there is nothing to share the window among.
    ContainerElement* c4 = container(s, 9, 10, 20, 10, 100, 50, 0, 1000, false);
    c4->setFixedTimes(true);
    ContainerElement* c5 = container(s, 8, 0, 0, 13, 200, 100, 0, 2000, false);
    image(c5, 4, kMd5A, QStringLiteral(".bmp"), QStringLiteral("crop.bmp"), 2)->setDuration(2000);
    ContainerElement* c6 = container(s, 6, 5, 5, 14, 300, 300, 0, 2000, false);
    text(c6, 3, QStringLiteral("plain.txt"), QStringLiteral("plain"), 4, 128, QStringLiteral("black"), 5, 0,
         QStringLiteral("Arial"), false)->setDuration(2000);
    text(c6, 2, QStringLiteral("other.txt"), QStringLiteral("x"), 2, 64, QStringLiteral("blue"), 3, 3,
         QStringLiteral("Arial"), false)->setDuration(2000);
    // 77 is none of the single alignment values, which are powers of two, so this covers an
    // alignment without a name of its own.
    text(c6, 1, QStringLiteral("third.txt"), QStringLiteral("y"), 77, 77, QStringLiteral("green"), 4, 4,
         QStringLiteral("Arial"), false)->setDuration(2000);
    return s;
}

} // namespace slidefixtures
