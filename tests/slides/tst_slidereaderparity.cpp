// The engine-free reader against the reader that creates each document in a QML engine: for
// the same document both give equal slides, field by field, or both give none.
#include "crypto/qelucryptoutilities.h"
#include "crypto/slidefilekey.h"
#include "instantiatingreader.h"
#include "library/templatetagreader.h"
#include "slidefixtures.h"
#include "testmain.h"

#include <QMetaProperty>
#include <QRandomGenerator>
#include <QRegularExpression>

using namespace slidefixtures;

namespace {

SlideCreator* creator()
{
    return session()->slideCreator();
}

QString withLine(const QString& document, const QString& anchor, const QString& line)
{
    const int at = document.indexOf(QLatin1Char('\n'), document.indexOf(anchor)) + 1;
    return document.left(at) + line + QLatin1Char('\n') + document.mid(at);
}

// Every readable property of two model objects, the object pointers and the slide's code aside.
void compareProperties(const QObject* a, const QObject* b, const QString& where)
{
    QCOMPARE(a->metaObject(), b->metaObject());
    const QMetaObject* meta = a->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty p = meta->property(i);
        const QVariant x = p.read(a);
        if (x.canConvert<QObject*>() || QByteArray(p.typeName()).startsWith("QQmlListProperty")
            || qstrcmp(p.name(), "qmlCode") == 0)
            continue;
        QVERIFY2(x == p.read(b), qPrintable(QStringLiteral("%1.%2: %3 against %4")
                                                .arg(where, QLatin1String(p.name()), x.toString(), p.read(b).toString())));
    }
}

void compareSlides(Slide* oracle, Slide* slide)
{
    compareProperties(oracle, slide, QStringLiteral("slide"));
    QCOMPARE(slide->elementList().size(), oracle->elementList().size());
    for (int c = 0; c < oracle->elementList().size(); ++c) {
        auto* a = qobject_cast<ContainerElement*>(oracle->elementList().at(c));
        auto* b = qobject_cast<ContainerElement*>(slide->elementList().at(c));
        QVERIFY(a && b);
        QCOMPARE(b->parent(), slide);
        QCOMPARE(b->referenceSlide(), slide);
        compareProperties(a, b, QStringLiteral("container %1").arg(c));
        QCOMPARE(b->elementList().size(), a->elementList().size());
        for (int e = 0; e < a->elementList().size(); ++e) {
            QCOMPARE(b->elementList().at(e)->referenceSlide(), slide);
            compareProperties(a->elementList().at(e), b->elementList().at(e), QStringLiteral("element %1.%2").arg(c).arg(e));
        }
    }
    QCOMPARE(creator()->writeSlideDocument(slide), creator()->writeSlideDocument(oracle));
    // The code the slide keeps is the generator's, whatever the document said.
    QCOMPARE(slide->qmlCode(), creator()->writeSlideDocument(oracle, SlideCreator::DocumentForm::Bound));
}

// Random text with what escaping must survive: quotes, backslashes, line ends of every kind,
// tabs, commas, letters beyond Latin-1 and beyond the basic plane.
QString randomText(QRandomGenerator& random, int maxLength)
{
    static const QStringList pieces = {
        QStringLiteral("a"), QStringLiteral("Zz"), QStringLiteral(" "), QStringLiteral("\""), QStringLiteral("'"),
        QStringLiteral("\\"), QStringLiteral("\\n"), QStringLiteral("\n"), QStringLiteral("\r\n"), QStringLiteral("\r"),
        QStringLiteral("\t"), QStringLiteral(","), QStringLiteral("{}"), QStringLiteral("//"), QStringLiteral("/*"),
        QStringLiteral("é"), QStringLiteral("日本"), QStringLiteral("😀"), QString(QChar(0x2028)), QString(QChar(0x2029)),
        QStringLiteral("template_element_index_7"), QStringLiteral("id: x"), QStringLiteral("0x1F"), QStringLiteral("-3"),
    };
    QString text;
    const int count = int(random.bounded(maxLength + 1));
    for (int i = 0; i < count; ++i)
        text += pieces.at(int(random.bounded(pieces.size())));
    return text;
}

// A slide of random content, each container holding elements of one kind. Identifiers are
// random but distinct within their kind, as the model's are.
Slide* randomSlide(QRandomGenerator& random)
{
    int nextId[3] = {int(random.bounded(50)), int(random.bounded(50)), int(random.bounded(50))};
    auto id = [&](int kind) { return nextId[kind] += 1 + int(random.bounded(40)); };
    auto pick = [&](const QStringList& list) { return list.at(int(random.bounded(list.size()))); };
    auto number = [&](int low, int high) { return low + int(random.bounded(high - low + 1)); };
    const QStringList colors = {QStringLiteral("#ff0000"), QStringLiteral("red"), QStringLiteral("#80112233"), QString()};
    QStringList tags;
    for (int i = number(0, 6); i > 0; --i)
        tags.append(i == 1 ? QStringLiteral("All") : randomText(random, 4));
    Slide* s = baseSlide(number(-1, 3), pick(colors), pick(colors), pick(colors),
                         random.bounded(2) ? QStringLiteral("qrc:/images/bg.png") : randomText(random, 3),
                         random.bounded(2), number(0, 3), random.bounded(2), number(0, 9), tags);
    s->setBackgroundImageMd5(randomText(random, 2));
    s->setBackgroundImageOriginalFileName(randomText(random, 3));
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
        box->setFixedTimes(random.bounded(2));
    }
    return s;
}

} // namespace

class TestSlideReaderParity : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        presentOn();
        m_engine.setOutputWarningsToStandardError(false);
    }

    void bothReadersGiveEqualSlides_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<bool>("fromTempArchive");
        const QStringList goldens = {QStringLiteral("all_kinds.qml"), QStringLiteral("empty_container.qml"),
                                     QStringLiteral("no_containers.qml")};
        for (const QString& name : goldens) {
            const QString text = readData(name);
            QScopedPointer<Slide> bound(creator()->slideFromDocument(text, false));
            QVERIFY(bound);
            const QString run = QString(bound->qmlCode()).replace(QStringLiteral("templateModel"),
                                                                  QStringLiteral("appCore.runtimeSlides[3]"));
            QTest::newRow(qPrintable(name)) << text << false;
            QTest::newRow(qPrintable(name + " temp archive")) << text << true;
            QTest::newRow(qPrintable(name + " bound")) << bound->qmlCode() << false;
            QTest::newRow(qPrintable(name + " run")) << run << false;
            QTest::newRow(qPrintable(name + " crlf")) << QString(text).replace(QStringLiteral("\n"), QStringLiteral("\r\n")) << false;
            QTest::newRow(qPrintable(name + " spaces")) << QString(text).replace(QStringLiteral("\t"), QStringLiteral("  ")) << false;
            if (!text.contains(QStringLiteral("Audio{")))
                QTest::newRow(qPrintable(name + " no multimedia import"))
                    << QString(text).remove(QStringLiteral("import QtMultimedia 5.12\n")) << false;
        }

        const QString base = readData(QStringLiteral("all_kinds.qml"));
        const QString root = QStringLiteral("id: slideMainContainer");
        const QString image = QStringLiteral("id: template_imageElement_12");
        const QString box = QStringLiteral("id: template_containerElement_101");
        const QString tags = QStringLiteral("\t\t\"All\",\n\t\t\"faces\"\n");
        auto add = [&](const char* name, const QString& document) { QTest::newRow(name) << document << false; };
        add("no tags", QString(base).replace(tags, QString()));
        QString many;
        for (int i = 0; i < 60; ++i)
            many += QStringLiteral("\t\t\"tag %1\",\n").arg(i);
        add("many tags", QString(base).replace(tags, many + QStringLiteral("\t\t\"last\"\n")));
        add("unicode tags", QString(base).replace(tags, QStringLiteral("\t\t\"Gesichter\\u00e9\",\n\t\t\"日本語\",\n\t\t\"😀 \\\" \\\\\"\n")));
        add("literal tags of every kind", QString(base).replace(tags, QStringLiteral("\t\t1, 1.5, -2, 1e21, 0x10, true, null, 'x'\n")));
        add("tags as a var", QString(base).replace(QStringLiteral("property variant tags"), QStringLiteral("property var tags")));
        add("tags as a string", QString(base).replace(QStringLiteral("property variant tags: [\n") + tags + QStringLiteral("\t]"),
                                                      QStringLiteral("property string tags: \"a\"")));
        add("escapes", withLine(base, root, QStringLiteral("\tproperty string originalFileName: \"\\x41\\u0042\\u{1F600}\\t\\b\\f\\v\\0\\e\\'\\\nx\"")));
        add("single quotes", QString(base).replace(QStringLiteral("\"#202020\""), QStringLiteral("'#20\"20'")));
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
        add("missing element properties", QString(base).remove(QRegularExpression(QStringLiteral("\t\t\tproperty string (md5|textSource): [^\n]*\n"))));
        add("fill mode left at its default", QString(base).remove(QStringLiteral("\t\t\tfillMode: Image.PreserveAspectFit\n")));
        add("property set by a separate binding", QString(base).replace(QStringLiteral("property variant wrapMode: Text.WordWrap"),
                                                                        QStringLiteral("property variant wrapMode\n\t\t\twrapMode: Text.Wrap")));
        // Objects set to properties come first among an object's children, the last one first.
        add("object values", withLine(withLine(base, box, QStringLiteral("\t\tproperty variant model: Item { objectName: \"imageElement_3\"; property variant durationTime: 300 }")),
                                      box, QStringLiteral("\t\tproperty variant element: Image { objectName: \"imageElement_4\"; fillMode: Image.PreserveAspectCrop }")));
        add("an unnamed child before the elements", withLine(base, box, QStringLiteral("\t\tItem {}")));
        add("a declared object name", QString(base).replace(QStringLiteral("objectName: \"template_containerElement_12\""),
                                                            QStringLiteral("property string objectName: \"template_containerElement_12\"")));
        add("an element named by an enumeration", QString(base).replace(QStringLiteral("objectName: \"template_imageElement_123\""),
                                                                        QStringLiteral("objectName: Image.Stretch")));
        add("an element in the wrong container", QString(base).replace(QStringLiteral("template_audioElement_7\""), QStringLiteral("template_imageElement_7\"")));
        add("a block named otherwise than its object", QString(base).replace(QStringLiteral("id: template_imageElement_12"),
                                                                             QStringLiteral("id: template_imageElement_99")));

        QRandomGenerator random(20200401);
        for (int i = 0; i < 300; ++i) {
            QScopedPointer<Slide> slide(randomSlide(random));
            const QString document = creator()->writeSlideDocument(slide.data());
            QTest::newRow(qPrintable(QStringLiteral("random %1").arg(i))) << document << bool(i % 7 == 0);
            if (i % 5 == 0) {
                QScopedPointer<Slide> bound(creator()->slideFromDocument(document, false));
                QVERIFY(bound);
                QTest::newRow(qPrintable(QStringLiteral("random %1 bound").arg(i))) << bound->qmlCode() << false;
            }
        }
    }

    void bothReadersGiveEqualSlides()
    {
        QFETCH(QString, document);
        QFETCH(bool, fromTempArchive);
        // The same seed before each read gives both readers the same identifiers.
        qsrand(4711);
        QScopedPointer<Slide> oracle(instantiatingreader::slideFromDocument(&m_engine, document, fromTempArchive));
        qsrand(4711);
        QScopedPointer<Slide> slide(creator()->slideFromDocument(document, fromTempArchive));
        QVERIFY2(oracle, "the document does not create");
        QVERIFY(slide);
        compareSlides(oracle.data(), slide.data());

        // The library takes the same tags from the same document stored in a slide file.
        const QString path = session()->context().slideTemplatesFolder() + QStringLiteral("/parity.vql");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("vorelian\n" + QeluCryptoUtilities::instance()->simpleCryptString(document, kSlideFileKey).toLatin1());
        file.close();
        QVariantList tags;
        QVERIFY(TemplateTagReader::readTags(path, &tags));
        QStringList tagStrings;
        for (const QVariant& tag : qAsConst(tags))
            tagStrings.append(tag.toString());
        QCOMPARE(tagStrings, oracle->tags());
    }

    // What a QML engine refuses to create, the reader refuses to read.
    void bothReadersRefuse_data()
    {
        QTest::addColumn<QString>("document");
        const QString base = readData(QStringLiteral("all_kinds.qml"));
        const QString root = QStringLiteral("id: slideMainContainer");
        const QString image = QStringLiteral("id: template_imageElement_12");
        const QString audio = QStringLiteral("id: audioPlayeraudioElement_7");
        auto add = [&](const char* name, const QString& document) { QTest::newRow(name) << document; };
        add("outside the format", withLine(base, root, QStringLiteral("\tComponent.onCompleted: Qt.quit()")));
        add("not a document", QStringLiteral("hello"));
        add("audio without its module", QString(base).remove(QStringLiteral("import QtMultimedia 5.12\n")));
        add("module version not installed", QString(base).replace(QStringLiteral("QtQuick 2.9"), QStringLiteral("QtQuick 2.%1").arg(QT_VERSION_MINOR + 1)));
        add("id used twice", QString(base).replace(QStringLiteral("id: template_imageElement_123"), QStringLiteral("id: template_imageElement_12")));
        add("two ids in one object", withLine(base, image, QStringLiteral("\t\t\tid: template_imageElement_77")));
        add("property declared twice", withLine(base, root, QStringLiteral("\tproperty int trCount: 5")));
        add("value set twice", withLine(base, root, QStringLiteral("\ttrCount: 5")));
        add("binding set twice", withLine(base, image, QStringLiteral("\t\t\tmipmap: false")));
        add("grouped binding twice", withLine(base, QStringLiteral("id: tmpText_textElement_101"), QStringLiteral("\t\t\t\tfont . bold: false")));
        add("handler twice", withLine(base, image, QStringLiteral("\t\t\tonVisibleChanged: element.setEffectiveVisible(visible)")));
        add("final property declared", withLine(base, root, QStringLiteral("\tproperty int visible: 1")));
        add("property name in capitals", withLine(base, root, QStringLiteral("\tproperty int Trials: 1")));
        add("string for an int", QString(base).replace(QStringLiteral("property int trCount: 4"), QStringLiteral("property int trCount: \"4\"")));
        add("fraction for an int", QString(base).replace(QStringLiteral("property int trCount: 4"), QStringLiteral("property int trCount: 4.5")));
        add("int out of range", QString(base).replace(QStringLiteral("property int trCount: 4"), QStringLiteral("property int trCount: 3000000000")));
        add("number for a bool", QString(base).replace(QStringLiteral("property bool stimulus: true"), QStringLiteral("property bool stimulus: 1")));
        add("bool for a string", QString(base).replace(QStringLiteral("property string slideBackgroundImage: \"qrc:/images/bg.png\""),
                                                       QStringLiteral("property string slideBackgroundImage: true")));
        add("not a colour", QString(base).replace(QStringLiteral("color: \"red\""), QStringLiteral("color: \"reddish\"")));
        add("number for an enumeration", QString(base).replace(QStringLiteral("fillMode: Image.PreserveAspectFit"), QStringLiteral("fillMode: 1")));
        add("number for a url", withLine(base, image, QStringLiteral("\t\t\tsource: 5")).replace(QStringLiteral("\t\t\tsource: \"file:///\" + (archiveResource ? appCore.imagesArchivePath : appCore.tempImagesArchivePath) + \"/\" + element.name\n"), QString()));
        add("binding the type lacks", withLine(base, QStringLiteral("id: template_containerElement_101"), QStringLiteral("\t\tcolor: \"red\"")));
        add("handler the type lacks", withLine(base, audio, QStringLiteral("\t\t\t\tonVisibleChanged: {}")));
        add("handler of an undeclared property", withLine(base, image, QStringLiteral("\t\t\tonPlayAudioChanged: {}")));
        add("grouped property on a declared one", withLine(withLine(base, QStringLiteral("id: tmpText_textElement_101"), QStringLiteral("\t\t\t\tproperty int font: 1")),
                                                           QStringLiteral("id: tmpText_textElement_101"), QStringLiteral("\t\t\t\tfont.bold: true")));
        add("object where a number goes", QString(base).replace(QStringLiteral("property int trCount: 4"), QStringLiteral("property int trCount: Item {}")));
        add("gradient holding an item", QString(base).replace(QStringLiteral("GradientStop { position: 0.0;  color: slideGradientFrom }"), QStringLiteral("Item {}")));
        add("child of an audio player", withLine(base, audio, QStringLiteral("\t\t\t\tItem {}")));
        add("escape the lexer refuses", QString(base).replace(QStringLiteral("\"face one.jpg\""), QStringLiteral("\"face\\1.jpg\"")));
        add("malformed number", QString(base).replace(QStringLiteral("property int zz: 10"), QStringLiteral("property int zz: 1.2.3")));
    }

    void bothReadersRefuse()
    {
        QFETCH(QString, document);
        QScopedPointer<Slide> oracle(instantiatingreader::slideFromDocument(&m_engine, document, false));
        QVERIFY2(!oracle, "a QML engine creates the document");
        QScopedPointer<Slide> slide(creator()->slideFromDocument(document, false));
        QVERIFY(!slide);
    }

private:
    QQmlEngine m_engine;
};

VORELIAN_TEST_MAIN(TestSlideReaderParity)
#include "tst_slidereaderparity.moc"
