/*
 * Decides whether a slide document keeps to a narrow subset of QML and, on request, records it as
 * a tree on the way. The text is first cut into tokens, then Checker walks them by recursive
 * descent, with m_pos as the shared cursor and m_node as the object being filled. Values are not
 * evaluated: they are passed or refused token by token against lists of names and operators. The
 * first refusal ends the parse through a chain of false returns and leaves its place in m_failAt,
 * from which check fills the caller's outputs. Tokens view the document's text, so it must stay
 * alive and unchanged meanwhile.
 */
#include "slides/slidedocumentvalidator.h"

#include "slides/slidedocumenttree.h"
#include "util/logcategories.h"

#include <QSet>
#include <QVector>
#include <QtDebug>

namespace {

// Invalid marks text the tokenizer cannot read. It is then the last token, with no End after it,
// and the parser refuses the document when it gets there.
enum class Kind { Identifier, Number, String, Punct, End, Invalid };

// Token texts are views into the document, which outlives its tokens: no token allocates.
struct Token
{
    Kind kind = Kind::End;
    QStringView text;
    int line = 1;
    int pos = 0;
    // True when a line break, even one inside a comment, lies between this token and the one
    // before. endsValue needs it, because a value may end at a line break without a semicolon.
    bool newlineBefore = false;
};

} // namespace

// This specializes a Qt template, which cannot be done inside the unnamed namespace, so that
// namespace is closed above and opened again below. Movable lets QVector shift tokens as raw
// memory when it grows.
Q_DECLARE_TYPEINFO(Token, Q_MOVABLE_TYPE);

namespace {

// Operators the format refuses must be listed too. Without "++" here, "x++" would be read as two
// "+" tokens, each of which is allowed in an expression; read whole, it is looked up in kOperators
// and refused.
const QStringList kPunctuators = {
    // Longest first, so that "===" is not read as "==" and "=".
    QStringLiteral("==="), QStringLiteral("!=="), QStringLiteral(">>>="), QStringLiteral("..."),
    QStringLiteral(">>>"), QStringLiteral("<<="), QStringLiteral(">>="), QStringLiteral("**="),
    QStringLiteral("=="), QStringLiteral("!="), QStringLiteral("<="), QStringLiteral(">="),
    QStringLiteral("&&"), QStringLiteral("||"), QStringLiteral("++"), QStringLiteral("--"),
    QStringLiteral("+="), QStringLiteral("-="), QStringLiteral("*="), QStringLiteral("/="),
    QStringLiteral("%="), QStringLiteral("&="), QStringLiteral("|="), QStringLiteral("^="),
    QStringLiteral("=>"), QStringLiteral("**"), QStringLiteral("?."), QStringLiteral("??"),
    QStringLiteral("<<"), QStringLiteral(">>"),
};
// A character that begins no entry here or above and no name, number, string or comment, such as
// "#" or "@", becomes an Invalid token.
const QString kSinglePunctuators = QStringLiteral("{}()[];,.:?+-*/%!<>=&|^~");

// Operators an expression of the format may use. Assignment in any form is absent on purpose.
const QSet<QStringView> kOperators = {
    u".", u",", u"?", u":",
    u"==", u"!=", u"===", u"!==",
    u"<", u">", u"<=", u">=",
    u"+", u"-", u"*", u"/",
    u"%", u"!", u"&&", u"||",
    u"(", u")",
};

// Major version of each module the format imports; any minor version is fine.
const QHash<QString, QString> kImports = {
    {QStringLiteral("QtQuick"), QStringLiteral("2")},
    {QStringLiteral("QtQuick.Controls"), QStringLiteral("2")},
    {QStringLiteral("QtMultimedia"), QStringLiteral("5")},
};

// Checked for every object, whether declared in a body or given as a property's value. Image and
// Text stand in kExpressionNames as well, since expressions name their enumeration values through
// them.
const QSet<QStringView> kObjectTypes = {
    u"Rectangle", u"Item", u"Image",
    u"Audio", u"Text", u"Gradient",
    u"GradientStop",
};

// A declaration of any other type is refused at its type name, so "property alias" does not pass.
const QSet<QStringView> kPropertyTypes = {
    u"bool", u"int", u"real", u"double",
    u"string", u"variant", u"var", u"url",
    u"color",
};

// Properties the format declares; their values may be expressions. Any other declaration
// is tolerated only with a literal value.
const QSet<QStringView> kDeclaredProperties = {
    u"runtimeSlide", u"backgroundType", u"slideBakcGroundColor",
    u"slideGradientFrom", u"slideGradientTo", u"slideBackgroundImage",
    u"backgroundImageMd5", u"backgroundImageOriginalFileName",
    u"slideBackgroundUseImage", u"slidebackgroundFillMode",
    u"archiveResource", u"stimulus", u"slideGradient",
    u"model", u"trCount", u"xRatio", u"yRatio",
    u"template", u"tags", u"xx", u"yy",
    u"zz", u"wwidth", u"hheight", u"container",
    u"startTime", u"durationTime", u"randomImages",
    u"fixedTimes", u"subType", u"element",
    u"templateSource", u"md5", u"originalFileName",
    u"playAudio", u"textSource", u"textHAlign",
    u"textVAlign", u"colorText", u"pixelSizeP",
    u"wrapMode", u"fontFamily", u"isBold",
};

// Properties of the Qt Quick types that the format binds.
const QSet<QStringView> kBindings = {
    u"anchors.fill", u"objectName", u"color",
    u"gradient", u"mipmap", u"source",
    u"visible", u"fillMode", u"x", u"y",
    u"z", u"width", u"height", u"text",
    u"verticalAlignment", u"horizontalAlignment",
    u"wrapMode", u"font.family", u"font.bold",
    u"font.pixelSize", u"position",
};

// A handler must be listed here to be bound. parseProperty also refuses to declare a property
// whose name has the form of a handler.
const QSet<QStringView> kHandlers = {
    u"onVisibleChanged", u"onPlayAudioChanged",
};

// Names an expression may mention, besides the declared properties and the block ids.
const QSet<QStringView> kExpressionNames = {
    u"parent", u"templateModel", u"slideMainContainer",
    u"elements", u"visible", u"name",
    u"width", u"height", u"x", u"y",
    u"z", u"indexOf", u"setEffectiveVisible",
    u"play", u"stop", u"true", u"false",
    u"undefined", u"null", u"Image", u"Text",
    u"Stretch", u"PreserveAspectFit", u"PreserveAspectCrop",
    u"AlignLeft", u"AlignRight", u"AlignHCenter",
    u"AlignTop", u"AlignBottom", u"AlignVCenter",
    u"NoWrap", u"WordWrap", u"WrapAnywhere",
    u"Wrap", u"runtimeElement",
};

// The only functions a document may call, always as a member (x.play()).
const QSet<QStringView> kCalls = {
    u"setEffectiveVisible", u"play", u"stop",
    u"indexOf",
};

// These count as keywords only inside a handler's braces. In a plain expression they are in no
// list of names and are refused, so "onVisibleChanged: if (...)" without braces fails.
const QSet<QStringView> kStatementKeywords = {
    u"if", u"else", u"return",
};

// The controller is reachable only through the archive folders and the run's slide binding.
const QSet<QStringView> kAppCorePaths = {
    u"imagesArchivePath", u"tempImagesArchivePath",
    u"audioArchivePath", u"tempAudioArchivePath",
    u"textArchivePath", u"tempTextArchivePath",
};

// The tokenizer reads these words as identifiers, so each place that accepts a literal must look
// them up here besides testing for numbers and strings.
const QSet<QStringView> kLiteralWords = {
    u"true", u"false", u"null", u"undefined",
};

// The root is at depth 0, so nine levels of objects pass. Object values count as a level like body
// objects. The limit also bounds the recursion of parseObject and parseBody.
constexpr int kMaxObjectDepth = 8;

// Compared with QString::size(), so it counts UTF-16 units rather than bytes.
constexpr int kMaxDocumentLength = SlideDocumentValidator::kMaxDocumentLength;
constexpr int kMaxObjects = SlideDocumentValidator::kMaxObjects;
constexpr int kMaxDeclarationsPerObject = SlideDocumentValidator::kMaxDeclarationsPerObject;
constexpr int kMaxScriptValues = SlideDocumentValidator::kMaxScriptValues;
constexpr int kMaxSoundPlayers = SlideDocumentValidator::kMaxSoundPlayers;
// The closing End token is not counted: a document with exactly this many tokens passes, one more
// is refused.
constexpr int kMaxTokens = SlideDocumentValidator::kMaxTokens;
constexpr int kMaxListItems = SlideDocumentValidator::kMaxListItems;

// Names and numbers are matched by hand: a regular expression per token costs more than
// all the rest of the check.
bool isDigitsFrom(QStringView text, int from)
{
    // At least one digit is required, so a name that stops at its last underscore, such as
    // "imageElement_", does not pass.
    if (from >= text.size())
        return false;
    for (int i = from; i < text.size(); ++i) {
        // Compares with ASCII digits on purpose: QChar::isDigit would also accept the decimal
        // digits of other scripts.
        if (text.at(i).unicode() < '0' || text.at(i).unicode() > '9')
            return false;
    }
    return true;
}

// An optional "template_", one of kinds, "_" and a decimal number, from position from on.
bool isKindName(QStringView name, int from, std::initializer_list<QLatin1String> kinds)
{
    // Example: in "template_imageElement_12" the prefix moves from to 9, the kind ends at 21 where
    // the underscore stands, and the digits are checked from 22.
    const QLatin1String prefix("template_");
    if (name.mid(from).startsWith(prefix))
        from += prefix.size();
    for (const QLatin1String& kind : kinds) {
        const int end = from + kind.size();
        if (name.mid(from).startsWith(kind) && end < name.size() && name.at(end) == QLatin1Char('_'))
            return isDigitsFrom(name, end + 1);
    }
    return false;
}

bool isBlockId(QStringView name)
{
    const QLatin1String player("audioPlayer");
    const QLatin1String text("tmpText_");
    if (name == QLatin1String("slideMainContainer"))
        return true;
    // The player and text prefixes are tested before the plain kinds and allow only their own kind
    // after them: "audioPlayeraudioElement_3" and "tmpText_template_textElement_3" pass,
    // "tmpText_imageElement_3" does not.
    if (name.startsWith(player))
        return isKindName(name, player.size(), {QLatin1String("audioElement")});
    if (name.startsWith(text))
        return isKindName(name, text.size(), {QLatin1String("textElement")});
    return isKindName(name, 0, {QLatin1String("containerElement"), QLatin1String("imageElement"),
                                QLatin1String("audioElement"), QLatin1String("textElement")});
}

bool isReferencePlaceholder(QStringView name)
{
    // Names such as "template_element_index_4" may be mentioned in expressions, but isBlockId does
    // not accept them, so they cannot be given as an id.
    const QLatin1String prefix("template_element_index_");
    return name.startsWith(prefix) && isDigitsFrom(name, prefix.size());
}

bool isIndex(const Token& t)
{
    // The tokenizer's numbers also take in forms like "1.5", "0x1F" and "1e3". Only plain decimal
    // digits count as an index.
    return t.kind == Kind::Number && isDigitsFrom(t.text, 0);
}

bool isChar(const Token& t, char c)
{
    return t.text.size() == 1 && t.text.at(0) == QLatin1Char(c);
}

bool isHandlerName(QStringView name)
{
    // The size is tested first because at(2) needs a third character. "onVisible" has the form of
    // a handler; "on" and "once" do not.
    return name.size() > 2 && name.startsWith(QLatin1String("on")) && name.at(2).isUpper();
}

// Inside a string literal any of these ends the line, and with it the literal; the engine
// knows all four.
bool isLineTerminator(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c.unicode() == 0x2028 || c.unicode() == 0x2029;
}

// Outside string literals a document is made of visible characters, blanks, tabs and line
// breaks (line feed, carriage return, or both). Any other control, format or separator
// character (form feed, no-break space, byte order mark, the line and paragraph separators...)
// is something the engine may read as a line end or a blank where this check would not.
bool isRefusedInvisible(QChar c)
{
    // Visible ASCII is answered here, before the slower category lookup. DEL (0x7F) is left out of
    // the range and falls to the control characters below.
    if (c.unicode() >= 0x21 && c.unicode() < 0x7F)
        return false;
    if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
        return false;
    switch (c.category()) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

// A line break at i (CR LF counts once): its length, or 0.
int lineBreakAt(const QChar* data, int n, int i)
{
    if (data[i] == QLatin1Char('\n'))
        return 1;
    // A carriage return at the very end of the text counts as one break; the bound keeps the look
    // at the next character inside the document.
    if (data[i] == QLatin1Char('\r'))
        return i + 1 < n && data[i + 1] == QLatin1Char('\n') ? 2 : 1;
    return 0;
}

// False when the text holds more than kMaxTokens tokens: the tokens stop there, with the end.
bool tokenize(const QString& text, QVector<Token>& tokens)
{
    // The vector may be reused from an earlier document, whose text can be gone by now. The old
    // views must be dropped before anything reads them.
    tokens.clear();
    // About one token per five characters in slide documents; growing copies every token.
    tokens.reserve(qMin(text.size() / 5, kMaxTokens) + 16);
    int line = 1;
    bool newline = false;
    int i = 0;
    const int n = text.size();
    const QChar* data = text.constData();
    // Records the token starting at i without moving i, so callers advance it themselves
    // afterwards. It also clears newline, which means each token reports only the breaks since the
    // one before it.
    auto push = [&](Kind kind, int length) {
        Token t;
        t.kind = kind;
        t.text = QStringView(data + i, length);
        t.line = line;
        t.pos = i;
        t.newlineBefore = newline;
        tokens.append(t);
        newline = false;
    };
    // By first character: the punctuators it begins, longest first, then itself.
    static const QVector<QStringList> punctuators = [] {
        // Indexed by ASCII code, so a character is compared only with the few punctuators it can
        // begin. Lists are filled in the order of kPunctuators and the single character is added
        // last, which keeps the longest match first: for ">" the four-character ">>>=" is tried
        // before ">>>", and ">" comes at the end.
        QVector<QStringList> table(128);
        for (const QString& p : kPunctuators)
            table[p.at(0).unicode()].append(p);
        for (const QChar c : kSinglePunctuators)
            table[c.unicode()].append(QString(c));
        return table;
    }();
    // Skips comment text from i up to end (exclusive), counting its line breaks; false at a
    // refused character, which is pushed as invalid.
    auto skipCommentText = [&](int end) {
        // A break inside a block comment sets newline like any other, so a comment spanning lines
        // can separate two bindings.
        while (i < end) {
            if (const int length = lineBreakAt(data, n, i)) {
                ++line;
                newline = true;
                i += length;
            } else if (isRefusedInvisible(data[i])) {
                push(Kind::Invalid, 1);
                return false;
            } else {
                ++i;
            }
        }
        return true;
    };
    // Lets one token beyond the limit in before stopping. That extra token is how the end of the
    // function tells "exactly at the limit" from "over it".
    while (i < n && tokens.size() <= kMaxTokens) {
        const QChar c = data[i];
        if (const int length = lineBreakAt(data, n, i)) {
            ++line;
            newline = true;
            i += length;
        } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            ++i;
        } else if (isRefusedInvisible(c)) {
            push(Kind::Invalid, 1);
            // True although the text is unreadable: the result speaks only of the token count. The
            // parser finds the Invalid token and reports it with its line.
            return true;
        } else if (c == QLatin1Char('/') && i + 1 < n && data[i + 1] == QLatin1Char('/')) {
            // The comment ends where the engine ends it: at a line feed or a carriage return.
            int end = i + 2;
            while (end < n && data[end] != QLatin1Char('\n') && data[end] != QLatin1Char('\r'))
                ++end;
            if (!skipCommentText(end))
                return true;
        } else if (c == QLatin1Char('/') && i + 1 < n && data[i + 1] == QLatin1Char('*')) {
            const int end = text.indexOf(QLatin1String("*/"), i + 2);
            if (end < 0) {
                push(Kind::Invalid, 2);
                return true;
            }
            if (!skipCommentText(end))
                return true;
            i = end + 2;
        } else if (c.isLetter() || c == QLatin1Char('_') || c == QLatin1Char('$')) {
            // Names take letters and digits of any script here. Whether a name is allowed is
            // decided later, against the lists.
            int j = i + 1;
            while (j < n && (data[j].isLetterOrNumber() || data[j] == QLatin1Char('_') || data[j] == QLatin1Char('$')))
                ++j;
            push(Kind::Identifier, j - i);
            i = j;
        } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && data[i + 1].isDigit())) {
            // Takes letters, dots and underscores along without checking the form, so "0x1F",
            // "2.15" and even "1.2.3" are one token each. A sign ends the number: "1e-5" gives
            // "1e", "-" and "5".
            int j = i + 1;
            while (j < n && (data[j].isLetterOrNumber() || data[j] == QLatin1Char('.') || data[j] == QLatin1Char('_')))
                ++j;
            push(Kind::Number, j - i);
            i = j;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            // A literal ends at its closing quote; a line terminator before it leaves it
            // unterminated, unless a backslash continues the line (CR LF is one terminator).
            int j = i + 1;
            bool closed = false;
            while (j < n) {
                const QChar d = data[j];
                if (d == QLatin1Char('\\')) {
                    // Steps over the backslash and what it escapes, so an escaped quote does not
                    // close the literal. CR LF after a backslash takes three characters; with two,
                    // the line feed left over would end the literal.
                    j += j + 2 < n && data[j + 1] == QLatin1Char('\r') && data[j + 2] == QLatin1Char('\n') ? 3 : 2;
                    continue;
                }
                if (isLineTerminator(d))
                    break;
                if (d == c) {
                    closed = true;
                    break;
                }
                ++j;
            }
            // An escape at the end of the text can carry j past n, which leaves closed false. The
            // refusal shows at most 20 characters from the opening quote, since the rest of the
            // document may follow it.
            if (!closed || j >= n) {
                push(Kind::Invalid, qMin(20, n - i));
                return true;
            }
            push(Kind::String, j + 1 - i);
            i = j + 1;
        } else {
            int length = 0;
            static const QStringList none;
            for (const QString& p : c.unicode() < 128 ? punctuators.at(c.unicode()) : none) {
                // A one-character entry needs no comparison, because the table was already chosen
                // by that character.
                if (p.size() == 1 || text.midRef(i, p.size()) == p) {
                    length = p.size();
                    break;
                }
            }
            if (length == 0) {
                push(Kind::Invalid, 1);
                return true;
            }
            push(Kind::Punct, length);
            i += length;
        }
    }
    const bool complete = tokens.size() <= kMaxTokens;
    // Added even when the limit stopped the loop. check relies on it there: the token before End
    // is the one that went over.
    push(Kind::End, 0);
    return complete;
}

// The source values the format writes: the archive-folder concatenations of the background,
// of an image element and of an audio player (BLOCK stands for its block name in either form),
// and a resource. Nothing else may say where an image or a sound is loaded from. The pattern
// texts live as long as the process, so their tokens may view them.
const QVector<QVector<Token>>& admittedSources()
{
    static const QStringList texts = {
        QStringLiteral("slideBackgroundImage.indexOf(\"qrc:\") == 0 ? slideBackgroundImage : (\"file:///\" + "
                       "(archiveResource ? appCore.imagesArchivePath : appCore.tempImagesArchivePath) + \"/\" + "
                       "slideBackgroundImage)"),
        QStringLiteral("\"file:///\" + (archiveResource ? appCore.imagesArchivePath : appCore.tempImagesArchivePath) "
                       "+ \"/\" + element.name"),
        QStringLiteral("\"file:///\" + (BLOCK.archiveResource ? appCore.audioArchivePath : appCore.tempAudioArchivePath) "
                       "+ \"/\" + BLOCK.element.name"),
    };
    // Built once, on first use. texts is declared before it because the lambda reads it and the
    // tokens keep views into it.
    static const QVector<QVector<Token>> patterns = [] {
        QVector<QVector<Token>> list;
        for (const QString& text : texts) {
            QVector<Token> tokens;
            tokenize(text, tokens);
            // Drops the End token, so that a pattern's size equals the number of tokens in a value
            // and the two can be compared directly.
            tokens.removeLast();
            list.append(tokens);
        }
        return list;
    }();
    return patterns;
}

// Parses one token list, once. The cursor, the counters and the failure state are not reset, so
// each document needs its own Checker. The parse methods return false on refusal, and every caller
// must pass that on at once, since parsing further could overwrite the recorded place.
class Checker
{
public:
    Checker(const QVector<Token>& tokens, const QString& text, SlideDocumentTree* tree)
        : m_t(tokens)
        , m_text(text)
        , m_tree(tree)
    {
    }

    bool run()
    {
        // Imports are accepted only before the root object, and there is exactly one root: a token
        // left over after its closing brace is refused. A document of imports alone fails in
        // parseObject at the End token.
        while (isWord(QStringLiteral("import"))) {
            if (!parseImport())
                return false;
        }
        if (!parseObject(0, true))
            return false;
        return cur().kind == Kind::End || fail();
    }

    // The place of failure may lie past the last token after a look ahead; it is then reported as
    // the last one.
    const Token& offending() const { return m_t.at(qMin(m_failAt, m_t.size() - 1)); }
    // Set when the offending text spans several tokens (a dotted module name).
    QString offendingText() const { return m_failText; }
    // Set when the document went beyond one of the limits.
    QString limit() const { return m_limit; }

private:
    const Token& cur() const { return at(m_pos); }
    // Reading past the end gives the last token, End or Invalid, again and again. The parse
    // methods can therefore look ahead without testing bounds.
    const Token& at(int i) const { return m_t.at(qMin(i, m_t.size() - 1)); }
    bool isWord(const QString& w, int i = -1) const
    {
        const Token& t = at(i < 0 ? m_pos : i);
        return t.kind == Kind::Identifier && t.text.size() == w.size() && t.text == w;
    }
    bool isPunct(const QString& p, int i = -1) const
    {
        const Token& t = at(i < 0 ? m_pos : i);
        // Matches a whole token: "=" does not match "==". The sizes are compared first because
        // this test runs several times for each token.
        return t.kind == Kind::Punct && t.text.size() == p.size() && (p.size() == 1 ? t.text.at(0) == p.at(0) : t.text == p);
    }
    bool fail(int i = -1)
    {
        // Returns false so that callers can write "return fail()". Without an index the failure is
        // placed at the current token.
        m_failAt = i < 0 ? m_pos : i;
        return false;
    }
    bool failLimit(const QString& limit)
    {
        m_limit = limit;
        return fail();
    }
    bool countScriptValue()
    {
        // The count covers the whole document, not one object. Exactly kMaxScriptValues pass, as
        // the counter is raised before it is compared.
        return ++m_scriptValues <= kMaxScriptValues
            || failLimit(QStringLiteral("more than %1 script values").arg(kMaxScriptValues));
    }
    bool expectPunct(const QString& p)
    {
        if (!isPunct(p))
            return fail();
        ++m_pos;
        return true;
    }

    bool parseImport()
    {
        ++m_pos;
        if (cur().kind != Kind::Identifier)
            return fail();
        QString module = cur().text.toString();
        ++m_pos;
        while (isPunct(QStringLiteral(".")) && at(m_pos + 1).kind == Kind::Identifier) {
            module += QLatin1Char('.') + at(m_pos + 1).text.toString();
            m_pos += 2;
        }
        if (!kImports.contains(module)) {
            m_failText = module;
            // m_pos already stands behind the module name, so the line is taken from its last part
            // while m_failText carries the full dotted name.
            return fail(m_pos - 1);
        }
        const QStringView version = cur().text;
        const int dot = version.indexOf(QLatin1Char('.'));
        // The tokenizer gives "2.15" as one number. The dot is at 1, the part before it must equal
        // the major version in kImports, and the part after it must be digits. "2" alone and "2."
        // are refused.
        const bool wellFormed = dot > 0 && isDigitsFrom(version.left(dot), 0) && isDigitsFrom(version, dot + 1);
        if (cur().kind != Kind::Number || !wellFormed || version.left(dot) != kImports.value(module))
            return fail();
        if (m_tree)
            m_tree->imports.append({module, version.toString(), cur().line});
        ++m_pos;
        if (isPunct(QStringLiteral(";")))
            ++m_pos;
        return true;
    }

    // inBody: declared in its parent's body rather than as the value of a property.
    bool parseObject(int depth, bool inBody)
    {
        // This refusal sets no limit text, so it is reported as a token outside the format, at the
        // type name of the object nested too deep.
        if (depth > kMaxObjectDepth)
            return fail();
        if (cur().kind != Kind::Identifier || !kObjectTypes.contains(cur().text))
            return fail();
        // Objects given as property values count here too, like those declared in a body.
        if (++m_objects > kMaxObjects)
            return failLimit(QStringLiteral("more than %1 objects").arg(kMaxObjects));
        if (cur().text == QLatin1String("Audio") && ++m_soundPlayers > kMaxSoundPlayers)
            return failLimit(QStringLiteral("more than %1 sound players").arg(kMaxSoundPlayers));
        ++m_pos;
        if (!isPunct(QStringLiteral("{")))
            return fail();
        // The node is added before the body is parsed, so a parent always has a lower index than
        // the objects inside it. Members met in the body then go to m_node.
        const int node = addNode(at(m_pos - 1), inBody);
        const int outer = m_node;
        m_node = node;
        const bool parsed = parseBody(depth);
        // Restored whatever the result, so that members following a nested object are recorded for
        // the outer object again.
        m_node = outer;
        return parsed;
    }

    bool parseBody(int depth)
    {
        // Entered with the cursor on the opening brace and left behind the matching closing one.
        // Semicolons between members are skipped, however many there are.
        ++m_pos;
        int declarations = 0;
        for (;;) {
            const Token& t = cur();
            if (t.kind == Kind::Punct && isChar(t, '}')) {
                ++m_pos;
                return true;
            }
            if (t.kind == Kind::Punct && isChar(t, ';')) {
                ++m_pos;
                continue;
            }
            if (t.kind != Kind::Identifier)
                return fail();
            // A declaration counts toward the limit of this object alone; nested objects start
            // from zero in their own call.
            if (t.text == QLatin1String("property")) {
                if (++declarations > kMaxDeclarationsPerObject)
                    return failLimit(QStringLiteral("more than %1 property declarations in one object")
                                         .arg(kMaxDeclarationsPerObject));
                if (!parseProperty(depth))
                    return false;
            } else if (t.text == QLatin1String("id") && isPunct(QStringLiteral(":"), m_pos + 1)) {
                m_pos += 2;
                if (cur().kind != Kind::Identifier || !isBlockId(cur().text))
                    return fail();
                if (m_tree && m_node >= 0) {
                    // A second id is left for the reader to refuse, as a QML engine does.
                    if (m_tree->nodes[m_node].id.isEmpty())
                        m_tree->nodes[m_node].id = cur().text;
                    else
                        addMember(SlideDocumentMember::Binding, u"id", QStringView(), cur().line);
                }
                ++m_pos;
            } else if (isPunct(QStringLiteral("{"), m_pos + 1)) {
                // Any name followed by a brace is taken for a child object; parseObject refuses it
                // when it is not a known type. What remains must be a binding or handler, and
                // functions, signals and states fail there by name.
                if (!parseObject(depth + 1, true))
                    return false;
            } else if (!parseBinding(depth)) {
                return false;
            }
        }
    }

    bool parseProperty(int depth)
    {
        ++m_pos;
        if (cur().kind != Kind::Identifier || !kPropertyTypes.contains(cur().text))
            return fail();
        const QStringView type = cur().text;
        ++m_pos;
        // The reference stays valid while m_pos moves on, because the token list does not change
        // during the parse.
        const Token& name = cur();
        if (name.kind != Kind::Identifier || isHandlerName(name.text) || kStatementKeywords.contains(name.text))
            return fail();
        // Recorded before the value is parsed, because setValue and parseObjectValue write into
        // the member added last.
        addMember(SlideDocumentMember::Declaration, name.text, type, name.line);
        ++m_pos;
        if (!isPunct(QStringLiteral(":")))
            return true;
        ++m_pos;
        // For a name outside the list, "property int foo: 3" passes while "property int foo:
        // width" is refused at "width".
        if (!kDeclaredProperties.contains(name.text))
            return parseLiteralValue();
        if (cur().kind == Kind::Identifier && isPunct(QStringLiteral("{"), m_pos + 1))
            return parseObjectValue(depth + 1);
        return parseExpression();
    }

    bool parseBinding(int depth)
    {
        const int start = m_pos;
        int length = cur().text.size();
        ++m_pos;
        while (isPunct(QStringLiteral(".")) && at(m_pos + 1).kind == Kind::Identifier) {
            length += 1 + at(m_pos + 1).text.size();
            m_pos += 2;
        }
        // A name is a view into the document unless its parts are written apart.
        const Token& last = at(m_pos - 1);
        // "font.bold" spans 9 characters and length is 4 + 1 + 4 = 9, so the view serves as it is.
        // "font . bold" spans 11, and the joined name is built instead.
        QStringView name = QStringView(m_text).mid(at(start).pos, last.pos + last.text.size() - at(start).pos);
        QString joined;
        if (name.size() != length) {
            for (int i = start; i < m_pos; ++i)
                joined += at(i).text.toString();
            if (m_tree) {
                // The tree must own the joined text, as the member views it after this method
                // returns. Adding more names may move the QString objects, but not the characters
                // they share, so earlier views hold.
                m_tree->names.append(joined);
                name = m_tree->names.last();
            } else {
                name = joined;
            }
        }
        if (!isPunct(QStringLiteral(":")))
            return fail(kBindings.contains(name) || kHandlers.contains(name) ? m_pos : start);
        const bool handler = kHandlers.contains(name);
        if (!handler && !kBindings.contains(name))
            return fail(start);
        addMember(handler ? SlideDocumentMember::Handler : SlideDocumentMember::Binding, name, QStringView(), at(start).line);
        ++m_pos;
        // Tested before the other forms, so that a source can be neither an object nor a free
        // expression.
        if (name == QLatin1String("source"))
            return parseSource();
        if (handler && isPunct(QStringLiteral("{")))
            return parseBlock();
        // A name directly followed by a brace starts an object value, as in "gradient: Gradient {
        // ... }".
        if (!handler && cur().kind == Kind::Identifier && isPunct(QStringLiteral("{"), m_pos + 1))
            return parseObjectValue(depth + 1);
        return parseExpression();
    }

    // A single literal, which the engine stores as a constant instead of compiling it.
    bool isLiteral(int begin, int end) const
    {
        // The tokenizer splits a sign from its number, so "-5" arrives as two tokens and still
        // counts as one literal. A list does not, and is counted as a script value when
        // parseExpression reads it.
        if (end - begin == 2 && (isPunct(QStringLiteral("-"), begin) || isPunct(QStringLiteral("+"), begin)))
            ++begin;
        if (end - begin != 1)
            return false;
        const Token& t = at(begin);
        return t.kind == Kind::Number || t.kind == Kind::String
            || (t.kind == Kind::Identifier && kLiteralWords.contains(t.text));
    }

    bool parseSource()
    {
        const int start = m_pos;
        // parseExpression moves m_pos to the end of the value. Only then is the range known that
        // must match an admitted form as a whole.
        if (!parseExpression())
            return false;
        return isAdmittedSource(start, m_pos) || fail(start);
    }

    bool isAdmittedSource(int begin, int end) const
    {
        // The token's text still has its quotes, so mid(1) steps over the opening one. Text is
        // compared as written, without resolving escapes.
        if (end - begin == 1 && at(begin).kind == Kind::String && at(begin).text.mid(1).startsWith(QLatin1String("qrc:")))
            return true;
        for (const QVector<Token>& pattern : admittedSources()) {
            // The match is exact in number and order of tokens: one extra pair of parentheses
            // refuses the value, while blanks, line breaks and comments between tokens make no
            // difference.
            if (pattern.size() != end - begin)
                continue;
            bool same = true;
            for (int i = 0; same && i < pattern.size(); ++i) {
                const Token& want = pattern.at(i);
                const Token& have = at(begin + i);
                // BLOCK is a placeholder for any block id. The other tokens must agree in kind and
                // in text, down to the quotes of a string.
                if (want.kind == Kind::Identifier && want.text == QLatin1String("BLOCK"))
                    same = have.kind == Kind::Identifier && isBlockId(have.text);
                else
                    same = have.kind == want.kind && have.text == want.text;
            }
            if (same)
                return true;
        }
        return false;
    }

    // A value made of literals only: a number, string or word literal, or an array of them.
    bool parseLiteralValue()
    {
        const int start = m_pos;
        auto scalar = [this]() {
            if (isPunct(QStringLiteral("-")) || isPunct(QStringLiteral("+")))
                ++m_pos;
            const Token& t = cur();
            if (t.kind == Kind::Number || t.kind == Kind::String
                || (t.kind == Kind::Identifier && kLiteralWords.contains(t.text))) {
                ++m_pos;
                return true;
            }
            return fail();
        };
        if (isPunct(QStringLiteral("["))) {
            ++m_pos;
            // The empty list is handled apart, because the loop below requires an item first and
            // again after each comma. "[]" passes, "[1, ]" does not.
            if (isPunct(QStringLiteral("]"))) {
                ++m_pos;
            } else {
                for (int items = 1;; ++items) {
                    if (items > kMaxListItems)
                        return failLimit(QStringLiteral("more than %1 items in one list").arg(kMaxListItems));
                    if (!scalar())
                        return false;
                    if (isPunct(QStringLiteral("]"))) {
                        ++m_pos;
                        break;
                    }
                    if (!expectPunct(QStringLiteral(",")))
                        return false;
                }
            }
        } else if (!scalar()) {
            return false;
        }
        // Catches a value that goes on after its literal: in "3 + width" the "+" is no end of a
        // value, on the same line or the next, so the whole is refused.
        if (!endsValue(m_pos))
            return fail();
        setValue(start, m_pos);
        return true;
    }

    // Where a binding's value ends: a semicolon, the closing brace of the object, or a line
    // break before a token that cannot continue the expression.
    bool endsValue(int i) const
    {
        const Token& t = at(i);
        if (t.kind == Kind::End)
            return true;
        // Punctuation on a new line continues the expression, unless it is a semicolon or a
        // closing brace. Without this, "a" followed by a line "+ b" would be cut in two.
        if (t.kind == Kind::Punct)
            return isChar(t, ';') || isChar(t, '}');
        return t.newlineBefore;
    }

    bool parseExpression()
    {
        const int start = m_pos;
        int depth = 0;
        int end = m_pos;
        // Finds the end first and leaves m_pos at the start; the tokens found are checked
        // afterwards. Brackets are counted together, and line breaks inside them never end the
        // value.
        for (;; ++end) {
            const Token& t = at(end);
            if (t.kind == Kind::Invalid)
                return fail(end);
            if (t.kind == Kind::End)
                break;
            if (t.kind == Kind::Punct && (isChar(t, '(') || isChar(t, '['))) {
                ++depth;
            } else if (t.kind == Kind::Punct && (isChar(t, ')') || isChar(t, ']'))) {
                if (--depth < 0)
                    return fail(end);
            } else if (depth == 0 && end > start && endsValue(end)) {
                // A line break ends the value only after an operand. "width: parent.width"
                // followed by a line "height: 5" stops before "height", whereas after
                // "parent.width +" the next line still belongs to the value.
                const Token& prev = at(end - 1);
                const bool operandBefore = prev.kind != Kind::Punct || isChar(prev, ')')
                    || isChar(prev, ']');
                if (t.kind == Kind::Punct || operandBefore)
                    break;
            } else if (depth == 0 && t.kind == Kind::Punct
                       && (isChar(t, ';') || isChar(t, '}'))) {
                break;
            }
        }
        // An empty value, as in "width: ;", and brackets still open at the end of the document are
        // both refused here.
        if (end == start || depth != 0)
            return fail(end);
        // A refused token is reported before the count is looked at. Single literals are not
        // counted; anything longer is one script value, whatever its length.
        if (!checkTokens(start, end, false) || (!isLiteral(start, end) && !countScriptValue()))
            return false;
        setValue(start, end);
        m_pos = end;
        return true;
    }

    // A handler body: statements of the format (if, else, return and member calls).
    bool parseBlock()
    {
        const int start = m_pos;
        int depth = 0;
        int end = m_pos;
        // Braces inside strings do not disturb the count, since a string is a single token. A
        // whole block counts as one script value, however many statements it holds.
        for (;; ++end) {
            const Token& t = at(end);
            if (t.kind == Kind::End || t.kind == Kind::Invalid)
                return fail(end);
            if (t.kind != Kind::Punct)
                continue;
            if (isChar(t, '{')) {
                ++depth;
            } else if (isChar(t, '}') && --depth == 0) {
                ++end;
                break;
            }
        }
        if (!checkTokens(start, end, true) || !countScriptValue())
            return false;
        setValue(start, end);
        m_pos = end;
        return true;
    }

    // Looks at tokens and their neighbours, not at the full grammar, and does not move m_pos. The
    // index i jumps over groups that are checked as a unit, so their inner tokens never reach the
    // switch.
    bool checkTokens(int begin, int end, bool statements)
    {
        // One lookup each for the commonest tokens of an expression: names and one-character operators.
        static const QSet<QStringView> mentionable = kExpressionNames + kDeclaredProperties;
        static const QString singleOperators = QStringLiteral(".,?:<>+-*/%!()");
        for (int i = begin; i < end; ++i) {
            const Token& t = at(i);
            const Token* prev = i > begin ? &at(i - 1) : nullptr;
            const bool afterDot = prev && prev->kind == Kind::Punct && isChar(*prev, '.');
            const bool nextIsCall = i + 1 < end && isPunct(QStringLiteral("("), i + 1);
            switch (t.kind) {
            case Kind::Identifier:
                if (statements && kStatementKeywords.contains(t.text)) {
                    if (afterDot)
                        return fail(i);
                    break;
                }
                if (t.text == QLatin1String("appCore")) {
                    // Bare "appCore" is refused, so an expression cannot pass the controller
                    // itself on, and "x.appCore" is refused too. A path must follow within the
                    // value.
                    if (afterDot || !isPunct(QStringLiteral("."), i + 1) || i + 2 >= end)
                        return fail(i);
                    const Token& member = at(i + 2);
                    if (member.kind == Kind::Identifier && kAppCorePaths.contains(member.text)) {
                        i += 2;
                    } else if (member.kind == Kind::Identifier && member.text == QLatin1String("runtimeSlides")
                               && i + 5 < end && isPunct(QStringLiteral("["), i + 3) && isIndex(at(i + 4))
                               && isPunct(QStringLiteral("]"), i + 5)) {
                        // Example: in "appCore.runtimeSlides[0]" the name is at i, the member at i
                        // + 2 and the brackets at i + 3 and i + 5, so i is moved to the closing
                        // bracket and the loop goes on behind it.
                        i += 5;
                    } else {
                        return fail(i + 2);
                    }
                    if (i + 1 < end && isPunct(QStringLiteral("("), i + 1))
                        return fail(i + 1);
                    break;
                }
                if (!mentionable.contains(t.text)
                    && !isBlockId(t.text) && !isReferencePlaceholder(t.text))
                    return fail(i);
                // "player.play()" has a dot before the name and passes if the name is in kCalls. A
                // bare "play()" is refused, as is a call to any other member.
                if (nextIsCall && (!afterDot || !kCalls.contains(t.text)))
                    return fail(i);
                break;
            case Kind::Number:
            case Kind::String:
                if (nextIsCall)
                    return fail(i + 1);
                break;
            case Kind::Punct:
                if (isChar(t, '(')) {
                    // The check on names cannot see a call made on a result, as in "(x.play)()" or
                    // "x[0]()", so a parenthesis right after a closing one is refused here.
                    if (prev && prev->kind == Kind::Punct
                        && (isChar(*prev, ')') || isChar(*prev, ']')))
                        return fail(i);
                } else if (isChar(t, '[')) {
                    // A bracket after a name, ")" or "]" picks an element. After an operator,
                    // after a keyword such as "return", or at the start of the value it opens a
                    // list.
                    const bool subscript = prev
                        && ((prev->kind == Kind::Identifier && !kStatementKeywords.contains(prev->text))
                            || (prev->kind == Kind::Punct
                                && (isChar(*prev, ')') || isChar(*prev, ']'))));
                    if (subscript) {
                        // Only positional access with a literal index: no computed member names.
                        if (!(i + 2 < end && isIndex(at(i + 1)) && isPunct(QStringLiteral("]"), i + 2)))
                            return fail(i);
                        i += 2;
                    } else {
                        i = checkArrayLiteral(i, end);
                        if (i < 0)
                            return false;
                    }
                } else if (isChar(t, '{') || isChar(t, '}')
                           || isChar(t, ';')) {
                    // Braces and semicolons belong to handler blocks. In an expression, a brace
                    // caught between open brackets is refused here.
                    if (!statements)
                        return fail(i);
                } else if (!(t.text.size() == 1 ? singleOperators.contains(t.text.front()) : kOperators.contains(t.text))) {
                    return fail(i);
                }
                break;
            default:
                return fail(i);
            }
        }
        return true;
    }

    // Checks "[ literal, literal, ... ]" starting at begin; returns the index of its "]".
    int checkArrayLiteral(int begin, int end)
    {
        bool expectValue = true;
        int items = 0;
        // Expects values and commas in turn, so "[1,,2]" and nested lists are refused. The closing
        // bracket is tested first, which lets "[]" and a comma after the last item pass.
        for (int i = begin + 1; i < end; ++i) {
            const Token& t = at(i);
            if (t.kind == Kind::Punct && isChar(t, ']'))
                return i;
            if (expectValue) {
                // A sign leaves expectValue set, so the literal it belongs to must come next
                // before a comma is accepted.
                if (t.kind == Kind::Punct && (isChar(t, '-') || isChar(t, '+')))
                    continue;
                if (t.kind != Kind::Number && t.kind != Kind::String
                    && !(t.kind == Kind::Identifier && kLiteralWords.contains(t.text))) {
                    fail(i);
                    return -1;
                }
                if (++items > kMaxListItems) {
                    failLimit(QStringLiteral("more than %1 items in one list").arg(kMaxListItems));
                    // failLimit places the failure at m_pos, which is still the start of the whole
                    // value, so it is moved to the item that went over.
                    m_failAt = i;
                    return -1;
                }
                expectValue = false;
            } else {
                if (!(t.kind == Kind::Punct && isChar(t, ','))) {
                    fail(i);
                    return -1;
                }
                expectValue = true;
            }
        }
        fail(end);
        return -1;
    }

    // The tree, when the caller asked for it: a node per object, a member per declaration,
    // binding and handler, recorded as the parse meets them.
    int addNode(const Token& type, bool inBody)
    {
        if (!m_tree)
            return -1;
        SlideDocumentNode node;
        node.type = type.text;
        node.line = type.line;
        // m_node is still the enclosing object here, or -1 for the root. parseObject makes the new
        // node current only after this returns.
        node.parent = m_node;
        m_tree->nodes.append(node);
        const int index = m_tree->nodes.size() - 1;
        // An object given as a property's value has a parent but is not listed among its children;
        // it is reached through the member's object index.
        if (inBody && m_node >= 0)
            m_tree->nodes[m_node].children.append(index);
        // Nodes are referred to by index, not by pointer, because adding a node can move all of
        // them in memory.
        return index;
    }
    void addMember(SlideDocumentMember::Kind kind, QStringView name, QStringView type, int line)
    {
        if (!m_tree || m_node < 0)
            return;
        SlideDocumentMember member;
        member.kind = kind;
        member.name = name;
        member.type = type;
        member.line = line;
        m_tree->nodes[m_node].members.append(member);
    }
    // The value of the member added last: the tokens [begin, end), or the object whose node
    // is the next one to be added.
    void setValue(int begin, int end)
    {
        if (!m_tree || m_node < 0)
            return;
        // Relies on addMember having been called for this value. No other member can come between,
        // since the values recorded here contain no objects.
        SlideDocumentMember& member = m_tree->nodes[m_node].members.last();
        member.hasValue = true;
        member.valueBegin = at(begin).pos;
        // The range runs from the first token to the end of the last, with any blanks and comments
        // in between. For "width: 40" at the start of a text it is [7, 9).
        member.valueEnd = at(end - 1).pos + at(end - 1).text.size();
    }
    bool parseObjectValue(int depth)
    {
        if (m_tree && m_node >= 0) {
            SlideDocumentMember& member = m_tree->nodes[m_node].members.last();
            member.hasValue = true;
            // The index is noted before the node exists and holds because parseObject adds this
            // node before any nested one. The reference must not be used after that call, as
            // adding nodes may move the members' owner.
            member.object = m_tree->nodes.size();
        }
        return parseObject(depth, false);
    }

    const QVector<Token>& m_t;
    const QString& m_text;
    SlideDocumentTree* m_tree = nullptr;
    // Index of the object whose body is being parsed; -1 before the root is added, and throughout
    // when no tree was asked for.
    int m_node = -1;
    int m_pos = 0;
    int m_failAt = 0;
    QString m_failText;
    QString m_limit;
    int m_objects = 0;
    int m_soundPlayers = 0;
    int m_scriptValues = 0;
};

} // namespace

bool SlideDocumentValidator::check(const QString& document, QString* offendingToken, int* line,
                                   SlideDocumentTree* tree, QString* limit)
{
    // Refused before any token is made, so the cost of tokenizing is bounded. Every output pointer
    // may be null, and on success none of them is written.
    if (document.size() > kMaxDocumentLength) {
        if (offendingToken)
            *offendingToken = QString();
        if (line)
            *line = 1;
        if (limit)
            *limit = QStringLiteral("more than %1 characters").arg(kMaxDocumentLength);
        return false;
    }
    // Kept from one document to the next: a buffer this size, freed and taken again for
    // every document of a library, keeps the allocator returning memory to the system.
    // Only slide-sized documents use it, so that an odd large one leaves nothing behind.
    static thread_local QVector<Token> kept;
    QVector<Token> once;
    QVector<Token>& tokens = document.size() <= 64 * 1024 ? kept : once;
    if (!tokenize(document, tokens)) {
        if (offendingToken)
            *offendingToken = QString();
        // The last token is End, so the one before it is the first beyond the limit, and its line
        // is reported.
        if (line)
            *line = tokens.at(tokens.size() - 2).line;
        if (limit)
            *limit = QStringLiteral("more than %1 tokens").arg(kMaxTokens);
        return false;
    }
    // The tree is filled during the parse and is not cleared here, so the caller should hand in an
    // empty one. After a refusal it holds only what was read up to that point.
    Checker checker(tokens, document, tree);
    if (checker.run())
        return true;
    const Token& bad = checker.offending();
    if (offendingToken) {
        if (!checker.offendingText().isEmpty())
            *offendingToken = checker.offendingText();
        else
            *offendingToken = bad.kind == Kind::End ? QStringLiteral("end of document") : bad.text.toString();
    }
    if (line)
        *line = bad.line;
    if (limit)
        *limit = checker.limit();
    return false;
}

bool SlideDocumentValidator::isAcceptable(const QString& document, SlideDocumentTree* tree)
{
    QString token;
    QString limit;
    int line = 0;
    // The document is parsed straight into the caller's tree, which may be null when only the
    // answer matters. A refusal is also written to the log, which check itself does not do.
    if (check(document, &token, &line, tree, &limit))
        return true;
    reportRefusal(token, line, limit);
    return false;
}

QString SlideDocumentValidator::reportRefusal(const QString& token, int line, const QString& limit)
{
    const QString message =
        limit.isEmpty()
            ? QStringLiteral("Refused slide document: \"%1\" at line %2 is not part of the slide format.").arg(token).arg(line)
            : QStringLiteral("Refused slide document: it holds %1 (line %2), more than any slide needs.").arg(limit).arg(line);
    // noquote prints the message as it stands; otherwise QDebug would put quotes around it and
    // escape those inside. The same text is returned, so a caller can keep what was logged.
    qCDebug(logSlides).noquote() << message;
    return message;
}
