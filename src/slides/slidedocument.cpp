/*
 * Reads a slide document without a QML engine and answers what an engine would have made of it.
 * read() has the validator check the text and build the tree, then checkCreatable goes through
 * each node and member for things an engine's compiler would refuse. After that, property(),
 * objectName() and children() answer from the tree. Members keep only offsets into the stored
 * text, so LiteralParser works on the same range once during the check and again when a property
 * is asked for. Script passes the check but marks the document unreadable as soon as its value is
 * needed.
 */
#include "slides/slidedocument.h"

#include "slides/slidedocumentvalidator.h"

#include <QColor>
#include <QHash>
#include <QMetaProperty>
#include <QQuickItem>
#include <QSet>
#include <QUrl>
#include <QtGlobal>

#include <cmath>
#include <limits>

namespace {

// A value as a QML engine's compiler sees it: a literal, a list of literals, or script that
// only running it would tell (objects are nodes of the tree). Malformed is text the engine
// would not compile.
struct Literal
{
    // number holds a value for Number and for a known Enumeration, string for String, and items
    // for List. Script is the default kind, so a parser path that returns an untouched Literal
    // says that the text is no plain literal.
    enum Kind { Number, String, True, False, Null, Undefined, Enumeration, List, Script, Malformed, Oversized };
    Kind kind = Script;
    double number = 0;
    QString string;
    bool known = false; // an enumeration name of that type
    QVector<Literal> items;
};

// The enumeration values the format names, by type.
const QHash<QString, int> kImageEnums = {
    {QStringLiteral("Stretch"), 0}, {QStringLiteral("PreserveAspectFit"), 1}, {QStringLiteral("PreserveAspectCrop"), 2},
    {QStringLiteral("AlignLeft"), 1}, {QStringLiteral("AlignRight"), 2}, {QStringLiteral("AlignHCenter"), 4},
    {QStringLiteral("AlignTop"), 32}, {QStringLiteral("AlignBottom"), 64}, {QStringLiteral("AlignVCenter"), 128},
};
// The alignment names are in both tables because a lookup uses the table of the type before the
// dot. The wrap modes are only in this one, so Image.Wrap is a name of the other type and
// Text.Wrap is 4.
const QHash<QString, int> kTextEnums = {
    {QStringLiteral("AlignLeft"), 1}, {QStringLiteral("AlignRight"), 2}, {QStringLiteral("AlignHCenter"), 4},
    {QStringLiteral("AlignTop"), 32}, {QStringLiteral("AlignBottom"), 64}, {QStringLiteral("AlignVCenter"), 128},
    {QStringLiteral("NoWrap"), 0}, {QStringLiteral("WordWrap"), 1}, {QStringLiteral("WrapAnywhere"), 3},
    {QStringLiteral("Wrap"), 4},
};

bool isIdentifierChar(QChar c)
{
    // Decides both where a name ends and whether a number runs on into a letter.
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

bool isLineTerminator(QChar c)
{
    // Besides the two usual line breaks, JavaScript ends a line at U+2028 and U+2029, so a //
    // comment stops at those as well.
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c.unicode() == 0x2028 || c.unicode() == 0x2029;
}

// Returns -1 for anything that is not a hex digit. number() also uses it for bases 8 and 2 and
// checks the digit against the base itself.
int hexDigit(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// Reads a value's text the way the JavaScript lexer of QML does. A string longer than the
// reader takes is Oversized, found before it is copied.
class LiteralParser
{
public:
    // The parser covers the characters from begin up to but not including end, and keeps a
    // reference to the text, which must outlive it. Text after end belongs to other members and
    // must not affect the result.
    LiteralParser(const QString& text, int begin, int end)
        : m_s(text)
        , m_i(begin)
        , m_end(end)
    {
    }

    // The whole range has to be one literal; anything left over makes it Script. Empty text is
    // Script too, because scalar() finds nothing to read.
    Literal parse()
    {
        skipSpace();
        // Script mostly begins with a parenthesis or a name no literal begins with.
        if (m_i < m_end && !QStringView(u"0123456789\"'[-+.tfnuIT").contains(m_s.at(m_i)))
            return Literal();
        Literal value;
        if (at('[')) {
            ++m_i;
            value.kind = Literal::List;
            skipSpace();
            if (at(']')) {
                ++m_i;
            } else {
                for (;;) {
                    // List items are scalars only. A nested list, as in [[1]], and a trailing
                    // comma, as in [1,], both bring scalar() to a bracket it cannot read, and the
                    // entire value becomes Script.
                    const Literal item = scalar();
                    if (item.kind == Literal::Malformed || item.kind == Literal::Script || item.kind == Literal::Oversized)
                        return item;
                    value.items.append(item);
                    skipSpace();
                    if (at(']')) {
                        ++m_i;
                        break;
                    }
                    // Two items without a comma between them, or an item that goes on as an
                    // expression such as [a.b] or [1 + 2], make the list Script.
                    if (!at(','))
                        return Literal();
                    ++m_i;
                    skipSpace();
                }
            }
        } else {
            value = scalar();
            if (value.kind == Literal::Malformed || value.kind == Literal::Script || value.kind == Literal::Oversized)
                return value;
        }
        skipSpace();
        // Catches expressions that begin like a literal: in 1 + 2 the number 1 is read, the plus
        // sign is left over, and the result is Script and not 1.
        return m_i == m_end ? value : Literal();
    }

private:
    bool at(char c) const { return m_i < m_end && m_s.at(m_i) == QLatin1Char(c); }
    // Gives a null character past the end, which equals none of the characters it is compared
    // with, so callers need no bounds check.
    QChar next(int ahead = 1) const { return m_i + ahead < m_end ? m_s.at(m_i + ahead) : QChar(); }

    void skipSpace()
    {
        while (m_i < m_end) {
            const QChar c = m_s.at(m_i);
            if (c.isSpace() || isLineTerminator(c)) {
                ++m_i;
            } else if (c == QLatin1Char('/') && next() == QLatin1Char('/')) {
                while (m_i < m_end && !isLineTerminator(m_s.at(m_i)))
                    ++m_i;
            } else if (c == QLatin1Char('/') && next() == QLatin1Char('*')) {
                // The search runs over the whole document, so it may find a comment end that lies
                // beyond this value. That counts as unclosed, and the rest of the range is
                // skipped.
                const int close = m_s.indexOf(QLatin1String("*/"), m_i + 2);
                m_i = close < 0 || close + 2 > m_end ? m_end : close + 2;
            } else {
                // A slash that starts no comment is an operator; it is left in place and makes the
                // value Script.
                return;
            }
        }
    }

    Literal scalar()
    {
        Literal value;
        if (m_i >= m_end)
            return value;
        const QChar c = m_s.at(m_i);
        // A sign belongs to the literal only when a number follows, with or without space between:
        // - 5 is -5, while -x and --5 are Script.
        if (c == QLatin1Char('-') || c == QLatin1Char('+')) {
            ++m_i;
            skipSpace();
            if (m_i >= m_end || !(m_s.at(m_i).isDigit() || (at('.') && next().isDigit())))
                return value;
            value = number();
            if (c == QLatin1Char('-'))
                value.number = -value.number;
            return value;
        }
        // A leading point needs a digit after it, so .5 is a number and a lone point is not.
        if (c.isDigit() || (c == QLatin1Char('.') && next().isDigit()))
            return number();
        if (c == QLatin1Char('"') || c == QLatin1Char('\''))
            return string();
        // Compared by length first: most values are script, and this runs for every one.
        const QStringRef word = identifier();
        // A word that matches no case leaves the kind at Script, which covers every ordinary name.
        // How far the position has moved no longer matters then, because parse() returns at once.
        switch (word.size()) {
        case 4:
            if (word == QLatin1String("true"))
                value.kind = Literal::True;
            else if (word == QLatin1String("null"))
                value.kind = Literal::Null;
            else if (word == QLatin1String("Text"))
                return enumeration(kTextEnums);
            break;
        case 5:
            if (word == QLatin1String("false"))
                value.kind = Literal::False;
            else if (word == QLatin1String("Image"))
                return enumeration(kImageEnums);
            break;
        case 9:
            if (word == QLatin1String("undefined"))
                value.kind = Literal::Undefined;
            break;
        }
        return value;
    }

    QStringRef identifier()
    {
        const int start = m_i;
        while (m_i < m_end && isIdentifierChar(m_s.at(m_i)))
            ++m_i;
        return m_s.midRef(start, m_i - start);
    }

    // Image.X or Text.X: a number when the type has that name, undefined when it is a name of
    // the other type.
    Literal enumeration(const QHash<QString, int>& names)
    {
        Literal value;
        skipSpace();
        // The bare type name, without a point and a member, is script.
        if (!at('.'))
            return value;
        ++m_i;
        skipSpace();
        const QString name = identifier().toString();
        const auto found = names.constFind(name);
        if (found != names.constEnd()) {
            value.kind = Literal::Enumeration;
            value.known = true;
            value.number = found.value();
        } else if (kImageEnums.contains(name) || kTextEnums.contains(name)) {
            // known stays false here, so the value passes the check as an enumeration but
            // engineValue() gives the target's default. A name in neither table, such as
            // Image.Other, stays Script.
            value.kind = Literal::Enumeration;
        }
        return value;
    }

    Literal number()
    {
        Literal value;
        value.kind = Literal::Number;
        // The position is on a digit or a point when this is called, so next() is the character
        // that could make 0 a base prefix.
        const QChar prefix = next().toLower();
        if (m_s.at(m_i) == QLatin1Char('0') && (prefix == QLatin1Char('x') || prefix == QLatin1Char('o') || prefix == QLatin1Char('b'))) {
            const int base = prefix == QLatin1Char('x') ? 16 : prefix == QLatin1Char('o') ? 8 : 2;
            m_i += 2;
            const int start = m_i;
            // Stops at the first character that is no digit of the base. 0x1F gives 1 * 16 + 15 =
            // 31; in 0b12 the loop stops at the 2, and the check at the end then calls the number
            // malformed.
            for (; m_i < m_end; ++m_i) {
                const int digit = hexDigit(m_s.at(m_i));
                if (digit < 0 || digit >= base)
                    break;
                value.number = value.number * base + digit;
            }
            // A prefix without digits, as in 0x, is no number.
            if (m_i == start)
                value.kind = Literal::Malformed;
        } else {
            const int start = m_i;
            auto digits = [this] {
                const int from = m_i;
                while (m_i < m_end && m_s.at(m_i).unicode() >= '0' && m_s.at(m_i).unicode() <= '9')
                    ++m_i;
                return m_i - from;
            };
            int count = digits();
            bool plain = true;
            if (at('.')) {
                ++m_i;
                count += digits();
                plain = false;
            }
            // An exponent must have digits: 1e and 1e+ set count to 0 and come out as Malformed.
            // The count before it covers digits on both sides of the point, so .5e2 is accepted.
            if (count > 0 && (at('e') || at('E'))) {
                ++m_i;
                if (at('+') || at('-'))
                    ++m_i;
                if (digits() == 0)
                    count = 0;
                plain = false;
            }
            bool ok = count > 0;
            if (plain) {
                for (int k = start; k < m_i; ++k)
                    value.number = value.number * 10 + (m_s.at(k).unicode() - '0');
            } else if (ok) {
                value.number = m_s.midRef(start, m_i - start).toDouble(&ok);
            }
            if (!ok)
                value.kind = Literal::Malformed;
        }
        // A number runs into no letter or digit: "12px" is no number.
        if (m_i < m_end && isIdentifierChar(m_s.at(m_i)))
            value.kind = Literal::Malformed;
        return value;
    }

    // The kind starts as Malformed and changes only when the closing quote is reached or the limit
    // is passed, so every early return below is a refusal.
    Literal string()
    {
        Literal value;
        value.kind = Literal::Malformed;
        const QChar quote = m_s.at(m_i++);
        // Most strings hold no escape and are taken in one piece.
        int plainEnd = m_i;
        while (plainEnd < m_end && m_s.at(plainEnd) != quote && m_s.at(plainEnd) != QLatin1Char('\\')
               && m_s.at(plainEnd) != QLatin1Char('\n') && m_s.at(plainEnd) != QLatin1Char('\r'))
            ++plainEnd;
        // Measured before anything is copied, so an oversized string costs a scan but no memory.
        if (plainEnd - m_i > SlideDocument::kMaxStringLength) {
            value.kind = Literal::Oversized;
            return value;
        }
        if (plainEnd < m_end && m_s.at(plainEnd) == quote) {
            value.kind = Literal::String;
            value.string = m_s.mid(m_i, plainEnd - m_i);
            m_i = plainEnd + 1;
            return value;
        }
        // The plain run ended at a backslash, a line break or the end of the range. m_i still
        // points just after the opening quote, so the string is read again from its start, this
        // time with its escapes.
        QString out;
        while (m_i < m_end) {
            // Tested before the next character is looked at, so a string one character over the
            // limit is caught even if its closing quote comes next. The limit counts the decoded
            // characters, not the source text.
            if (out.size() > SlideDocument::kMaxStringLength) {
                value.kind = Literal::Oversized;
                return value;
            }
            const QChar c = m_s.at(m_i++);
            if (c == quote) {
                value.kind = Literal::String;
                value.string = out;
                return value;
            }
            // A raw line break inside quotes ends the literal unfinished; only an escaped one may
            // follow, which is handled below.
            if (c == QLatin1Char('\n') || c == QLatin1Char('\r'))
                return value;
            if (c != QLatin1Char('\\')) {
                out += c;
                continue;
            }
            if (m_i >= m_end)
                return value;
            const QChar e = m_s.at(m_i++);
            switch (e.unicode()) {
            case 'n': out += QLatin1Char('\n'); break;
            case 'r': out += QLatin1Char('\r'); break;
            case 't': out += QLatin1Char('\t'); break;
            case 'b': out += QLatin1Char('\b'); break;
            case 'f': out += QLatin1Char('\f'); break;
            case 'v': out += QLatin1Char('\v'); break;
            case '0':
                // \0 stands for the null character only when no digit follows. Sequences such as
                // \01 would be octal escapes and are refused.
                if (m_i < m_end && m_s.at(m_i).isDigit())
                    return value;
                out += QChar(0);
                break;
            case 'x': {
                // Both digits must lie inside the range, so the pair is tested before either is
                // read. \x41 gives 4 * 16 + 1 = 65, the letter A.
                const int high = m_i + 1 < m_end ? hexDigit(m_s.at(m_i)) : -1;
                const int low = high >= 0 ? hexDigit(m_s.at(m_i + 1)) : -1;
                if (low < 0)
                    return value;
                out += QChar(high * 16 + low);
                m_i += 2;
                break;
            }
            case 'u': {
                uint code = 0;
                if (at('{')) {
                    const int close = m_s.indexOf(QLatin1Char('}'), m_i);
                    if (close < 0 || close >= m_end || close == m_i + 1)
                        return value;
                    // The limit is tested after each digit, which keeps code from overflowing
                    // however many digits stand between the braces. Leading zeros are allowed.
                    for (int k = m_i + 1; k < close; ++k) {
                        const int digit = hexDigit(m_s.at(k));
                        if (digit < 0 || (code = code * 16 + uint(digit)) > 0x10FFFF)
                            return value;
                    }
                    m_i = close + 1;
                } else {
                    for (int k = 0; k < 4; ++k) {
                        const int digit = m_i < m_end ? hexDigit(m_s.at(m_i)) : -1;
                        if (digit < 0)
                            return value;
                        code = code * 16 + uint(digit);
                        ++m_i;
                    }
                }
                // A code point above U+FFFF becomes two UTF-16 units, so one escape can add two
                // characters to the string.
                out += QString::fromUcs4(&code, 1);
                break;
            }
            // A backslash before a line break continues the string on the next line and adds
            // nothing. A carriage return and line feed together count as one break.
            case '\r':
                if (at('\n'))
                    ++m_i;
                break;
            case '\n':
            case 0x2028:
            case 0x2029:
                break;
            default:
                // \1 to \9 are refused; any other character stands for itself, so \" gives a
                // quotation mark.
                if (e.isDigit())
                    return value;
                out += e;
            }
        }
        // The range ended before the closing quote.
        return value;
    }

    const QString& m_s;
    int m_i;
    int m_end;
};

// The type of what a declaration or binding sets.
enum class Target { Int, Real, Bool, String, Url, Color, Var, Enumeration, Item, Any };

// The checker admits only the format's type names; these run for every declaration and
// binding, so they tell them apart by length before comparing.
bool isItemType(QStringView type)
{
    // These are the types that can hold child objects and have a visible property. Audio has five
    // letters like Image, so length alone does not decide.
    switch (type.size()) {
    case 4:
        return type == QLatin1String("Item") || type == QLatin1String("Text");
    case 5:
        return type == QLatin1String("Image");
    case 9:
        return type == QLatin1String("Rectangle");
    default:
        return false;
    }
}

Target declaredTarget(QStringView type)
{
    // Several branches end in a type by elimination: four letters that are not real mean Bool, and
    // six that are not double mean String. A type name newly admitted by the checker needs a case
    // here, or its length will put it in the wrong group.
    switch (type.size()) {
    case 3:
        return type == QLatin1String("int") ? Target::Int : type == QLatin1String("url") ? Target::Url : Target::Var;
    case 4:
        return type == QLatin1String("real") ? Target::Real : Target::Bool;
    case 5:
        return Target::Color;
    case 6:
        return type == QLatin1String("double") ? Target::Real : Target::String;
    default:
        return Target::Var;
    }
}

// The properties of the Qt Quick types that the format binds, by type; false when the type
// has no such property.
bool builtinTarget(QStringView type, QStringView name, Target* target)
{
    using Table = QHash<QStringView, Target>;
    // Built once, on the first call. The keys are views of string literals, which live as long as
    // the program, so no text is copied for them. Dotted names such as font.bold are keys of their
    // own.
    static const QHash<QStringView, Table> types = [] {
        const Table item = {
            {u"objectName", Target::String}, {u"anchors.fill", Target::Item}, {u"visible", Target::Bool},
            {u"x", Target::Real}, {u"y", Target::Real}, {u"z", Target::Real},
            {u"width", Target::Real}, {u"height", Target::Real},
        };
        Table rectangle = item;
        rectangle.insert(u"color", Target::Color);
        rectangle.insert(u"gradient", Target::Any);
        Table image = item;
        image.insert(u"mipmap", Target::Bool);
        image.insert(u"source", Target::Url);
        Table text = item;
        text.insert(u"color", Target::Color);
        text.insert(u"text", Target::String);
        text.insert(u"wrapMode", Target::Enumeration);
        text.insert(u"font.family", Target::String);
        text.insert(u"font.bold", Target::Bool);
        text.insert(u"font.pixelSize", Target::Int);
        for (QStringView name : {u"fillMode", u"verticalAlignment", u"horizontalAlignment"})
            image.insert(name, Target::Enumeration);
        for (QStringView name : {u"verticalAlignment", u"horizontalAlignment"})
            text.insert(name, Target::Enumeration);
        // Audio, Gradient and GradientStop do not start from the item table, so binding x, width
        // or visible on them is refused.
        return QHash<QStringView, Table>{
            {u"Item", item},
            {u"Rectangle", rectangle},
            {u"Image", image},
            {u"Text", text},
            {u"Audio", {{u"objectName", Target::String}, {u"source", Target::Url}}},
            {u"Gradient", {{u"objectName", Target::String}}},
            {u"GradientStop", {{u"objectName", Target::String}, {u"color", Target::Color}, {u"position", Target::Real}}},
        };
    }();
    const auto table = types.constFind(type);
    if (table == types.constEnd())
        return false;
    const auto found = table->constFind(name);
    // The target is written only on success; on false the caller's value is untouched.
    if (found == table->constEnd())
        return false;
    *target = found.value();
    return true;
}

// Properties of Qt Quick items that a document may not declare again.
bool isFinalItemProperty(QStringView name)
{
    // The list is taken once from the metaobject of the Qt in use, so it follows that Qt's own set
    // of final properties.
    static const QStringList names = [] {
        QStringList list;
        const QMetaObject& item = QQuickItem::staticMetaObject;
        for (int i = 0; i < item.propertyCount(); ++i) {
            if (item.property(i).isFinal())
                list.append(QLatin1String(item.property(i).name()));
        }
        return list;
    }();
    return names.contains(name);
}

// Whether a QML engine's compiler takes the literal for the target, as it checks literal
// assignments before anything runs.
bool assignable(Target target, const Literal& value)
{
    switch (value.kind) {
    case Literal::Number:
        // An integer property takes whole numbers within the range of int: 3 and 3.0 pass, 2.5 and
        // 3000000000 do not.
        if (target == Target::Int)
            return value.number == std::floor(value.number) && value.number >= std::numeric_limits<int>::min()
                && value.number <= std::numeric_limits<int>::max();
        return target == Target::Real || target == Target::Var || target == Target::Any;
    case Literal::String:
        // A colour written as a string must be one that QColor understands, so an invalid name is
        // refused here and not silently read as no colour.
        if (target == Target::Color)
            return QColor::isValidColor(value.string);
        return target == Target::String || target == Target::Url || target == Target::Var || target == Target::Any;
    case Literal::True:
    case Literal::False:
        return target == Target::Bool || target == Target::Var || target == Target::Any;
    case Literal::Null:
        return target != Target::Enumeration;
    // Undefined, enumerations, lists and script are let through. Malformed and Oversized would be
    // as well, so checkMember rules those out first.
    default:
        return true;
    }
}

QVariant numberVariant(double number)
{
    if (number == std::floor(number) && number >= std::numeric_limits<int>::min()
        && number <= std::numeric_limits<int>::max())
        return int(number);
    return number;
}

// The value of a property that nothing sets, also used when a literal cannot be converted to the
// target. Targets without a type of their own give an invalid QVariant.
QVariant defaultValue(Target target)
{
    switch (target) {
    case Target::Int:
    case Target::Enumeration:
        return 0;
    case Target::Real:
        return 0.0;
    case Target::Bool:
        return false;
    case Target::String:
        return QString();
    case Target::Url:
        return QUrl();
    case Target::Color:
        return QColor();
    default:
        return QVariant();
    }
}

// What the created object holds once the engine has set the value (Script excluded).
QVariant engineValue(Target target, const Literal& value)
{
    switch (value.kind) {
    case Literal::Number:
        // The cast loses nothing for an Int target, because assignable() has already refused
        // fractions and values outside the range.
        if (target == Target::Int || target == Target::Enumeration)
            return int(value.number);
        if (target == Target::Real)
            return value.number;
        return numberVariant(value.number);
    case Literal::String:
        if (target == Target::Url)
            return QUrl(value.string);
        if (target == Target::Color)
            return QColor(value.string);
        return value.string;
    case Literal::True:
    case Literal::False:
        return value.kind == Literal::True;
    case Literal::Null:
        // Null does not empty a string property: it becomes the four-letter text null. Untyped
        // targets keep a real null, and the others fall back to their defaults.
        if (target == Target::String)
            return QStringLiteral("null");
        if (target == Target::Var || target == Target::Any)
            return QVariant::fromValue(nullptr);
        return defaultValue(target);
    case Literal::Enumeration:
        // The type has no such name, so script would see undefined there: Image.WordWrap given to
        // a fillMode yields 0.
        if (!value.known)
            return defaultValue(target);
        // A known name is converted like the number it stands for. Text.AlignRight is 2, so it
        // gives 2.0 for Real, true for Bool and the text 2 for String.
        switch (target) {
        case Target::Real:
            return value.number;
        case Target::Bool:
            return value.number != 0;
        case Target::String:
            return QString::number(int(value.number));
        case Target::Url:
        case Target::Color:
            return defaultValue(target);
        default:
            return int(value.number);
        }
    case Literal::List:
        // Even an empty list is true in JavaScript.
        if (target == Target::Bool)
            return true;
        if (target == Target::Var || target == Target::Any) {
            QVariantList list;
            // List items have no declared type, so each is converted as an untyped value: [1, 0.5]
            // gives an int and a double.
            for (const Literal& item : value.items)
                list.append(engineValue(Target::Var, item));
            return list;
        }
        return defaultValue(target);
    default:
        return defaultValue(target);
    }
}

} // namespace

// Returns false with m_refusal set when the document is refused. All earlier state is reset first,
// so one object can read several documents in turn.
bool SlideDocument::read(const QString& text)
{
    // Stored before the check because the offsets in the tree point into this copy; m_text must
    // not change while the tree is in use.
    m_text = text;
    m_tree = SlideDocumentTree();
    m_unreadable = false;
    m_refusal.clear();
    QString token;
    QString limit;
    int line = 0;
    if (!SlideDocumentValidator::check(m_text, &token, &line, &m_tree, &limit)) {
        m_refusal = SlideDocumentValidator::reportRefusal(token, line, limit);
        return false;
    }
    return checkCreatable();
}

// Always returns false, so that a check can report and fail in one statement.
bool SlideDocument::refuse(const QString& token, int line, const QString& limit)
{
    m_refusal = SlideDocumentValidator::reportRefusal(token, line, limit);
    return false;
}

QString SlideDocument::valueText(const SlideDocumentMember& member) const
{
    return m_text.mid(member.valueBegin, member.valueEnd - member.valueBegin);
}

int SlideDocument::memberIndex(const SlideDocumentNode& node, SlideDocumentMember::Kind kind, QStringView name) const
{
    // Returns the first match, or -1. Lengths are compared before the characters because this runs
    // for every declaration and binding.
    for (int i = 0; i < node.members.size(); ++i) {
        const SlideDocumentMember& m = node.members.at(i);
        if (m.kind == kind && m.name.size() == name.size() && m.name == name)
            return i;
    }
    return -1;
}

// What a QML engine refuses while compiling a document the checker lets through: modules it
// does not have, ids used twice, properties a type lacks or declares as final, values set
// twice, literals of the wrong type and objects where their parent takes none.
bool SlideDocument::checkCreatable()
{
    bool quick = false;
    bool multimedia = false;
    // The part after the first point is compared as a number: 2.9 gives 9, which passes when this
    // Qt's minor version is 9 or higher.
    for (const SlideDocumentImport& import : qAsConst(m_tree.imports)) {
        // The three modules the format imports are at this Qt's minor version at most.
        if (import.version.section(QLatin1Char('.'), 1).toInt() > QT_VERSION_MINOR)
            return refuse(import.version, import.line);
        quick = quick || import.module == QLatin1String("QtQuick");
        multimedia = multimedia || import.module == QLatin1String("QtMultimedia");
    }
    // One set serves all nodes, because an id must be unique in the whole document and not just
    // among siblings.
    QSet<QStringView> ids;
    for (const SlideDocumentNode& node : qAsConst(m_tree.nodes)) {
        // Every type comes from a module the document imports: Audio from QtMultimedia, the
        // others from QtQuick.
        if (!(node.type == QLatin1String("Audio") ? multimedia : quick))
            return refuse(node.type.toString(), node.line);
        if (!node.id.isEmpty()) {
            if (ids.contains(node.id))
                return refuse(node.id.toString(), node.line);
            ids.insert(node.id);
        }
        // These are objects written without a property name. Item types take any of them and a
        // Gradient takes only its stops; every other pairing is refused.
        for (int child : node.children) {
            const QStringView type = m_tree.nodes.at(child).type;
            const bool taken = isItemType(node.type)
                || (node.type == QLatin1String("Gradient") && type == QLatin1String("GradientStop"));
            if (!taken)
                return refuse(type.toString(), m_tree.nodes.at(child).line);
        }
        // The tree is a flat list of nodes, so nested objects get their turn in the outer loop and
        // no recursion is needed.
        for (int i = 0; i < node.members.size(); ++i) {
            if (!checkMember(node, i))
                return false;
        }
    }
    return true;
}

bool SlideDocument::checkMember(const SlideDocumentNode& node, int index)
{
    // Compared only with the members before it: checkCreatable calls this for each index in order,
    // so every pair is seen once and the later one is reported.
    const SlideDocumentMember& member = node.members.at(index);
    // Set twice: two declarations of a name, or two values of one kind (literal or script
    // against object), a declaration's value counting as one.
    for (int i = 0; i < index; ++i) {
        const SlideDocumentMember& other = node.members.at(i);
        if (other.name.size() != member.name.size() || other.name != member.name)
            continue;
        const bool bothDeclared = other.kind == SlideDocumentMember::Declaration && member.kind == SlideDocumentMember::Declaration;
        // property int a: 1 followed by a: 2 is refused, because both have a value. property int a
        // followed by a: 2 passes, since the declaration sets nothing.
        const bool bothSet = other.hasValue && member.hasValue && (other.object < 0) == (member.object < 0);
        if (bothDeclared || bothSet)
            return refuse(member.name.toString(), member.line);
    }

    Target target = Target::Var;
    if (member.kind == SlideDocumentMember::Handler) {
        // onXChanged needs a property x.
        QString property = member.name.mid(2, member.name.size() - 9).toString();
        property[0] = property.at(0).toLower();
        // visible is the only built-in property whose handler is accepted; a handler for any other
        // name needs a declaration in the same object.
        const bool exists = memberIndex(node, SlideDocumentMember::Declaration, property) >= 0
            || (property == QLatin1String("visible") && isItemType(node.type));
        return exists || refuse(member.name.toString(), member.line);
    }
    if (member.kind == SlideDocumentMember::Declaration) {
        // Property names may not begin with a capital. The test for final properties concerns item
        // types alone, since the list comes from QQuickItem.
        if (member.name.at(0).isUpper() || (isItemType(node.type) && isFinalItemProperty(member.name)))
            return refuse(member.name.toString(), member.line);
        target = declaredTarget(member.type);
    } else if (member.name == QLatin1String("id")) {
        return refuse(member.name.toString(), member.line);
    } else {
        // For a dotted name the part before the point is looked up: a document that declares its
        // own font cannot also bind font.bold. Without such a declaration the full name has to be
        // in the built-in table.
        const int dot = member.name.indexOf(QLatin1Char('.'));
        const int declared = memberIndex(node, SlideDocumentMember::Declaration, dot < 0 ? member.name : member.name.left(dot));
        if (declared >= 0 && dot >= 0)
            return refuse(member.name.toString(), member.line);
        // A declaration in the document comes before a built-in property of the same name, here as
        // in property(). The two must agree, or a value would be checked as one type and read as
        // another.
        if (declared >= 0)
            target = declaredTarget(node.members.at(declared).type);
        else if (!builtinTarget(node.type, member.name, &target))
            return refuse(member.name.toString(), member.line);
    }
    if (!member.hasValue)
        return true;
    // An object can go to an untyped property, or to an Item property if it is itself an item
    // type.
    if (member.object >= 0) {
        const QStringView type = m_tree.nodes.at(member.object).type;
        const bool taken = target == Target::Var || target == Target::Any || (target == Target::Item && isItemType(type));
        return taken || refuse(type.toString(), m_tree.nodes.at(member.object).line);
    }
    const Literal value = LiteralParser(m_text, member.valueBegin, member.valueEnd).parse();
    // Reported by its limit and not by its text, so the oversized string does not end up in the
    // refusal.
    if (value.kind == Literal::Oversized)
        return refuse(QString(), member.line, QStringLiteral("a string of more than %1 characters").arg(kMaxStringLength));
    // Script passes at this point, because documents bind expressions such as container.visible.
    // It counts against a document only when property() is asked for it.
    if (value.kind == Literal::Malformed || !assignable(target, value))
        return refuse(valueText(member), member.line);
    return true;
}

QVector<int> SlideDocument::children(int index) const
{
    const SlideDocumentNode& n = node(index);
    QVector<int> result;
    // Objects given to properties come first, from the last member to the first, and the unnamed
    // children follow in document order: members a: A{} and b: B{} with a child C{} give B, A, C.
    for (int i = n.members.size() - 1; i >= 0; --i) {
        const SlideDocumentMember& member = n.members.at(i);
        // An object given to a grouped property (anchors.fill) belongs to the group.
        if (member.object >= 0 && !member.name.contains(QLatin1Char('.')))
            result.append(member.object);
    }
    result += n.children;
    return result;
}

QString SlideDocument::objectName(int index)
{
    // A declared objectName is a property of its own; the object's name stays empty.
    if (memberIndex(node(index), SlideDocumentMember::Declaration, QStringLiteral("objectName")) >= 0)
        return QString();
    // Script here marks the document unreadable through property() and gives an empty name.
    return property(index, QStringLiteral("objectName")).toString();
}

// Finds the member that supplies the value: the declaration if it has one, otherwise a separate
// binding. Returns -1 when neither exists, so the property keeps its default.
int SlideDocument::valueMember(const SlideDocumentNode& n, const QString& name) const
{
    const int declared = memberIndex(n, SlideDocumentMember::Declaration, name);
    if (declared >= 0 && n.members.at(declared).hasValue)
        return declared;
    return memberIndex(n, SlideDocumentMember::Binding, name);
}

// Lets a caller reject a value that was readable but does not suit it. It reports the value's text
// and line if one is set, or else the property name and the line of the object.
void SlideDocument::refuseProperty(int index, const QString& name)
{
    const SlideDocumentNode& n = node(index);
    const int set = valueMember(n, name);
    // Only the first problem is kept in m_refusal. The flag stays set until the next read(), so a
    // caller can fetch many properties and test once at the end.
    if (!m_unreadable)
        refuse(set >= 0 ? valueText(n.members.at(set)) : name, set >= 0 ? n.members.at(set).line : n.line);
    m_unreadable = true;
}

// Three cases give an invalid QVariant: a property the type lacks, one set to an object, and one
// set to script. Only script marks the document unreadable. An untyped property that nothing sets
// gives an invalid QVariant too.
QVariant SlideDocument::property(int index, const QString& name)
{
    const SlideDocumentNode& n = node(index);
    Target target = Target::Var;
    const int declared = memberIndex(n, SlideDocumentMember::Declaration, name);
    if (declared >= 0)
        target = declaredTarget(n.members.at(declared).type);
    else if (!builtinTarget(n.type, name, &target))
        return QVariant();
    const int set = valueMember(n, name);
    // A property that exists but is not set gives the default of its type: 0 for an int, false for
    // a bool, an empty string for a string.
    if (set < 0)
        return defaultValue(target);
    const SlideDocumentMember& m = n.members.at(set);
    if (m.object >= 0)
        return QVariant();
    const Literal value = LiteralParser(m_text, m.valueBegin, m.valueEnd).parse();
    // The value would depend on running the expression. Generated documents contain such lines,
    // for example visible: element.visible, so a reader must ask only for properties it expects to
    // be literals.
    if (value.kind == Literal::Script) {
        if (!m_unreadable)
            refuse(valueText(m), m.line);
        m_unreadable = true;
        return QVariant();
    }
    return engineValue(target, value);
}
