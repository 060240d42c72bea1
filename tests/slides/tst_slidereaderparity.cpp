// The engine-free reader against the reader that creates each document in a QML engine: for
// the same document both give equal slides, field by field, or both give none.
#include "crypto/qelucryptoutilities.h"
#include "crypto/slidefilekey.h"
#include "instantiatingreader.h"
#include "library/templatetagreader.h"
#include "slidecorpus.h"
#include "testmain.h"

#include <QMetaProperty>

using namespace slidefixtures;

namespace {

SlideCreator* creator()
{
    return session()->slideCreator();
}

// Every readable property of two model objects, the object pointers and the slide's code aside.
void compareProperties(const QObject* a, const QObject* b, const QString& where)
{
    // The loop below reads both objects through the property indices of a's meta object, so b must
    // have exactly the same one. A failed check returns from this helper only: the row is marked
    // as failed, but the caller goes on with its next statement.
    QCOMPARE(a->metaObject(), b->metaObject());
    const QMetaObject* meta = a->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty p = meta->property(i);
        const QVariant x = p.read(a);
        // Object pointers differ between two separately built trees even when the contents are
        // equal. The qmlCode text is left to compareSlides, which holds it against freshly
        // generated code.
        if (x.canConvert<QObject*>() || QByteArray(p.typeName()).startsWith("QQmlListProperty")
            || qstrcmp(p.name(), "qmlCode") == 0)
            continue;
        // The four texts are filled in by one arg call, so a percent sign inside a property value
        // is not taken for a later placeholder. In the message the oracle's value comes first.
        QVERIFY2(x == p.read(b), qPrintable(QStringLiteral("%1.%2: %3 against %4")
                                                .arg(where, QLatin1String(p.name()), x.toString(), p.read(b).toString())));
    }
}

void compareSlides(Slide* oracle, Slide* slide)
{
    compareProperties(oracle, slide, QStringLiteral("slide"));
    // A different count ends the comparison here, before the loop uses the oracle's indices on the
    // other list.
    QCOMPARE(slide->elementList().size(), oracle->elementList().size());
    for (int c = 0; c < oracle->elementList().size(); ++c) {
        auto* a = qobject_cast<ContainerElement*>(oracle->elementList().at(c));
        auto* b = qobject_cast<ContainerElement*>(slide->elementList().at(c));
        // Either cast gives null when the child is not a ContainerElement, and this stops before
        // the pointers are used.
        QVERIFY(a && b);
        // Equal values are not enough: the containers must also belong to the slide just read,
        // both as QObject children and through referenceSlide. For the elements inside them only
        // referenceSlide is checked.
        QCOMPARE(b->parent(), slide);
        QCOMPARE(b->referenceSlide(), slide);
        compareProperties(a, b, QStringLiteral("container %1").arg(c));
        QCOMPARE(b->elementList().size(), a->elementList().size());
        for (int e = 0; e < a->elementList().size(); ++e) {
            QCOMPARE(b->elementList().at(e)->referenceSlide(), slide);
            compareProperties(a->elementList().at(e), b->elementList().at(e), QStringLiteral("element %1.%2").arg(c).arg(e));
        }
    }
    // The property walk skips object pointers and QML list properties, so the whole slides are
    // also written out as documents and compared as text.
    QCOMPARE(creator()->writeSlideDocument(slide), creator()->writeSlideDocument(oracle));
    // The code the slide keeps is the generator's, whatever the document said.
    QCOMPARE(slide->qmlCode(), creator()->writeSlideDocument(oracle, SlideCreator::DocumentForm::Bound));
}

} // namespace

// Each test reads a document with the QML engine first and takes that result as the oracle, then
// reads it with the slide creator. One test needs a slide from both, the other needs none from
// either.
class TestSlideReaderParity : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        presentOn();
        // A QML engine prints its warnings to standard error by default, and many documents here
        // are meant to fail in it.
        m_engine.setOutputWarningsToStandardError(false);
    }

    void bothReadersGiveEqualSlides_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<bool>("fromTempArchive");
        for (const CorpusDocument& entry : readerCorpus(creator()))
            QTest::newRow(qPrintable(entry.name)) << entry.document << entry.fromTempArchive;
    }

    void bothReadersGiveEqualSlides()
    {
        QFETCH(QString, document);
        QFETCH(bool, fromTempArchive);
        // The same seed before each read gives both readers the same identifiers.
        qsrand(4711);
        // The scoped pointers delete both slides on every way out, including the early return of a
        // failed check.
        QScopedPointer<Slide> oracle(instantiatingreader::slideFromDocument(&m_engine, document, fromTempArchive));
        // The first read may have drawn numbers from the sequence, so it is started again. In Qt 5
        // qsrand seeds the calling thread only, which means both reads have to draw their numbers
        // on this thread.
        qsrand(4711);
        QScopedPointer<Slide> slide(creator()->slideFromDocument(document, fromTempArchive));
        // A document that the engine cannot create proves nothing about parity, so the row fails
        // with its own message instead of passing as "both give none".
        QVERIFY2(oracle, "the document does not create");
        QVERIFY(slide);
        compareSlides(oracle.data(), slide.data());

        // The library takes the same tags from the same document stored in a slide file.
        const QString path = session()->context().slideTemplatesFolder() + QStringLiteral("/parity.vql");
        QFile file(path);
        // Each row writes to the same path. Truncating keeps the tail of a longer earlier document
        // out of a shorter one.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The file holds a plain first line, "vorelian", and after it the document as
        // simpleCryptString encodes it with kSlideFileKey.
        file.write("vorelian\n" + QeluCryptoUtilities::instance()->simpleCryptString(document, kSlideFileKey).toLatin1());
        // QFile buffers its writes, so the file is closed before readTags opens it by path.
        file.close();
        QVariantList tags;
        QVERIFY(TemplateTagReader::readTags(path, &tags));
        QStringList tagStrings;
        for (const QVariant& tag : qAsConst(tags))
            tagStrings.append(tag.toString());
        // List equality also covers the order of the tags and any repeated ones.
        QCOMPARE(tagStrings, oracle->tags());
    }

    // What a QML engine refuses to create, the reader refuses to read.
    void bothReadersRefuse_data()
    {
        QTest::addColumn<QString>("document");
        // Apart from "not a document", the rows are edits of this one text. QString's replace and
        // remove change nothing when the searched text is absent, so an edit that no longer
        // matches would pass the base on unedited; if the engine creates that, the row fails.
        const QString base = readData(QStringLiteral("all_kinds.qml"));
        const QString root = QStringLiteral("id: slideMainContainer");
        const QString image = QStringLiteral("id: template_imageElement_12");
        const QString audio = QStringLiteral("id: audioPlayeraudioElement_7");
        auto add = [&](const char* name, const QString& document) { QTest::newRow(name) << document; };
        add("outside the format", withLine(base, root, QStringLiteral("\tComponent.onCompleted: Qt.quit()")));
        add("not a document", QStringLiteral("hello"));
        add("audio without its module", QString(base).remove(QStringLiteral("import QtMultimedia 5.12\n")));
        // Asks for one minor version above the Qt that the test is compiled against: with Qt 5.12
        // the import becomes QtQuick 2.13.
        add("module version not installed", QString(base).replace(QStringLiteral("QtQuick 2.9"), QStringLiteral("QtQuick 2.%1").arg(QT_VERSION_MINOR + 1)));
        // The longer id is the one searched for, because "template_imageElement_12" is also the
        // beginning of "template_imageElement_123" and would match both.
        add("id used twice", QString(base).replace(QStringLiteral("id: template_imageElement_123"), QStringLiteral("id: template_imageElement_12")));
        add("two ids in one object", withLine(base, image, QStringLiteral("\t\t\tid: template_imageElement_77")));
        add("property declared twice", withLine(base, root, QStringLiteral("\tproperty int trCount: 5")));
        add("value set twice", withLine(base, root, QStringLiteral("\ttrCount: 5")));
        add("binding set twice", withLine(base, image, QStringLiteral("\t\t\tmipmap: false")));
        // Spaces around the dot do not make another name, so a reader has to compare the parsed
        // name and not the raw text.
        add("grouped binding twice", withLine(base, QStringLiteral("id: tmpText_textElement_101"), QStringLiteral("\t\t\t\tfont . bold: false")));
        add("handler twice", withLine(base, image, QStringLiteral("\t\t\tonVisibleChanged: element.setEffectiveVisible(visible)")));
        add("final property declared", withLine(base, root, QStringLiteral("\tproperty int visible: 1")));
        add("property name in capitals", withLine(base, root, QStringLiteral("\tproperty int Trials: 1")));
        add("string for an int", QString(base).replace(QStringLiteral("property int trCount: 4"), QStringLiteral("property int trCount: \"4\"")));
        add("fraction for an int", QString(base).replace(QStringLiteral("property int trCount: 4"), QStringLiteral("property int trCount: 4.5")));
        // The largest 32-bit int is 2147483647, so 3000000000 is a well-formed whole number that
        // still does not fit.
        add("int out of range", QString(base).replace(QStringLiteral("property int trCount: 4"), QStringLiteral("property int trCount: 3000000000")));
        add("number for a bool", QString(base).replace(QStringLiteral("property bool stimulus: true"), QStringLiteral("property bool stimulus: 1")));
        add("bool for a string", QString(base).replace(QStringLiteral("property string slideBackgroundImage: \"qrc:/images/bg.png\""),
                                                       QStringLiteral("property string slideBackgroundImage: true")));
        // The text begins with a valid colour name, so matching just the start of it would wrongly
        // accept it.
        add("not a colour", QString(base).replace(QStringLiteral("color: \"red\""), QStringLiteral("color: \"reddish\"")));
        add("number for an enumeration", QString(base).replace(QStringLiteral("fillMode: Image.PreserveAspectFit"), QStringLiteral("fillMode: 1")));
        // The base's own source line is taken out as well. If it stayed, source would be set twice
        // and the row could be refused for that instead of for the number.
        add("number for a url", withLine(base, image, QStringLiteral("\t\t\tsource: 5")).replace(QStringLiteral("\t\t\tsource: \"file:///\" + (archiveResource ? appCore.imagesArchivePath : appCore.tempImagesArchivePath) + \"/\" + element.name\n"), QString()));
        add("binding the type lacks", withLine(base, QStringLiteral("id: template_containerElement_101"), QStringLiteral("\t\tcolor: \"red\"")));
        add("handler the type lacks", withLine(base, audio, QStringLiteral("\t\t\t\tonVisibleChanged: {}")));
        add("handler of an undeclared property", withLine(base, image, QStringLiteral("\t\t\tonPlayAudioChanged: {}")));
        // The inner call declares font as an int, and the outer one then sets font.bold, a member
        // that an int does not have.
        add("grouped property on a declared one", withLine(withLine(base, QStringLiteral("id: tmpText_textElement_101"), QStringLiteral("\t\t\t\tproperty int font: 1")),
                                                           QStringLiteral("id: tmpText_textElement_101"), QStringLiteral("\t\t\t\tfont.bold: true")));
        add("object where a number goes", QString(base).replace(QStringLiteral("property int trCount: 4"), QStringLiteral("property int trCount: Item {}")));
        add("gradient holding an item", QString(base).replace(QStringLiteral("GradientStop { position: 0.0;  color: slideGradientFrom }"), QStringLiteral("Item {}")));
        add("child of an audio player", withLine(base, audio, QStringLiteral("\t\t\t\tItem {}")));
        // The doubled backslash of the C++ literal puts \1 into the document, an octal escape,
        // which QML strings do not allow.
        add("escape the lexer refuses", QString(base).replace(QStringLiteral("\"face one.jpg\""), QStringLiteral("\"face\\1.jpg\"")));
        add("malformed number", QString(base).replace(QStringLiteral("property int zz: 10"), QStringLiteral("property int zz: 1.2.3")));
    }

    void bothReadersRefuse()
    {
        QFETCH(QString, document);
        QScopedPointer<Slide> oracle(instantiatingreader::slideFromDocument(&m_engine, document, false));
        // Checked before the other reader runs, so a row whose document the engine does accept is
        // reported as a wrong row and not as a parity failure. Only the refusal is compared, not
        // the reason for it.
        QVERIFY2(!oracle, "a QML engine creates the document");
        QScopedPointer<Slide> slide(creator()->slideFromDocument(document, false));
        QVERIFY(!slide);
    }

private:
    QQmlEngine m_engine;
};

VORELIAN_TEST_MAIN(TestSlideReaderParity)
#include "tst_slidereaderparity.moc"
