/*
 * Gathers a list of named QML documents for comparing slide readers. readerCorpus first takes the
 * stored documents in several textual forms, then edits all_kinds.qml to vary its syntax and
 * values, and last adds slides that randomSlide fills and SlideCreator writes out. Nothing is
 * judged here, so a document that a reader refuses belongs in the list too. The edits search for
 * the exact text of the stored document, tabs included, and the random part depends on the order
 * of draws from one generator.
 */
#pragma once

// The documents the reader is tried on: the expected documents of data/ and their variants
// (line ends, blanks, the bound and run forms), documents stretching what the format admits,
// and slides of random content as the generator writes them.

#include "slidefixtures.h"
#include "slides/slidecreator.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopedPointer>
#include <QVector>

namespace slidefixtures {

// The line goes below the one where the anchor first occurs, so the anchor may be only part of a
// line. It has to be present: without a match the search for the line end starts at the last
// character, and the line lands at one end of the text.
inline QString withLine(const QString& document, const QString& anchor, const QString& line)
{
    const int at = document.indexOf(QLatin1Char('\n'), document.indexOf(anchor)) + 1;
    return document.left(at) + line + QLatin1Char('\n') + document.mid(at);
}

// Random text with what escaping must survive: quotes, backslashes, line ends of every kind,
// tabs, commas, letters beyond Latin-1 and beyond the basic plane.
inline QString randomText(QRandomGenerator& random, int maxLength)
{
    static const QStringList pieces = {
        QStringLiteral("a"), QStringLiteral("Zz"), QStringLiteral(" "), QStringLiteral("\""), QStringLiteral("'"),
        QStringLiteral("\\"), QStringLiteral("\\n"), QStringLiteral("\n"), QStringLiteral("\r\n"), QStringLiteral("\r"),
        QStringLiteral("\t"), QStringLiteral(","), QStringLiteral("{}"), QStringLiteral("//"), QStringLiteral("/*"),
        QStringLiteral("é"), QStringLiteral("日本"), QStringLiteral("😀"), QString(QChar(0x2028)), QString(QChar(0x2029)),
        QStringLiteral("template_element_index_7"), QStringLiteral("id: x"), QStringLiteral("0x1F"), QStringLiteral("-3"),
    };
    QString text;
    // The bound is exclusive, so 0 to maxLength pieces are drawn, and maxLength counts pieces, not
    // characters.
    const int count = int(random.bounded(maxLength + 1));
    for (int i = 0; i < count; ++i)
        text += pieces.at(int(random.bounded(pieces.size())));
    return text;
}

// A random file name with what escaping must survive, inside its folder: quotes, commas,
// braces, letters beyond Latin-1 and beyond the basic plane.
inline QString randomFileName(QRandomGenerator& random)
{
    static const QStringList pieces = {
        QStringLiteral("a"), QStringLiteral("Zz"), QStringLiteral(" "), QStringLiteral("\""), QStringLiteral("'"),
        QStringLiteral(","), QStringLiteral("{}"), QStringLiteral("é"), QStringLiteral("日本"), QStringLiteral("😀"),
        QStringLiteral("-3"),
    };
    QString name;
    // Counting from a draw of 0 to 3 down to 0 gives one to four pieces, so the suffix never
    // stands alone.
    for (int i = int(random.bounded(4)); i >= 0; --i)
        name += pieces.at(int(random.bounded(pieces.size())));
    return name + QStringLiteral(".png");
}

// A slide of random content, each container holding elements of one kind. Identifiers are
// random but distinct within their kind, as the model's are.
inline Slide* randomSlide(QRandomGenerator& random)
{
    // One counter each for containers, for images together with audio, and for texts. A step adds
    // 1 to 40, so a counter never repeats a value: after 12 the next identifier lies between 13
    // and 52.
    int nextId[3] = {int(random.bounded(50)), int(random.bounded(50)), int(random.bounded(50))};
    auto id = [&](int kind) { return nextId[kind] += 1 + int(random.bounded(40)); };
    auto pick = [&](const QStringList& list) { return list.at(int(random.bounded(list.size()))); };
    auto number = [&](int low, int high) { return low + int(random.bounded(high - low + 1)); };
    const QStringList colors = {QStringLiteral("#ff0000"), QStringLiteral("red"), QStringLiteral("#80112233"), QString()};
    QStringList tags;
    // The count runs down, so "All" ends any list that is not empty: a draw of 3 gives two random
    // tags and then "All".
    for (int i = number(0, 6); i > 0; --i)
        tags.append(i == 1 ? QStringLiteral("All") : randomText(random, 4));
    Slide* s = baseSlide(number(-1, 3), pick(colors), pick(colors), pick(colors),
                         random.bounded(2) ? QStringLiteral("qrc:/images/bg.png") : randomFileName(random),
                         random.bounded(2), number(0, 3), random.bounded(2), number(0, 9), tags);
    s->setBackgroundImageMd5(randomText(random, 2));
    s->setBackgroundImageOriginalFileName(randomText(random, 3));
    // The fixed slides use 1, 2 and 4 for the horizontal and 32, 64 and 128 for the vertical
    // alignment. Both draw from the whole list here, so values of the other direction and 7 occur
    // as well.
    const int alignments[] = {1, 2, 4, 32, 64, 128, 7};
    for (int c = number(0, 4); c > 0; --c) {
        ContainerElement* box = container(s, id(0), number(-500, 2000), number(-500, 1200), number(-5, 20),
                                          number(0, 1920), number(0, 1080), number(0, 4000), number(0, 8000),
                                          random.bounded(2));
        const int kind = number(0, 2);
        for (int e = number(0, 3); e > 0; --e) {
            GenericElement* element = nullptr;
            const QString original = randomText(random, 3);
            if (kind == 0)
                element = image(box, id(1), kMd5A, QStringLiteral(".png"), original, number(0, 3));
            else if (kind == 1)
                element = audio(box, id(1), kMd5C, original);
            else
                element = text(box, id(2), original, randomText(random, 12), alignments[number(0, 6)],
                               alignments[number(0, 6)], pick(colors), number(1, 30), number(0, 5), randomText(random, 2),
                               random.bounded(2));
            element->setDuration(number(0, 5000));
        }
        // container() left fixed times off, so the elements were added and given their durations
        // without the container sharing out its window over them.
        box->setFixedTimes(random.bounded(2));
    }
    return s;
}

struct CorpusDocument
{
    QString name;
    QString document;
    bool fromTempArchive = false;
};

// creator writes the random slides and reads the bound forms.
inline QVector<CorpusDocument> readerCorpus(SlideCreator* creator)
{
    QVector<CorpusDocument> corpus;
    const QStringList goldens = {QStringLiteral("all_kinds.qml"), QStringLiteral("empty_container.qml"),
                                 QStringLiteral("no_containers.qml")};
    for (const QString& name : goldens) {
        const QString text = readData(name);
        // The bound form is the qmlCode of the slide read back. If the document is refused there
        // is no slide, and the bound and run entries below hold an empty document.
        QScopedPointer<Slide> bound(creator->slideFromDocument(text, false));
        const QString code = bound ? bound->qmlCode() : QString();
        // What run copies held while views created their stored text.
        const QString run = QString(code).replace(QStringLiteral("templateModel"), QStringLiteral("appCore.runtimeSlides[3]"));
        corpus.append({name, text, false});
        corpus.append({name + " temp archive", text, true});
        corpus.append({name + " bound", code, false});
        corpus.append({name + " run", run, false});
        corpus.append({name + " crlf", QString(text).replace(QStringLiteral("\n"), QStringLiteral("\r\n")), false});
        corpus.append({name + " spaces", QString(text).replace(QStringLiteral("\t"), QStringLiteral("  ")), false});
        // Audio is a type of QtMultimedia, so only a document without such an object can do
        // without the import.
        if (!text.contains(QStringLiteral("Audio{")))
            corpus.append({name + " no multimedia import", QString(text).remove(QStringLiteral("import QtMultimedia 5.12\n")), false});
    }

    // The edits below work on copies, since replace() and remove() change the string itself. A
    // search text that is not found leaves the copy equal to all_kinds.qml without any error, so
    // these texts must follow changes to that file.
    const QString base = readData(QStringLiteral("all_kinds.qml"));
    const QString root = QStringLiteral("id: slideMainContainer");
    const QString image = QStringLiteral("id: template_imageElement_12");
    const QString box = QStringLiteral("id: template_containerElement_101");
    const QString tags = QStringLiteral("\t\t\"All\",\n\t\t\"faces\"\n");
    auto add = [&](const char* name, const QString& document) { corpus.append({QLatin1String(name), document, false}); };
    add("no tags", QString(base).replace(tags, QString()));
    QString many;
    for (int i = 0; i < 60; ++i)
        many += QStringLiteral("\t\t\"tag %1\",\n").arg(i);
    add("many tags", QString(base).replace(tags, many + QStringLiteral("\t\t\"last\"\n")));
    // The last tag reads as the emoji, a quote, a space and a backslash. Its closing quote follows
    // an escaped backslash, so looking back one character is not enough to find the end.
    add("unicode tags", QString(base).replace(tags, QStringLiteral("\t\t\"Gesichter\\u00e9\",\n\t\t\"日本語\",\n\t\t\"😀 \\\" \\\\\"\n")));
    add("literal tags of every kind", QString(base).replace(tags, QStringLiteral("\t\t1, 1.5, -2, 1e21, 0x10, true, null, 'x'\n")));
    add("tags as a var", QString(base).replace(QStringLiteral("property variant tags"), QStringLiteral("property var tags")));
    add("tags as a string", QString(base).replace(QStringLiteral("property variant tags: [\n") + tags + QStringLiteral("\t]"),
                                                  QStringLiteral("property string tags: \"a\"")));
    // Reads as A, B, the emoji, tab, backspace, form feed, vertical tab, NUL, e, an apostrophe and
    // x. The undefined escape before e yields just the letter, and the backslash at the line end
    // adds nothing.
    add("escapes", withLine(base, root, QStringLiteral("\tproperty string originalFileName: \"\\x41\\u0042\\u{1F600}\\t\\b\\f\\v\\0\\e\\'\\\nx\"")));
    add("single quotes", QString(base).replace(QStringLiteral("\"#202020\""), QStringLiteral("'#20\"20'")));
    // Counting braces without skipping comments and strings would go wrong here, and trCount must
    // not become 9.
    add("comments", withLine(withLine(base, root, QStringLiteral("\t// property int trCount: 9")), image,
                             QStringLiteral("\t\t\t/* { } */ property string note: \"}\" // {")));
    add("newest module versions", QString(base).replace(QStringLiteral("QtQuick 2.9"), QStringLiteral("QtQuick 2.%1").arg(QT_VERSION_MINOR))
                                      .replace(QStringLiteral("Controls 2.2"), QStringLiteral("Controls 2.%1").arg(QT_VERSION_MINOR))
                                      .replace(QStringLiteral("QtMultimedia 5.12"), QStringLiteral("QtMultimedia 5.%1").arg(QT_VERSION_MINOR)));
    add("grouped names written apart", QString(base).replace(QStringLiteral("font.bold:"), QStringLiteral("font . bold:"))
                                           .replace(QStringLiteral("anchors.fill: parent"), QStringLiteral("anchors /* x */ .fill: parent")));
    add("extra root duration", withLine(base, root, QStringLiteral("\tproperty int duration: 9000")));
    add("numbers in other notations", QString(base).replace(QStringLiteral("property int trCount: 4"), QStringLiteral("property int trCount: 0x10"))
                                          .replace(QStringLiteral("property int zz: 10"), QStringLiteral("property int zz: 1e3"))
                                          .replace(QStringLiteral("property int xx: -15"), QStringLiteral("property int xx: - 15")));
    // decimalOf reads these as text in base 10: 1.5 and 0x10 do not parse and give 0, while the
    // string 64 gives 64.
    add("coordinates of other types", QString(base).replace(QStringLiteral("property int xx: -15"), QStringLiteral("property real xx: 1.5"))
                                          .replace(QStringLiteral("property int yy: -20"), QStringLiteral("property string yy: \"0x10\""))
                                          .replace(QStringLiteral("property int wwidth: 640"), QStringLiteral("property variant wwidth: \"64\"")));
    add("values of other types", QString(base).replace(QStringLiteral("property variant durationTime: 1500"), QStringLiteral("property variant durationTime: 1500.6"))
                                     .replace(QStringLiteral("property bool stimulus: true"), QStringLiteral("property variant stimulus: 0"))
                                     .replace(QStringLiteral("property string slideBakcGroundColor: \"#202020\""), QStringLiteral("property color slideBakcGroundColor: \"#80202020\""))
                                     .replace(QStringLiteral("property int backgroundType: 1"), QStringLiteral("property int backgroundType: null")));
    add("enumerations everywhere", QString(base).replace(QStringLiteral("property int trCount: 4"), QStringLiteral("property int trCount: Text.AlignBottom"))
                                       .replace(QStringLiteral("fillMode: Image.PreserveAspectFit"), QStringLiteral("fillMode: Text.Wrap"))
                                       .replace(QStringLiteral("textHAlign: Text.AlignLeft"), QStringLiteral("textHAlign: Image.WordWrap"))
                                       .replace(QStringLiteral("property bool isBold: true"), QStringLiteral("property bool isBold: Text.NoWrap")));
    // An absent property reads as an invalid QVariant, which stringOf turns into an empty string.
    add("missing element properties", QString(base).remove(QRegularExpression(QStringLiteral("\t\t\tproperty string (md5|textSource): [^\n]*\n"))));
    // Unlike the declared properties, fillMode belongs to Image itself and still has a value when
    // its line is gone: Image.Stretch, which is 0.
    add("fill mode left at its default", QString(base).remove(QStringLiteral("\t\t\tfillMode: Image.PreserveAspectFit\n")));
    add("property set by a separate binding", QString(base).replace(QStringLiteral("property variant wrapMode: Text.WordWrap"),
                                                                    QStringLiteral("property variant wrapMode\n\t\t\twrapMode: Text.Wrap")));
    // Objects set to properties come first among an object's children, the last one first.
    add("object values", withLine(withLine(base, box, QStringLiteral("\t\tproperty variant model: Item { objectName: \"imageElement_3\"; property variant durationTime: 300 }")),
                                  box, QStringLiteral("\t\tproperty variant element: Image { objectName: \"imageElement_4\"; fillMode: Image.PreserveAspectCrop }")));
    add("an unnamed child before the elements", withLine(base, box, QStringLiteral("\t\tItem {}")));
    // objectName() in readSlide reads the name QObject holds, not a property declared over it, so
    // this container has no name there and is skipped.
    add("a declared object name", QString(base).replace(QStringLiteral("objectName: \"template_containerElement_12\""),
                                                        QStringLiteral("property string objectName: \"template_containerElement_12\"")));
    add("an element named by an enumeration", QString(base).replace(QStringLiteral("objectName: \"template_imageElement_123\""),
                                                                    QStringLiteral("objectName: Image.Stretch")));
    // The closing quote limits the change to the object name. readElement goes by that name, so an
    // Audio object is read as an image.
    add("an element in the wrong container", QString(base).replace(QStringLiteral("template_audioElement_7\""), QStringLiteral("template_imageElement_7\"")));
    // An id that only begins with the searched text changes too: one ending in 123 becomes 993.
    add("a block named otherwise than its object", QString(base).replace(QStringLiteral("id: template_imageElement_12"),
                                                                         QStringLiteral("id: template_imageElement_99")));

    // The fixed seed repeats the same sequence of numbers on each run. A draw added to or removed
    // from randomSlide changes the slides after it.
    QRandomGenerator random(20200401);
    for (int i = 0; i < 300; ++i) {
        QScopedPointer<Slide> slide(randomSlide(random));
        const QString document = creator->writeSlideDocument(slide.data());
        corpus.append({QStringLiteral("random %1").arg(i), document, bool(i % 7 == 0)});
        if (i % 5 == 0) {
            QScopedPointer<Slide> bound(creator->slideFromDocument(document, false));
            // A refused document adds no bound entry here, whereas the stored ones above add an
            // empty one.
            if (bound)
                corpus.append({QStringLiteral("random %1 bound").arg(i), bound->qmlCode(), false});
        }
    }
    return corpus;
}

} // namespace slidefixtures
