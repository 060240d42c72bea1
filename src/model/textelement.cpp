/*
 * Holds a text with its styling, either for editing or for a run, and turns the stored wrap and
 * alignment numbers into Qt Quick names. The text comes in directly through setTextSource or from
 * a file through addText, and both announce it with textSourceChanged. The runtimeElement flag
 * given to a constructor decides whether an info log is created.
 */
#include "model/textelement.h"

#include "model/objecttype.h"
#include "util/filenames.h"

#include <QFile>

TextElement::TextElement(QObject* parent, bool runtimeElement)
    : GenericElement(parent, runtimeElement)
{
    setType(ObjectType::Text);
    // Nothing here checks the id against others; telling elements apart rests on randomId alone.
    setId(QStringLiteral("textElement_%1").arg(randomId()));
    if (runtimeElement)
        createInfoLog();
}

TextElement::TextElement(const TextElement& other, bool runtimeElement)
    : GenericElement(other, runtimeElement)
    , m_name(other.m_name)
    , m_textSource(other.m_textSource)
    , m_fontFamily(other.m_fontFamily)
    , m_colorText(other.m_colorText)
    , m_pixelSizeP(other.m_pixelSizeP)
    , m_wrapMode(other.m_wrapMode)
    , m_textVAlign(other.m_textVAlign)
    , m_textHAlign(other.m_textHAlign)
    , m_isBold(other.m_isBold)
{
    // A run copy presents the text and never touches the file; an editing copy goes back
    // into projects and exports, which need it. Only what a run presents is logged.
    if (runtimeElement)
        createInfoLog();
    else
        m_textPath = other.m_textPath;
}

TextElement::~TextElement() = default;

// The numbers are those of Qt's wrap modes. The initial 4 gives Text.Wrap; 0, 2 and unknown
// numbers fall through to Text.NoWrap, so the generated document gets a valid name.
QString TextElement::getWrapMode() const
{
    switch (m_wrapMode) {
    case 1:
        return QStringLiteral("Text.WordWrap");
    case 3:
        return QStringLiteral("Text.WrapAnywhere");
    case 4:
        return QStringLiteral("Text.Wrap");
    default:
        return QStringLiteral("Text.NoWrap");
    }
}

// The numbers are Qt alignment flags. The initial 128 has no case of its own and reaches the
// default, as unknown numbers do.
QString TextElement::getTextVAlign() const
{
    switch (m_textVAlign) {
    case 1:
        return QStringLiteral("Text.AlignLeft");
    case 2:
        return QStringLiteral("Text.AlignRight");
    case 4:
        return QStringLiteral("Text.AlignHCenter");
    case 32:
        return QStringLiteral("Text.AlignTop");
    case 64:
        return QStringLiteral("Text.AlignBottom");
    default:
        return QStringLiteral("Text.AlignVCenter");
    }
}

// Here the initial 4 is the one that reaches the default, giving Text.AlignHCenter.
QString TextElement::getTextHAlign() const
{
    switch (m_textHAlign) {
    case 1:
        return QStringLiteral("Text.AlignLeft");
    case 2:
        return QStringLiteral("Text.AlignRight");
    case 32:
        return QStringLiteral("Text.AlignTop");
    case 64:
        return QStringLiteral("Text.AlignBottom");
    case 128:
        return QStringLiteral("Text.AlignVCenter");
    default:
        return QStringLiteral("Text.AlignHCenter");
    }
}

void TextElement::addText(QString source, int slideDuration, int containerStart)
{
    Q_UNUSED(containerStart)
    const QString path = localPathOf(source);
    QFile file(path);
    if (!path.isEmpty() && file.exists() && file.open(QIODevice::ReadOnly))
        m_textSource = QString::fromUtf8(file.readAll());
    else
        m_textSource.clear();
    // Set even when the file could not be read, and before the signal, so that listeners find text
    // and duration both updated.
    setDuration(slideDuration);
    emit textSourceChanged(m_textSource);
}

void TextElement::setVisible(bool visible)
{
    setMediaVisible(visible);
}

// Like the setters below, assigns before emitting, so a slot that reads the property back gets the
// new value.
void TextElement::setName(QString name)
{
    m_name = name;
    emit nameChanged(m_name);
}

void TextElement::setTextSource(QString textSource)
{
    m_textSource = textSource;
    emit textSourceChanged(m_textSource);
}

void TextElement::setFontFamily(QString fontFamily)
{
    m_fontFamily = fontFamily;
    emit fontFamilyChanged(m_fontFamily);
}

void TextElement::setColorText(QString colorText)
{
    m_colorText = colorText;
    emit colorTextChanged(m_colorText);
}

void TextElement::setPixelSizeP(int pixelSizeP)
{
    m_pixelSizeP = pixelSizeP;
    emit pixelSizePChanged(m_pixelSizeP);
}

void TextElement::setWrapMode(int wrapMode)
{
    m_wrapMode = wrapMode;
    emit wrapModeChanged(m_wrapMode);
}

void TextElement::setTextVAlign(int textVAlign)
{
    m_textVAlign = textVAlign;
    emit textVAlignChanged(m_textVAlign);
}

void TextElement::setTextHAlign(int textHAlign)
{
    m_textHAlign = textHAlign;
    emit textHAlignChanged(m_textHAlign);
}

void TextElement::setIsBold(bool isBold)
{
    m_isBold = isBold;
    emit isBoldChanged(m_isBold);
}

// Only the path is stored: the file is not read and textSource stays as it is.
void TextElement::setTextPath(QString textPath)
{
    m_textPath = textPath;
    emit textPathChanged(m_textPath);
}
