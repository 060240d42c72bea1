/*
 * Feeds whole QML documents to SlideDocumentValidator and checks which it accepts, which it
 * refuses and what it names as the reason. The documents are golden files from the test data
 * folder, mostly edited at one spot, or texts generated to land just inside or just beyond a size
 * limit. Since the unedited goldens must pass, a refused variant points to the edit made in it.
 * Most tests go through check, which reports through out parameters; the last two also use
 * isAcceptable, which reports a refusal as a debug message.
 */
#include "slides/slidedocumentvalidator.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {

// A file that can't be opened gives a null string, which formatDocumentsPass turns into a failure
// through its check for an empty document.
QString readData(const QString& name)
{
    QFile file(QStringLiteral(VORELIAN_TEST_DATA "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// The bound form as the reader leaves it: block names without prefix, positional references.
QString boundForm(QString text)
{
    // The word boundary keeps longer names that merely contain the prefix untouched.
    // template_imageElement_12 becomes imageElement_12, number kept, while
    // template_element_index_3 becomes elements[0] whatever its number, as the position makes no
    // difference to the check.
    text.replace(QRegularExpression(QStringLiteral("\\btemplate_(containerElement|imageElement|audioElement|textElement)_")),
                 QStringLiteral("\\1_"));
    text.replace(QRegularExpression(QStringLiteral("\\btemplate_element_index_[0-9]+")), QStringLiteral("elements[0]"));
    return text;
}

// Puts line after the first line that contains anchor.
QString inserted(const QString& document, const QString& anchor, const QString& line)
{
    // Only the first matching line counts, and a missing anchor returns the document unchanged.
    // The inserted text may itself hold line terminators, which the tests on those rely on.
    QStringList lines = document.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        if (lines.at(i).contains(anchor)) {
            lines.insert(i + 1, line);
            break;
        }
    }
    return lines.join(QLatin1Char('\n'));
}

// Unlike inserted, a missing text gives a null string and not the unchanged document. A row whose
// golden no longer holds the text then fails, because its document is empty or is refused for the
// wrong token.
QString replacedOnce(QString document, const QString& from, const QString& to)
{
    const int at = document.indexOf(from);
    return at < 0 ? QString() : document.replace(at, from.size(), to);
}

// A root with count children, each declaring declarations literal properties and binding
// bindings script values.
QString manyObjects(int count, int declarations, int bindings)
{
    QString child = QStringLiteral("\tItem {\n");
    for (int i = 0; i < declarations; ++i)
        child += QStringLiteral("\t\tproperty int p%1: %1\n").arg(i);
    // There are five names to bind, so bindings must not exceed 5. The root adds one object of its
    // own: a count of 4000 makes 4001 objects.
    const QStringList bound{QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z"), QStringLiteral("width"),
                            QStringLiteral("height")};
    for (int i = 0; i < bindings; ++i)
        child += QStringLiteral("\t\t%1: parent.width\n").arg(bound.at(i));
    child += QStringLiteral("\t}\n");
    return QStringLiteral("import QtQuick 2.9\nItem {\n") + child.repeated(count) + QStringLiteral("}\n");
}

// A root declaring the property playAudio with value, after children copies of child.
QString rootWith(const QString& value, const QString& child = QString(), int children = 0)
{
    // value goes in as raw source, so it can be a number, a list or a long expression. child has
    // to bring its own indentation and line end, as the copies are joined without a separator.
    return QStringLiteral("import QtQuick 2.9\nimport QtMultimedia 5.12\nItem {\n") + child.repeated(children)
        + QStringLiteral("\tproperty var playAudio: ") + value + QStringLiteral("\n}\n");
}

// A list literal of count numbers.
QString listOf(int count)
{
    // count must be at least 1, since the last number is written apart to avoid a trailing comma:
    // 3 gives [1,1,1].
    return QLatin1Char('[') + QStringLiteral("1,").repeated(count - 1) + QStringLiteral("1]");
}

// The Unicode line and paragraph separators, given as code points because they can't be seen in
// source text.
const QString kLS = QString(QChar(0x2028));
const QString kPS = QString(QChar(0x2029));

} // namespace

// Qt Test runs a slot once for each row that the slot of the same name with _data added. QFETCH
// finds a column by its name, so the names in both slots have to agree.
class TestSlideDocumentValidator : public QObject
{
    Q_OBJECT

private slots:
    void formatDocumentsPass_data()
    {
        QTest::addColumn<QString>("document");
        const QStringList goldens = QDir(QStringLiteral(VORELIAN_TEST_DATA)).entryList({QStringLiteral("*.qml")});
        // Guards against a wrong or nearly empty data folder, where the loop would add few rows
        // and the test would pass without having checked much.
        QVERIFY(goldens.size() >= 3);
        for (const QString& name : goldens) {
            const QString text = readData(name);
            QTest::newRow(qPrintable(name)) << text;
            // Besides the file as stored, each golden is tried in the forms it takes when bound to
            // a slide and when run. The run form replaces the model name by an entry of
            // appCore.runtimeSlides with a literal index; an index computed from a name is refused
            // in the hostile table.
            QTest::newRow(qPrintable(name + " bound")) << boundForm(text);
            QTest::newRow(qPrintable(name + " run")) << boundForm(text).replace(
                QStringLiteral("templateModel"), QStringLiteral("appCore.runtimeSlides[12]"));
            // QString::replace edits in place, so each variant starts from its own copy and text
            // stays as read for the next one.
            QString crlf = text;
            QTest::newRow(qPrintable(name + " crlf")) << crlf.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
            QString cr = text;
            QTest::newRow(qPrintable(name + " cr")) << cr.replace(QStringLiteral("\n"), QStringLiteral("\r"));
            QString spaces = text;
            QTest::newRow(qPrintable(name + " spaces")) << spaces.replace(QStringLiteral("\t"), QStringLiteral("    "));
            QTest::newRow(qPrintable(name + " no multimedia import"))
                << QString(text).remove(QStringLiteral("import QtMultimedia 5.12\n"));
        }
        const QString base = readData(QStringLiteral("all_kinds.qml"));
        // A property outside the format is accepted as long as its value is a literal. The hostile
        // table holds the counterpart, the same duration with trCount * 2 as its value.
        QTest::newRow("extra root duration") << inserted(base, QStringLiteral("id: slideMainContainer"),
                                                         QStringLiteral("\tproperty int duration: 5000"));
        // The semicolon inside the quotes must not be read as the end of the value, and the list
        // has a negative number and a fraction to cover more than plain digits.
        QTest::newRow("extra literal string and list")
            << inserted(inserted(base, QStringLiteral("property int xx"), QStringLiteral("\t\tproperty string note: \"a; b\"")),
                        QStringLiteral("id: slideMainContainer"), QStringLiteral("\tproperty var numbers: [1, -2, 3.5]"));
        QTest::newRow("other minor versions") << QString(base)
                                                     .replace(QStringLiteral("QtQuick 2.9"), QStringLiteral("QtQuick 2.15"))
                                                     .replace(QStringLiteral("Controls 2.2"), QStringLiteral("Controls 2.5"));
        QTest::newRow("comment") << inserted(base, QStringLiteral("id: slideMainContainer"), QStringLiteral("\t// note"));
        // Inside a string these characters are plain text and pass. Form feed, vertical tab and
        // no-break space between tokens or in a comment are refused, as
        // lineTerminatorsCannotHideCode expects.
        QTest::newRow("control characters in a string")
            << inserted(base, QStringLiteral("id: slideMainContainer"),
                        QStringLiteral("\tproperty string note: \"a\tb\fc\vd") + QChar(0xA0) + QStringLiteral("e\""));
        // A literal source may replace the archive expression if it points into the resources; the
        // same edit with an http address is refused below.
        QTest::newRow("resource source") << replacedOnce(
            base, QStringLiteral("source: \"file:///\" + (archiveResource ? appCore.imagesArchivePath : appCore.tempImagesArchivePath) + \"/\" + element.name"),
            QStringLiteral("source: \"qrc:/images/red_cross.png\""));
        // Exactly at the limit; limits has the same document with 65.
        QTest::newRow("64 declarations in one object") << manyObjects(1, 64, 0);
    }

    void formatDocumentsPass()
    {
        QFETCH(QString, document);
        QVERIFY(!document.isEmpty());
        QString token;
        int line = 0;
        QVERIFY2(SlideDocumentValidator::check(document, &token, &line),
                 qPrintable(QStringLiteral("refused \"%1\" at line %2").arg(token).arg(line)));
    }

    // offending is the exact token the check must stop at. A document that is refused, but for
    // some other token, fails the test, so a row can't pass by accident.
    void hostileDocumentsAreRefused_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("offending");
        const QString base = readData(QStringLiteral("all_kinds.qml"));
        const QString root = QStringLiteral("id: slideMainContainer");
        const QString image = QStringLiteral("id: template_imageElement_12");
        // The anchor decides the scope of the added line: the root object, the image element, or,
        // with the line that opens onVisibleChanged, the body of a handler, where statements are
        // expected and not bindings.
        auto add = [&](const char* name, const QString& anchor, const QString& line, const QString& offending) {
            QTest::newRow(name) << inserted(base, anchor, line) << offending;
        };
        QTest::newRow("extra import") << QStringLiteral("import QtQuick.LocalStorage 2.0\n") + base << QStringLiteral("QtQuick.LocalStorage");
        QTest::newRow("import of a file") << QStringLiteral("import \"evil.js\" as Evil\n") + base << QStringLiteral("\"evil.js\"");
        QTest::newRow("import of a url") << QStringLiteral("import \"http://example.org/x\"\n") + base << QStringLiteral("\"http://example.org/x\"");
        // The import itself is known, so the version is the token reported and not the module
        // name.
        QTest::newRow("wrong major version") << QString(base).replace(QStringLiteral("QtQuick 2.9"), QStringLiteral("QtQuick 1.1")) << QStringLiteral("1.1");
        add("Component.onCompleted", root, QStringLiteral("\tComponent.onCompleted: console.log(1)"), QStringLiteral("Component"));
        add("other handler", image, QStringLiteral("\t\t\tonWidthChanged: element.setEffectiveVisible(true)"), QStringLiteral("onWidthChanged"));
        // The tokenizer splits at the dot, so the token reported is just the first two characters,
        // Qt.
        add("Qt.openUrlExternally", root, QStringLiteral("\tproperty bool x2: Qt.openUrlExternally(\"file:///etc\")"), QStringLiteral("Qt.openUrlExternally(\"file:///etc\")").left(2));
        add("Qt in a format property", root, QStringLiteral("\tproperty int trCount: Qt.quit()"), QStringLiteral("Qt"));
        add("XMLHttpRequest", QStringLiteral("onVisibleChanged:{"),
            QStringLiteral("\t\tvar r = new XMLHttpRequest()"), QStringLiteral("var"));
        add("new XMLHttpRequest in a binding", root, QStringLiteral("\tproperty variant model: new XMLHttpRequest()"), QStringLiteral("new"));
        add("Loader", root, QStringLiteral("\tLoader { source: \"http://example.org/evil.qml\" }"), QStringLiteral("Loader"));
        add("Timer", root, QStringLiteral("\tTimer { running: true }"), QStringLiteral("Timer"));
        add("function declaration", root, QStringLiteral("\tfunction run() { return 1 }"), QStringLiteral("function"));
        add("signal declaration", root, QStringLiteral("\tsignal boom()"), QStringLiteral("signal"));
        // How far the check gets into an appCore expression shows in the token. An unknown member
        // is named itself, a bare or bracketed appCore is named as a whole, and a known path that
        // is called gets as far as the opening parenthesis.
        add("appCore method call", QStringLiteral("onVisibleChanged:{"), QStringLiteral("\t\tappCore.clear()"), QStringLiteral("clear"));
        add("appCore other property", root, QStringLiteral("\tproperty string slideBackgroundImage: appCore.archivePath"), QStringLiteral("archivePath"));
        add("appCore bare", root, QStringLiteral("\tproperty variant model: appCore"), QStringLiteral("appCore"));
        add("appCore computed member", root, QStringLiteral("\tproperty variant model: appCore[\"clear\"]"), QStringLiteral("appCore"));
        add("appCore runtimeSlides computed index", root, QStringLiteral("\tproperty variant model: appCore.runtimeSlides[x]"), QStringLiteral("runtimeSlides"));
        add("appCore archive path called", root, QStringLiteral("\tproperty string slideBackgroundImage: appCore.imagesArchivePath()"), QStringLiteral("("));
        add("computed member name", image, QStringLiteral("\t\t\tproperty variant durationTime: element[\"constructor\"]"), QStringLiteral("["));
        add("constructor chain", image, QStringLiteral("\t\t\tproperty variant durationTime: element.constructor"), QStringLiteral("constructor"));
        add("other call", image, QStringLiteral("\t\t\tproperty variant durationTime: element.deleteLater()"), QStringLiteral("deleteLater"));
        add("bare call of a known name", image, QStringLiteral("\t\t\tproperty variant durationTime: play()"), QStringLiteral("play"));
        add("call of a call result", image, QStringLiteral("\t\t\tproperty variant durationTime: element.stop()()"), QStringLiteral("("));
        add("assignment in a handler", QStringLiteral("onVisibleChanged:{"), QStringLiteral("\t\tmodel.visible = true"), QStringLiteral("="));
        add("increment in a handler", QStringLiteral("onVisibleChanged:{"), QStringLiteral("\t\tmodel.trCount++"), QStringLiteral("++"));
        add("eval", root, QStringLiteral("\tproperty variant model: eval(\"1\")"), QStringLiteral("eval"));
        add("console", root, QStringLiteral("\tproperty variant model: console"), QStringLiteral("console"));
        add("extra property with an expression", root, QStringLiteral("\tproperty int duration: trCount * 2"), QStringLiteral("trCount"));
        add("extra property with a name", root, QStringLiteral("\tproperty string leak: parent"), QStringLiteral("parent"));
        add("unknown binding", root, QStringLiteral("\tclip: true"), QStringLiteral("clip"));
        add("foreign id", root, QStringLiteral("\tItem { id: appCore }"), QStringLiteral("appCore"));
        add("template literal", root, QStringLiteral("\tproperty string s: `x`"), QStringLiteral("`"));
        add("unicode escape in a name", root, QStringLiteral("\tproperty variant model: \\u0051t"), QStringLiteral("\\"));
        add("arrow function", root, QStringLiteral("\tproperty variant model: (() => 1)"), QStringLiteral("=>"));
        // Has to match the golden character for character, as replacedOnce looks for the whole
        // text. audioSource is only the start of its expression, so the rest stays in place after
        // the replacement.
        const QString imageSource = QStringLiteral(
            "source: \"file:///\" + (archiveResource ? appCore.imagesArchivePath : appCore.tempImagesArchivePath) + \"/\" + element.name");
        const QString audioSource = QStringLiteral("source: \"file:///\" + (template_audioElement_7.archiveResource");
        QTest::newRow("remote image source") << replacedOnce(base, imageSource, QStringLiteral("source: \"http://example.org/x.png\""))
                                             << QStringLiteral("\"http://example.org/x.png\"");
        // Changes nothing but the scheme literal. The shape of the expression is still the
        // accepted one, so the row shows that the literal's content is compared too.
        QTest::newRow("remote image in the archive form")
            << replacedOnce(base, imageSource, QString(imageSource).replace(QStringLiteral("\"file:///\""), QStringLiteral("\"http://\"")))
            << QStringLiteral("\"http://\"");
        QTest::newRow("image source from a property")
            << replacedOnce(base, imageSource, QStringLiteral("source: templateSource")) << QStringLiteral("templateSource");
        QTest::newRow("remote audio source")
            << replacedOnce(base, audioSource, QStringLiteral("source: \"http://example.org/x.wav\" + (template_audioElement_7.archiveResource"))
            << QStringLiteral("\"http://example.org/x.wav\"");
        // Both branches of the conditional stay as they are; only the test for the qrc: prefix
        // gives way to a constant, and that constant is what must be named.
        QTest::newRow("background source without its check")
            << replacedOnce(base, QStringLiteral("source: slideBackgroundImage.indexOf(\"qrc:\") == 0 ? "), QStringLiteral("source: true ? "))
            << QStringLiteral("true");
        QTest::newRow("unterminated string") << base + QStringLiteral("\"abc") << QStringLiteral("\"abc");
        // Cuts the text just before its last closing brace, which leaves the root object open.
        // There is no token left to blame, so the end of the document is reported, as for an empty
        // one.
        QTest::newRow("unbalanced braces") << QString(base).left(base.lastIndexOf(QLatin1Char('}'))) << QStringLiteral("end of document");
        QTest::newRow("trailing object") << base + QStringLiteral("Item {}\n") << QStringLiteral("Item");
        QTest::newRow("empty document") << QString() << QStringLiteral("end of document");
        // The braces are balanced and Item is an accepted type, so only the depth of 40 can cause
        // the refusal. It is reported as the Item token, not through the limit text that limits
        // reads.
        QString deep = QStringLiteral("import QtQuick 2.9\n");
        for (int i = 0; i < 40; ++i)
            deep += QStringLiteral("Item {\n");
        for (int i = 0; i < 40; ++i)
            deep += QStringLiteral("}\n");
        QTest::newRow("deep nesting") << deep << QStringLiteral("Item");
    }

    void hostileDocumentsAreRefused()
    {
        QFETCH(QString, document);
        QFETCH(QString, offending);
        QString token;
        int line = 0;
        QVERIFY(!SlideDocumentValidator::check(document, &token, &line));
        QCOMPARE(token, offending);
        // line starts at 0, so this also shows that the check filled it in.
        QVERIFY(line >= 1);
    }

    // QML ends a line, a comment and a value at a carriage return and at the line and paragraph
    // separators as well as at a line feed: none of them may hide a handler from the check.
    void lineTerminatorsCannotHideCode_data()
    {
        QTest::addColumn<QString>("document");
        const QString base = readData(QStringLiteral("no_containers.qml"));
        const QString root = QStringLiteral("id: slideMainContainer");
        const QString handler = QStringLiteral("Component.onCompleted: Qt.application.name = \"pwned\"");
        const QList<QPair<QString, QString>> terminators = {
            {QStringLiteral("CR"), QStringLiteral("\r")}, {QStringLiteral("CR LF"), QStringLiteral("\r\n")},
            {QStringLiteral("LS"), kLS}, {QStringLiteral("PS"), kPS}};
        // In each row but the one that puts the terminator inside a plain string, the handler
        // would run if the check and the engine disagreed on where a line ends.
        for (const auto& t : terminators) {
            QTest::newRow(qPrintable(t.first + " ends a comment"))
                << inserted(base, root, QStringLiteral("\tobjectName: \"a\" // c") + t.second + handler);
            // A block comment that contains a line terminator counts as one itself, so the handler
            // after it starts a new binding although no terminator follows the comment.
            QTest::newRow(qPrintable(t.first + " in a block comment"))
                << inserted(base, root, QStringLiteral("\tobjectName: \"a\" /* c") + t.second + QStringLiteral("*/ ") + handler);
            QTest::newRow(qPrintable(t.first + " between tokens"))
                << inserted(base, root, QStringLiteral("\tobjectName: \"a\"") + t.second + handler);
            QTest::newRow(qPrintable(t.first + " in a string"))
                << inserted(base, root, QStringLiteral("\tobjectName: \"a") + t.second + QStringLiteral("\""));
            // A line continued by a backslash goes on in the string, for the engine as for the
            // check: what follows is still string text.
            QTest::newRow(qPrintable(t.first + " continuing a string"))
                << inserted(base, root, QStringLiteral("\tobjectName: \"a\\") + t.second + QStringLiteral("\" // ") + t.second + handler);
        }
        // None of these characters ends a line and no handler follows them: the character alone
        // must cause the refusal, both between a colon and its value and within a comment.
        const QList<QPair<const char*, QChar>> invisible = {
            {"form feed", QChar(0x0C)}, {"vertical tab", QChar(0x0B)}, {"nul", QChar(0x00)},
            {"no-break space", QChar(0xA0)}, {"byte order mark", QChar(0xFEFF)}, {"zero width space", QChar(0x200B)},
            {"ideographic space", QChar(0x3000)}, {"next line", QChar(0x85)}};
        for (const auto& c : invisible) {
            QTest::newRow(qPrintable(QStringLiteral("%1 between tokens").arg(QLatin1String(c.first))))
                << inserted(base, root, QStringLiteral("\tobjectName:") + c.second + QStringLiteral("\"a\""));
            QTest::newRow(qPrintable(QStringLiteral("%1 in a comment").arg(QLatin1String(c.first))))
                << inserted(base, root, QStringLiteral("\t// a") + c.second + QStringLiteral("b"));
        }
    }

    void lineTerminatorsCannotHideCode()
    {
        QFETCH(QString, document);
        QVERIFY(!SlideDocumentValidator::check(document));
    }

    // Each document exceeds one limit and has to be refused with the text for that limit. Some
    // totals come from multiplying: 401 objects with 5 bindings give 2005 script values, and a 1
    // followed by 500000 times +1 gives 1000001 tokens.
    void limits_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("limit");
        QTest::newRow("declarations in one object") << manyObjects(1, 65, 0) << QStringLiteral("more than 64 property declarations in one object");
        QTest::newRow("objects") << manyObjects(4000, 0, 0) << QStringLiteral("more than 4000 objects");
        QTest::newRow("script values") << manyObjects(401, 0, 5) << QStringLiteral("more than 2000 script values");
        QTest::newRow("sound players") << rootWith(QStringLiteral("1"), QStringLiteral("\tAudio {}\n"), 51)
                                       << QStringLiteral("more than 50 sound players");
        QTest::newRow("tokens") << rootWith(QStringLiteral("1") + QStringLiteral("+1").repeated(500000))
                                << QStringLiteral("more than 1000000 tokens");
        // The child's closing line occurs once in this document, so replacing it puts the list
        // inside the child. The next row has a list of the same length in the root's playAudio
        // property.
        QTest::newRow("items of a list") << QString(manyObjects(1, 0, 0)).replace(QStringLiteral("\t}\n"), QStringLiteral("\t\tproperty variant tags: ") + listOf(10001) + QStringLiteral("\n\t}\n"))
                                         << QStringLiteral("more than 10000 items in one list");
        QTest::newRow("items of a list in a binding") << rootWith(listOf(10001))
                                                      << QStringLiteral("more than 10000 items in one list");
        // The string alone has 16777216 characters, so the text around it is what takes the
        // document over the limit.
        QTest::newRow("length") << manyObjects(1, 0, 0).replace(QStringLiteral("Item {\n\tItem"),
                                                              QStringLiteral("Item {\n\tproperty string s: \"") + QString(16 * 1024 * 1024, 'x')
                                                                  + QStringLiteral("\"\n\tItem"))
                                << QStringLiteral("more than 16777216 characters");
    }

    // The limit comes back through the last parameter, and the three before it are passed as null,
    // so the check has to cope without them.
    void limits()
    {
        QFETCH(QString, document);
        QFETCH(QString, limit);
        QString found;
        QVERIFY(!SlideDocumentValidator::check(document, nullptr, nullptr, nullptr, &found));
        QCOMPARE(found, limit);
    }

    // The first document has 64 declarations in each of its 400 children and 400 times 5, that is
    // 2000, script values: both limits are reached but not exceeded.
    void limitsLeaveRoom()
    {
        // Just inside every limit at once.
        QVERIFY(SlideDocumentValidator::check(manyObjects(400, 64, 5)));
        QVERIFY(SlideDocumentValidator::check(rootWith(listOf(10000), QStringLiteral("\tAudio {}\n"), 50)));
        // The value has 999981 tokens, which leaves 19 for the imports, the root and the
        // declaration around it.
        QVERIFY(SlideDocumentValidator::check(rootWith(QStringLiteral("1") + QStringLiteral("+1").repeated(499990))));
        // Must come before the call that logs. The test also fails if the message doesn't appear,
        // so this checks the wording as well as keeping the output quiet.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^Refused slide document: it holds more than 4000 objects"));
        QVERIFY(!SlideDocumentValidator::isAcceptable(manyObjects(4000, 0, 0)));
    }

    void refusalNamesTheToken()
    {
        const QString document = inserted(readData(QStringLiteral("no_containers.qml")),
                                          QStringLiteral("id: slideMainContainer"), QStringLiteral("\tLoader {}"));
        QTest::ignoreMessage(QtDebugMsg, "Refused slide document: \"Loader\" at line 8 is not part of the slide format.");
        QVERIFY(!SlideDocumentValidator::isAcceptable(document));
        // The same file without the added line is accepted, which ties the refusal to the Loader.
        QVERIFY(SlideDocumentValidator::isAcceptable(readData(QStringLiteral("no_containers.qml"))));
    }
};

// The test class is declared in a source file and not in a header, so its moc output has to be
// included after it; without that, the meta-object Qt Test uses to find the slots would be
// undefined.
VORELIAN_TEST_MAIN(TestSlideDocumentValidator)
#include "tst_slidedocumentvalidator.moc"
