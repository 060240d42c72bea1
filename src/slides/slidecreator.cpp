/*
 * Turns a slide into QML text, line by line. writeSlideDocument sets the current slide and the
 * form, points the stream at a string buffer and runs writeDocumentBody, which opens the root
 * Rectangle, adds a block for each container and closes the root. A container block in turn adds
 * the image, audio and text blocks inside it, which share their opening lines. The two forms
 * differ only in what blockName and reference return, so the block writers need no cases of their
 * own. They depend on the members set at the start, which is why writing runs under the lock.
 */
#include "slides/slidecreator.h"

#include "model/audioelement.h"
#include "model/containerelement.h"
#include "model/imageelement.h"
#include "model/objecttype.h"
#include "model/slide.h"
#include "model/textelement.h"
#include "util/sessioncontext.h"

#include <mutex>

namespace {

// Keeps template names apart from bound ones: an object with the identifier img7 is template_img7
// in the template form and img7 in the bound form.
const QString kTemplatePrefix = QStringLiteral("template_");

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// Adds the quotes that escapeString leaves to its caller. Slide text meant as a QML string has to
// pass through here, since a bare quotation mark in it would end the literal early and turn the
// rest into script.
QString quoted(const QString& value)
{
    return QLatin1Char('"') + SlideCreator::escapeString(value) + QLatin1Char('"');
}

} // namespace

SlideCreator::SlideCreator(SessionContext* context, QObject* parent)
    : QObject(parent)
    , m_context(context)
{
}

SessionContext* SlideCreator::context() const
{
    // The lookup happens on each call, so a creator built without a context follows whichever one
    // is installed at that moment. One of the two must exist before a root block is written,
    // because the result is dereferenced there.
    return m_context ? m_context : SessionContext::current();
}

SlideCreator::~SlideCreator() = default;

QString SlideCreator::escapeString(const QString& value)
{
    // Each character is looked at once and the result is built apart from the input, so the
    // backslashes added here are not escaped again: a"b becomes a\"b and a\b becomes a\\b. The
    // spare 8 characters let a few escapes fit without growing the buffer.
    QString out;
    out.reserve(value.size() + 8);
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '\\':
            out += QLatin1String("\\\\");
            break;
        case '"':
            out += QLatin1String("\\\"");
            break;
        // A raw line break may not stand inside a quoted string, and LiteralParser in
        // slidedocument.cpp calls such a string malformed. The two-character escape is turned back
        // into the line break when the document is read.
        case '\n':
            out += QLatin1String("\\n");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        // The line and paragraph separators end a JavaScript string literal early.
        case 0x2028:
            out += QLatin1String("\\u2028");
            break;
        case 0x2029:
            out += QLatin1String("\\u2029");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString SlideCreator::fillModeName(int fillMode)
{
    switch (fillMode) {
    case 0:
        return QStringLiteral("Stretch");
    case 1:
        return QStringLiteral("PreserveAspectFit");
    // Every value other than 0 and 1 lands here, negative ones included, so a written document
    // always holds a valid name.
    default:
        return QStringLiteral("PreserveAspectCrop");
    }
}

QString SlideCreator::writeSlideDocument(Slide* slide, DocumentForm form)
{
    // The lock covers the whole run because the slide, form, stream and buffer are members. It is
    // recursive, so an operation that already holds it can call this on the same thread.
    const std::lock_guard locker(m_lock);
    m_currentSlide = slide;
    m_form = form;
    m_slideName.clear();
    m_inMemoryText.clear();
    // The stream writes directly into m_inMemoryText, so the buffer is cleared first and must stay
    // in place until the stream is detached below.
    m_stream.setString(&m_inMemoryText, QIODevice::ReadWrite);
    writeDocumentBody();
    // QTextStream keeps output of its own; without the flush the end of the document could be
    // absent from the string returned.
    m_stream.flush();
    m_stream.setString(nullptr);
    // The template form is the resting state, so a bound document does not change the names used
    // by later work that sets no form.
    m_form = DocumentForm::Template;
    return m_inMemoryText;
}

QString SlideCreator::blockName(const GenericElement* e) const
{
    return m_form == DocumentForm::Template ? kTemplatePrefix + e->id() : e->id();
}

QString SlideCreator::reference(const QString& owner, const GenericElement* e, int position) const
{
    // The template form refers to an object by its random id, which does not depend on order:
    // random id 52 under model gives model.template_element_index_52. The bound form uses the
    // place instead, so the third object gives model.elements[2].
    if (m_form == DocumentForm::Template)
        return QStringLiteral("%1.template_element_index_%2").arg(owner).arg(e->randomId());
    return QStringLiteral("%1.elements[%2]").arg(owner).arg(position);
}

void SlideCreator::writeDocumentBody()
{
    // Without a slide nothing is written, and writeSlideDocument returns an empty string.
    if (!m_currentSlide)
        return;
    // Leaves the root Rectangle open so that the container blocks become its children; the single
    // brace after the loop closes it.
    writeRootBlock();
    const QList<GenericElement*> elements = m_currentSlide->elementList();
    // The index also counts null entries and elements that are not containers, because the bound
    // form writes it as model.elements[i]. Counting containers alone would tie a block to the
    // wrong object.
    for (int i = 0; i < elements.size(); ++i) {
        if (elements.at(i) && elements.at(i)->type() == ObjectType::Container)
            writeContainerBlock(static_cast<ContainerElement*>(elements.at(i)), i);
    }
    line(0, QStringLiteral("}"));
}

void SlideCreator::line(int tabs, const QString& text)
{
    // The tabs are for human readers; the nesting itself comes from the braces, so each writer
    // must close what it opens.
    m_stream << QString(tabs, QLatin1Char('\t')) << text << '\n';
}

bool SlideCreator::writeRootBlock()
{
    Slide* s = m_currentSlide;
    if (!s)
        return false;
    const QRect screen = context()->presentationScreen();
    line(0, QStringLiteral("import QtQuick 2.9"));
    line(0, QStringLiteral("import QtQuick.Controls 2.2"));
    line(0, QStringLiteral("import QtMultimedia 5.12"));
    line(0, QString());
    line(0, QStringLiteral("Rectangle{"));
    line(1, QStringLiteral("anchors.fill: parent"));
    // The container, image, audio and text blocks reach the root by this id, for its size or for
    // runtimeSlide, so it cannot be renamed here alone.
    line(1, QStringLiteral("id: slideMainContainer"));
    line(1, QStringLiteral("property bool runtimeSlide: false"));
    line(1, QStringLiteral("property int backgroundType: %1").arg(s->backgroundType()));
    // Strings are appended after the label and not put in through arg(), so a percent sign in a
    // value stays plain text.
    line(1, QStringLiteral("property string slideBakcGroundColor: ") + quoted(s->backGroundColor()));
    line(1, QStringLiteral("property string slideGradientFrom: ") + quoted(s->gradientColorFrom()));
    line(1, QStringLiteral("property string slideGradientTo: ") + quoted(s->gradientColorTo()));
    line(1, QStringLiteral("property string slideBackgroundImage: ") + quoted(s->backgroundImage()));
    line(1, QStringLiteral("property string backgroundImageMd5: ") + quoted(s->backgroundImageMd5()));
    line(1, QStringLiteral("property string backgroundImageOriginalFileName: ") + quoted(s->backgroundImageOriginalFileName()));
    line(1, QStringLiteral("property bool slideBackgroundUseImage: ") + boolText(s->useBackgoundImage()));
    line(1, QStringLiteral("property int slidebackgroundFillMode: %1").arg(s->backgroundImageFillMode()));
    line(1, QStringLiteral("property bool archiveResource: model.archiveResource"));
    line(1, QStringLiteral("property bool stimulus: ") + boolText(s->stimulus()));
    // backgroundType chooses between colour and gradient: 0 sets the colour, 1 the gradient
    // further down, and any other value leaves both undefined. The background image has its own
    // switch, slideBackgroundUseImage.
    line(1, QStringLiteral("color: backgroundType == 0 ? slideBakcGroundColor : undefined"));
    line(1, QStringLiteral("property variant slideGradient: Gradient {"));
    line(2, QStringLiteral("GradientStop { position: 0.0;  color: slideGradientFrom }"));
    line(2, QStringLiteral("GradientStop { position: 1.0;  color: slideGradientTo }"));
    line(1, QStringLiteral("}"));
    line(1, QStringLiteral("gradient: backgroundType == 1 ? slideGradient : undefined"));
    line(1, QStringLiteral("Image {"));
    line(2, QStringLiteral("anchors.fill: parent"));
    line(2, QStringLiteral("mipmap: true"));
    // A background that begins with qrc: is used as it is. Any other value is taken as a file name
    // in the archive folder or the temporary one, depending on archiveResource.
    line(3, QStringLiteral("source: slideBackgroundImage.indexOf(\"qrc:\") == 0 ? slideBackgroundImage : (\"file:///\" + "
                           "(archiveResource ? appCore.imagesArchivePath : appCore.tempImagesArchivePath) + \"/\" + "
                           "slideBackgroundImage)"));
    line(2, QStringLiteral("visible: slideBackgroundUseImage"));
    line(2, QStringLiteral("fillMode: slidebackgroundFillMode"));
    line(1, QStringLiteral("}"));
    // templateModel is not defined in the document: it has to be in the QML context before the
    // root is created. All references to model in the blocks go through this property.
    line(1, QStringLiteral("property variant model: templateModel"));
    line(1, QStringLiteral("property int trCount: %1").arg(s->trCount()));
    // xRatio and yRatio hold the presentation screen's width and height, not quotients. Container
    // blocks divide their stored pixel positions by them to get a share of the screen.
    line(1, QStringLiteral("property real xRatio: %1 ").arg(screen.width()));
    line(1, QStringLiteral("property real yRatio: %1 ").arg(screen.height()));
    line(1, QStringLiteral("visible: model.visible"));
    line(1, QStringLiteral("onVisibleChanged:{"));
    // runtimeSlide starts as false, so visibility changes are reported to the model only after
    // whoever created the item has set it to true.
    line(2, QStringLiteral("if(!runtimeSlide) return;"));
    line(2, QStringLiteral("model.setEffectiveVisible(visible)"));
    line(1, QStringLiteral("}"));
    line(1, QStringLiteral("property bool template: true"));
    line(1, QStringLiteral("property variant tags: ["));
    const QStringList tags = s->tags();
    // A comma follows every tag but the last, and a slide without tags gives an empty list.
    for (int i = 0; i < tags.size(); ++i)
        line(2, quoted(tags.at(i)) + (i + 1 < tags.size() ? QStringLiteral(",") : QString()));
    line(1, QStringLiteral("]"));
    return true;
}

bool SlideCreator::writeContainerBlock(ContainerElement* c, int position)
{
    if (!c)
        return false;
    line(1, QStringLiteral("Item{"));
    line(2, QStringLiteral("id: ") + blockName(c));
    line(2, QStringLiteral("objectName: ") + quoted(blockName(c)));
    line(2, QStringLiteral("property int xx: %1").arg(c->x()));
    line(2, QStringLiteral("property int yy: %1").arg(c->y()));
    line(2, QStringLiteral("property int zz: %1").arg(c->z()));
    line(2, QStringLiteral("property int wwidth: %1").arg(c->width()));
    line(2, QStringLiteral("property int hheight: %1").arg(c->height()));
    // Positions are stored in presentation-screen pixels and scaled to the size on show: with xx
    // 480, a screen 1920 wide and a root 960 wide, x is 480 / 1920 * 960 = 240. xRatio is declared
    // real, so the division keeps its fraction.
    line(2, QStringLiteral("x: (xx/xRatio)*slideMainContainer.width"));
    line(2, QStringLiteral("y: (yy/yRatio)*slideMainContainer.height"));
    line(2, QStringLiteral("z: zz"));
    line(2, QStringLiteral("width: (wwidth/xRatio) * slideMainContainer.width"));
    line(2, QStringLiteral("height: (hheight/yRatio) *slideMainContainer.height"));
    // The image, audio and text blocks find their own model objects through this property, as
    // parent.container, so its name is shared with the calls that write them.
    line(2, QStringLiteral("property variant container: ") + reference(QStringLiteral("model"), c, position));
    line(2, QStringLiteral("visible: container.visible"));
    line(2, QStringLiteral("property int startTime: %1").arg(c->startPresentationTime()));
    line(2, QStringLiteral("property variant durationTime: %1").arg(c->duration()));
    line(2, QStringLiteral("property bool randomImages: ") + boolText(c->randomImages()));
    line(2, QStringLiteral("property bool fixedTimes: ") + boolText(c->fixedTimes()));
    // Ends up as the type of the last non-null element, also when that type has no block here, and
    // stays -1 for an empty container. It can be written only after the loop, which QML allows
    // because properties may follow child objects.
    int subType = -1;
    const QList<GenericElement*> elements = c->elementList();
    for (int j = 0; j < elements.size(); ++j) {
        GenericElement* element = elements.at(j);
        // A skipped entry still uses up its index j, so the later elements keep the places that
        // the bound form refers to.
        if (!element)
            continue;
        switch (element->type()) {
        case ObjectType::Image:
            writeImageBlock(static_cast<ImageElement*>(element), j);
            break;
        case ObjectType::Audio:
            writeAudioBlock(static_cast<AudioElement*>(element), j);
            break;
        case ObjectType::Text:
            writeTextBlock(static_cast<TextElement*>(element), j);
            break;
        default:
            break;
        }
        subType = element->type();
    }
    line(2, QStringLiteral("property int subType: %1").arg(subType));
    line(1, QStringLiteral("}"));
    return true;
}

void SlideCreator::writeMediaHead(const QString& opening, const QString& styleLine, GenericElement* e, const QString& name,
                                  int position)
{
    // Opens the block and leaves it open: the caller adds its own lines and the closing brace.
    // styleLine is a complete QML line that differs by type, such as the mipmap setting of an
    // image.
    line(2, opening);
    line(3, QStringLiteral("id: ") + blockName(e));
    line(3, QStringLiteral("objectName: ") + quoted(blockName(e)));
    line(3, styleLine);
    line(3, QStringLiteral("anchors.fill: parent"));
    line(3, QStringLiteral("property variant element: ") + reference(QStringLiteral("parent.container"), e, position));
    line(3, QStringLiteral("property variant durationTime: %1").arg(e->duration()));
    line(3, QStringLiteral("property bool archiveResource: element.archiveResource"));
    line(3, QStringLiteral("property string templateSource: ") + quoted(name));
    line(3, QStringLiteral("property string md5: ") + quoted(e->md5()));
    line(3, QStringLiteral("property string originalFileName: ") + quoted(e->originalFileName()));
}

void SlideCreator::writeVisibilityHook()
{
    // For blocks whose own visibility is what the model should hear about. Audio blocks are
    // invisible all the time, so they report playAudio instead and do not use this.
    line(3, QStringLiteral("visible: element.visible"));
    line(3, QStringLiteral("onVisibleChanged:{"));
    line(3, QStringLiteral("if(!slideMainContainer.runtimeSlide) return;"));
    line(4, QStringLiteral("element.setEffectiveVisible(visible)"));
    line(3, QStringLiteral("}"));
}

bool SlideCreator::writeImageBlock(ImageElement* e, int position)
{
    if (!e)
        return false;
    writeMediaHead(QStringLiteral("Image{"), QStringLiteral("mipmap: true"), e, e->name(), position);
    line(3, QStringLiteral("source: \"file:///\" + (archiveResource ? appCore.imagesArchivePath : "
                           "appCore.tempImagesArchivePath) + \"/\" + element.name"));
    line(3, QStringLiteral("fillMode: Image.") + fillModeName(e->fillMode()));
    writeVisibilityHook();
    line(2, QStringLiteral("}"));
    return true;
}

bool SlideCreator::writeAudioBlock(AudioElement* e, int position)
{
    if (!e)
        return false;
    const QString blockId = blockName(e);
    // The player needs an id of its own beside the block's, since ids must be unique in a
    // document. It carries no template prefix in either form.
    const QString playerId = QStringLiteral("audioPlayer") + e->id();
    writeMediaHead(QStringLiteral("Rectangle{"), QStringLiteral("color: \"red\""), e, e->name(), position);
    // Sound has nothing to show, so this property takes the place of visibility: it is true while
    // both the element and its container are visible, and its changes start and stop the player.
    line(3, QStringLiteral("property bool playAudio: element.visible && parent.visible"));
    line(3, QStringLiteral("visible: false"));
    line(3, QStringLiteral("onPlayAudioChanged: {"));
    // A run copy's sound goes through the run's sound output, stamped at the speakers.
    line(4, QStringLiteral("if(element.runtimeElement) return;"));
    line(4, QStringLiteral("if(!playAudio) {"));
    line(5, playerId + QStringLiteral(".stop()"));
    line(4, QStringLiteral("}"));
    line(4, QStringLiteral("else {"));
    line(5, playerId + QStringLiteral(".play()"));
    line(4, QStringLiteral("}"));
    // Playback above works in any view, but the model is told only when the slide is a running
    // one.
    line(4, QStringLiteral("if(!slideMainContainer.runtimeSlide) return;"));
    line(5, QStringLiteral("element.setEffectiveVisible(playAudio)"));
    line(3, QStringLiteral("}"));
    line(3, QStringLiteral("Audio{"));
    line(4, QStringLiteral("id: ") + playerId);
    // The player names the block by its id because Audio is not a visual item and has no parent
    // property to go through. Both %1 marks are filled by the single arg() call.
    line(4, QStringLiteral("source: \"file:///\" + (%1.archiveResource ? appCore.audioArchivePath : "
                           "appCore.tempAudioArchivePath) + \"/\" + %1.element.name")
                .arg(blockId));
    line(3, QStringLiteral("}"));
    line(0, QString());
    line(2, QStringLiteral("}"));
    line(0, QString());
    return true;
}

bool SlideCreator::writeTextBlock(TextElement* e, int position)
{
    if (!e)
        return false;
    writeMediaHead(QStringLiteral("Rectangle{"), QStringLiteral("color: \"transparent\""), e, e->name(), position);
    line(3, QStringLiteral("property string textSource: ") + quoted(e->textSource()));
    // Alignments and the wrap mode are written without quotes, so their getters have to return
    // text that is valid QML by itself.
    line(3, QStringLiteral("property variant textHAlign: ") + e->getTextHAlign());
    line(3, QStringLiteral("property variant textVAlign: ") + e->getTextVAlign());
    line(3, QStringLiteral("property string colorText: ") + quoted(e->colorText()));
    line(3, QStringLiteral("property variant pixelSizeP: %1").arg(e->pixelSizeP()));
    line(3, QStringLiteral("property variant wrapMode: ") + e->getWrapMode());
    line(3, QStringLiteral("property string fontFamily: ") + quoted(e->fontFamily()));
    line(3, QStringLiteral("property bool isBold: ") + boolText(e->isBold()));
    writeVisibilityHook();
    line(3, QStringLiteral("Text{"));
    // The inner Text takes its values from the enclosing block through parent, so that block's
    // properties are the one place where a text's settings are stored.
    line(4, QStringLiteral("id: tmpText_") + e->id());
    line(4, QStringLiteral("anchors.fill: parent"));
    line(4, QStringLiteral("text: parent.textSource"));
    line(4, QStringLiteral("verticalAlignment: parent.textVAlign"));
    line(4, QStringLiteral("horizontalAlignment: parent.textHAlign"));
    line(4, QStringLiteral("wrapMode: parent.wrapMode"));
    line(4, QStringLiteral("color: parent.colorText"));
    line(4, QStringLiteral("font.family: parent.fontFamily"));
    line(4, QStringLiteral("font.bold: parent.isBold"));
    // pixelSizeP is a divisor, not a size: a block 300 pixels high with pixelSizeP 10 gets
    // 30-pixel letters. The text therefore grows and shrinks with the view.
    line(4, QStringLiteral("font.pixelSize: parent.height/parent.pixelSizeP"));
    line(3, QStringLiteral("}"));
    line(0, QString());
    line(2, QStringLiteral("}"));
    line(0, QString());
    return true;
}
