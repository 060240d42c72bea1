#include "slides/slidedocumentvalidator.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {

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
    text.replace(QRegularExpression(QStringLiteral("\\btemplate_(containerElement|imageElement|audioElement|textElement)_")),
                 QStringLiteral("\\1_"));
    text.replace(QRegularExpression(QStringLiteral("\\btemplate_element_index_[0-9]+")), QStringLiteral("elements[0]"));
    return text;
}

// Puts line after the first line that contains anchor.
QString inserted(const QString& document, const QString& anchor, const QString& line)
{
    QStringList lines = document.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        if (lines.at(i).contains(anchor)) {
            lines.insert(i + 1, line);
            break;
        }
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

class TestSlideDocumentValidator : public QObject
{
    Q_OBJECT

private slots:
    void formatDocumentsPass_data()
    {
        QTest::addColumn<QString>("document");
        const QStringList goldens = QDir(QStringLiteral(VORELIAN_TEST_DATA)).entryList({QStringLiteral("*.qml")});
        QVERIFY(goldens.size() >= 3);
        for (const QString& name : goldens) {
            const QString text = readData(name);
            QTest::newRow(qPrintable(name)) << text;
            QTest::newRow(qPrintable(name + " bound")) << boundForm(text);
            QTest::newRow(qPrintable(name + " run")) << boundForm(text).replace(
                QStringLiteral("templateModel"), QStringLiteral("appCore.runtimeSlides[12]"));
            QString crlf = text;
            QTest::newRow(qPrintable(name + " crlf")) << crlf.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
            QString spaces = text;
            QTest::newRow(qPrintable(name + " spaces")) << spaces.replace(QStringLiteral("\t"), QStringLiteral("    "));
            QTest::newRow(qPrintable(name + " no multimedia import"))
                << QString(text).remove(QStringLiteral("import QtMultimedia 5.12\n"));
        }
        const QString base = readData(QStringLiteral("all_kinds.qml"));
        QTest::newRow("extra root duration") << inserted(base, QStringLiteral("id: slideMainContainer"),
                                                         QStringLiteral("\tproperty int duration: 5000"));
        QTest::newRow("extra literal string and list")
            << inserted(inserted(base, QStringLiteral("property int xx"), QStringLiteral("\t\tproperty string note: \"a; b\"")),
                        QStringLiteral("id: slideMainContainer"), QStringLiteral("\tproperty var numbers: [1, -2, 3.5]"));
        QTest::newRow("other minor versions") << QString(base)
                                                     .replace(QStringLiteral("QtQuick 2.9"), QStringLiteral("QtQuick 2.15"))
                                                     .replace(QStringLiteral("Controls 2.2"), QStringLiteral("Controls 2.5"));
        QTest::newRow("comment") << inserted(base, QStringLiteral("id: slideMainContainer"), QStringLiteral("\t// note"));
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

    void hostileDocumentsAreRefused_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("offending");
        const QString base = readData(QStringLiteral("all_kinds.qml"));
        const QString root = QStringLiteral("id: slideMainContainer");
        const QString image = QStringLiteral("id: template_imageElement_12");
        auto add = [&](const char* name, const QString& anchor, const QString& line, const QString& offending) {
            QTest::newRow(name) << inserted(base, anchor, line) << offending;
        };
        QTest::newRow("extra import") << QStringLiteral("import QtQuick.LocalStorage 2.0\n") + base << QStringLiteral("QtQuick.LocalStorage");
        QTest::newRow("import of a file") << QStringLiteral("import \"evil.js\" as Evil\n") + base << QStringLiteral("\"evil.js\"");
        QTest::newRow("import of a url") << QStringLiteral("import \"http://example.org/x\"\n") + base << QStringLiteral("\"http://example.org/x\"");
        QTest::newRow("wrong major version") << QString(base).replace(QStringLiteral("QtQuick 2.9"), QStringLiteral("QtQuick 1.1")) << QStringLiteral("1.1");
        add("Component.onCompleted", root, QStringLiteral("\tComponent.onCompleted: console.log(1)"), QStringLiteral("Component"));
        add("other handler", image, QStringLiteral("\t\t\tonWidthChanged: element.setEffectiveVisible(true)"), QStringLiteral("onWidthChanged"));
        add("Qt.openUrlExternally", root, QStringLiteral("\tproperty bool x2: Qt.openUrlExternally(\"file:///etc\")"), QStringLiteral("Qt.openUrlExternally(\"file:///etc\")").left(2));
        add("Qt in a format property", root, QStringLiteral("\tproperty int trCount: Qt.quit()"), QStringLiteral("Qt"));
        add("XMLHttpRequest", QStringLiteral("onVisibleChanged:{"),
            QStringLiteral("\t\tvar r = new XMLHttpRequest()"), QStringLiteral("var"));
        add("new XMLHttpRequest in a binding", root, QStringLiteral("\tproperty variant model: new XMLHttpRequest()"), QStringLiteral("new"));
        add("Loader", root, QStringLiteral("\tLoader { source: \"http://example.org/evil.qml\" }"), QStringLiteral("Loader"));
        add("Timer", root, QStringLiteral("\tTimer { running: true }"), QStringLiteral("Timer"));
        add("function declaration", root, QStringLiteral("\tfunction run() { return 1 }"), QStringLiteral("function"));
        add("signal declaration", root, QStringLiteral("\tsignal boom()"), QStringLiteral("signal"));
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
        QTest::newRow("unterminated string") << base + QStringLiteral("\"abc") << QStringLiteral("\"abc");
        QTest::newRow("unbalanced braces") << QString(base).left(base.lastIndexOf(QLatin1Char('}'))) << QStringLiteral("end of document");
        QTest::newRow("trailing object") << base + QStringLiteral("Item {}\n") << QStringLiteral("Item");
        QTest::newRow("empty document") << QString() << QStringLiteral("end of document");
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
        QVERIFY(line >= 1);
    }

    void refusalNamesTheToken()
    {
        const QString document = inserted(readData(QStringLiteral("no_containers.qml")),
                                          QStringLiteral("id: slideMainContainer"), QStringLiteral("\tLoader {}"));
        QTest::ignoreMessage(QtDebugMsg, "Refused slide document: \"Loader\" at line 8 is not part of the slide format.");
        QVERIFY(!SlideDocumentValidator::isAcceptable(document));
        QVERIFY(SlideDocumentValidator::isAcceptable(readData(QStringLiteral("no_containers.qml"))));
    }
};

VORELIAN_TEST_MAIN(TestSlideDocumentValidator)
#include "tst_slidedocumentvalidator.moc"
