/*
 * Tests the image, audio and text elements: which setters emit, how the loaders fill an element,
 * what a copy takes over and how the text element names its enumeration values. The signal tests
 * go through the property system, so one body serves all three kinds, with the table supplying
 * factory, property name and value. The copy tests rest on one distinction: a copy is a run
 * element with its own log record, unless the second constructor argument is false, which gives an
 * editing element without one.
 */
#include "testmain.h"
#include "testsession.h"

#include "model/audioelement.h"
#include "model/imageelement.h"
#include "model/textelement.h"

#include <QMetaProperty>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <functional>
#include <memory>

using ElementFactory = std::function<GenericElement*()>;
Q_DECLARE_METATYPE(ElementFactory)

class TestMediaElements : public QObject
{
    Q_OBJECT

private slots:
    void setterEmissions_data();
    void setterEmissions();
    void loadersAlwaysEmit();
    void addText();
    void runtimeElementHasRecord();
    void runtimeCopies();
    void enumerationNames_data();
    void enumerationNames();

private:
    TestSession m_session;
};

// Images compare before they emit, so two equal writes give one signal. Audio and text elements
// emit on both writes in these rows, even though the second changes nothing, so a handler that
// writes the same value back would trigger itself again.
void TestMediaElements::setterEmissions_data()
{
    QTest::addColumn<ElementFactory>("make");
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("emissions");

    // Declared as ElementFactory and not auto, because a value streamed into a row has to match
    // the type of its column.
    const ElementFactory image = [] { return new ImageElement; };
    const ElementFactory audio = [] { return new AudioElement; };
    const ElementFactory text = [] { return new TextElement; };
    QTest::newRow("image fillMode") << image << QByteArray("fillMode") << QVariant(2) << 1;
    QTest::newRow("image name") << image << QByteArray("name") << QVariant("a") << 1;
    QTest::newRow("image image") << image << QByteArray("image") << QVariant("a.png") << 1;
    QTest::newRow("audio name") << audio << QByteArray("name") << QVariant("a") << 2;
    QTest::newRow("audio audio") << audio << QByteArray("audio") << QVariant("a.mp3") << 2;
    QTest::newRow("audio audioState") << audio << QByteArray("audioState") << QVariant(1) << 2;
    const QList<QPair<QByteArray, QVariant>> textFields = {
        {"name", "a"}, {"textSource", "hello"}, {"fontFamily", "Arial"}, {"colorText", "black"},
        {"pixelSizeP", 5}, {"wrapMode", 3}, {"textVAlign", 128}, {"textHAlign", 4},
        {"isBold", false}, {"textPath", "C:/a.txt"}};
    for (const auto& field : textFields)
        QTest::addRow("text %s", field.first.constData()) << text << field.first << field.second << 2;
}

void TestMediaElements::setterEmissions()
{
    QFETCH(ElementFactory, make);
    QFETCH(QByteArray, property);
    QFETCH(QVariant, value);
    QFETCH(int, emissions);

    std::unique_ptr<GenericElement> element(make());
    const QMetaObject* meta = element->metaObject();
    const QMetaProperty prop = meta->property(meta->indexOfProperty(property));
    QVERIFY(prop.isValid() && prop.hasNotifySignal());
    QSignalSpy spy(element.get(), QByteArray("2" + prop.notifySignal().methodSignature()).constData());
    QVERIFY(prop.write(element.get(), value));
    // The second write is the one under test: it brings nothing new, so a further signal shows a
    // setter that doesn't compare.
    QVERIFY(prop.write(element.get(), value));
    QCOMPARE(spy.count(), emissions);
    QCOMPARE(prop.read(element.get()), value);
}

void TestMediaElements::loadersAlwaysEmit()
{
    ImageElement image;
    image.setImage("a.png");
    QSignalSpy imageSpy(&image, &ImageElement::imageChanged);
    image.setImage("a.png");
    QCOMPARE(imageSpy.count(), 0);
    // addImage differs from setImage: given the a.png that is already set, setImage stays silent
    // while addImage still emits. It also sets the duration in the same call.
    image.addImage("a.png", 4000);
    QCOMPARE(imageSpy.count(), 1);
    QCOMPARE(image.duration(), 4000);

    AudioElement audio;
    QSignalSpy audioSpy(&audio, &AudioElement::audioChanged);
    audio.addAudio("file:///C:/s.mp3", 3000, 500);
    QCOMPARE(audioSpy.count(), 1);
    QCOMPARE(audio.audio(), QStringLiteral("file:///C:/s.mp3"));
    QCOMPARE(audio.duration(), 3000);
}

void TestMediaElements::addText()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("greeting.txt");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The umlaut, the sharp s and the check mark take more than one byte each in UTF-8, so the
    // comparison fails if the file is decoded with a one-byte encoding.
    const QString content = QStringLiteral("Grüße ✓\nzweite Zeile");
    file.write(content.toUtf8());
    // Closing writes out the buffered bytes; without it addText could read an empty or partial
    // file.
    file.close();

    TextElement text;
    QSignalSpy spy(&text, &TextElement::textSourceChanged);
    text.addText("file:///" + path, 2000);
    QCOMPARE(text.textSource(), content);
    QCOMPARE(text.duration(), 2000);
    // addText takes over the content but doesn't note where it came from.
    QCOMPARE(text.textPath(), QString());
    QCOMPARE(spy.count(), 1);

    // A plain path works like the file URL. It loads equal content and still emits, which is the
    // second of the three signals counted at the end.
    text.addText(path, 2000);
    QCOMPARE(text.textSource(), content);

    // A file that can't be read isn't rejected: the old text gives way to an empty one, the new
    // duration is taken over and the signal is sent.
    text.addText("file:///" + dir.filePath("missing.txt"), 3000);
    QCOMPARE(text.textSource(), QString());
    QCOMPARE(text.duration(), 3000);
    QCOMPARE(spy.count(), 3);
}

void TestMediaElements::runtimeElementHasRecord()
{
    ImageElement editing;
    ImageElement runtime(nullptr, true);
    QVERIFY(!editing.infoLog());
    QVERIFY(runtime.infoLog());
    QVERIFY(runtime.runtimeElement());
    // The element is both source and parent of its record, so the record is deleted with it.
    QCOMPARE(runtime.infoLog()->sourceElement(), &runtime);
    QCOMPARE(runtime.infoLog()->parent(), &runtime);
}

void TestMediaElements::runtimeCopies()
{
    ImageElement image;
    image.setFillMode(2);
    image.setName("a.png");
    image.addImage("file:///a.png", 1500);
    image.setStartPresentationTime(10);
    image.setIndex(3);
    image.setMd5("ab");
    image.setOriginalFileName("cat.png");
    image.setArchiveResource(false);
    ImageElement imageCopy(image);
    QCOMPARE(imageCopy.fillMode(), 2);
    QCOMPARE(imageCopy.name(), QStringLiteral("a.png"));
    QCOMPARE(imageCopy.image(), QStringLiteral("file:///a.png"));
    QCOMPARE(imageCopy.duration(), 1500);
    QCOMPARE(imageCopy.startPresentationTime(), 10);
    QCOMPARE(imageCopy.index(), 3);
    QCOMPARE(imageCopy.md5(), QStringLiteral("ab"));
    QCOMPARE(imageCopy.originalFileName(), QStringLiteral("cat.png"));
    QVERIFY(!imageCopy.archiveResource());
    // Both ids are taken over, not drawn anew, so an id doesn't tell a run copy from its original.
    QCOMPARE(imageCopy.id(), image.id());
    QCOMPARE(imageCopy.randomId(), image.randomId());
    QCOMPARE(imageCopy.type(), 0);
    QVERIFY(imageCopy.isMedia());
    QVERIFY(imageCopy.runtimeElement());
    QVERIFY(imageCopy.infoLog());
    // A copy has no parent, so whoever makes one has to see to its deletion; here the stack does.
    QCOMPARE(imageCopy.parent(), nullptr);
    QVERIFY(!image.runtimeElement());
    QVERIFY(!image.infoLog());

    // A copy of a copy still has exactly one record.
    ImageElement second(imageCopy);
    QCOMPARE(second.findChildren<InfoLog*>().count(), 1);
    // Only run copies carry records, whatever they were copied from.
    ImageElement editingCopy(imageCopy, false);
    QVERIFY(!editingCopy.runtimeElement());
    QVERIFY(!editingCopy.infoLog());
    QCOMPARE(editingCopy.image(), QStringLiteral("file:///a.png"));

    AudioElement audio;
    audio.setName("s.mp3");
    audio.setAudio("file:///s.mp3");
    audio.setAudioState(0);
    AudioElement audioCopy(audio);
    QCOMPARE(audioCopy.name(), QStringLiteral("s.mp3"));
    QCOMPARE(audioCopy.audio(), QStringLiteral("file:///s.mp3"));
    // The original's state 0 is not taken over; the run copy reads 1.
    QCOMPARE(audioCopy.audioState(), 1);
    QCOMPARE(audioCopy.type(), 2);
    QVERIFY(audioCopy.infoLog());
    QVERIFY(!AudioElement(audioCopy, false).infoLog());

    TextElement text;
    text.setName("t.txt");
    text.setTextSource("hello");
    text.setFontFamily("Courier");
    text.setColorText("red");
    // These four numbers differ from each other, so a copy that swapped two of the fields would
    // fail the list comparison below.
    text.setPixelSizeP(7);
    text.setWrapMode(1);
    text.setTextVAlign(32);
    text.setTextHAlign(2);
    text.setIsBold(true);
    text.setTextPath("C:/t.txt");
    TextElement textCopy(text);
    QCOMPARE(textCopy.name(), QStringLiteral("t.txt"));
    QCOMPARE(textCopy.textSource(), QStringLiteral("hello"));
    QCOMPARE(textCopy.fontFamily(), QStringLiteral("Courier"));
    QCOMPARE(textCopy.colorText(), QStringLiteral("red"));
    QCOMPARE(QList<int>({textCopy.pixelSizeP(), textCopy.wrapMode(), textCopy.textVAlign(), textCopy.textHAlign()}),
             QList<int>({7, 1, 32, 2}));
    QVERIFY(textCopy.isBold());
    // A run copy carries the text itself but not the path, unlike the editing copy below.
    QCOMPARE(textCopy.textPath(), QString());
    QVERIFY(textCopy.runtimeElement());
    QVERIFY(textCopy.infoLog());
    // An editing copy keeps the file the text came from.
    TextElement textEditingCopy(text, false);
    QVERIFY(!textEditingCopy.infoLog());
    QCOMPARE(textEditingCopy.textPath(), QStringLiteral("C:/t.txt"));
    QCOMPARE(text.textPath(), QStringLiteral("C:/t.txt"));
}

// Wrap mode 2 falls back to Text.NoWrap, like 0. Alignment 0 means centred: AlignVCenter from the
// vertical getter, AlignHCenter from the horizontal one. For the other alignment values listed,
// both getters use the same names, so textVAlign 1 gives Text.AlignLeft even though that is a
// horizontal alignment.
void TestMediaElements::enumerationNames_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("name");

    QTest::newRow("wrap 0") << QByteArray("wrapMode") << 0 << "Text.NoWrap";
    QTest::newRow("wrap 1") << QByteArray("wrapMode") << 1 << "Text.WordWrap";
    QTest::newRow("wrap 2") << QByteArray("wrapMode") << 2 << "Text.NoWrap";
    QTest::newRow("wrap 3") << QByteArray("wrapMode") << 3 << "Text.WrapAnywhere";
    QTest::newRow("wrap 4") << QByteArray("wrapMode") << 4 << "Text.Wrap";
    QTest::newRow("v 0") << QByteArray("textVAlign") << 0 << "Text.AlignVCenter";
    QTest::newRow("v 1") << QByteArray("textVAlign") << 1 << "Text.AlignLeft";
    QTest::newRow("v 2") << QByteArray("textVAlign") << 2 << "Text.AlignRight";
    QTest::newRow("v 4") << QByteArray("textVAlign") << 4 << "Text.AlignHCenter";
    QTest::newRow("v 32") << QByteArray("textVAlign") << 32 << "Text.AlignTop";
    QTest::newRow("v 64") << QByteArray("textVAlign") << 64 << "Text.AlignBottom";
    QTest::newRow("v 128") << QByteArray("textVAlign") << 128 << "Text.AlignVCenter";
    QTest::newRow("h 0") << QByteArray("textHAlign") << 0 << "Text.AlignHCenter";
    QTest::newRow("h 1") << QByteArray("textHAlign") << 1 << "Text.AlignLeft";
    QTest::newRow("h 2") << QByteArray("textHAlign") << 2 << "Text.AlignRight";
    QTest::newRow("h 4") << QByteArray("textHAlign") << 4 << "Text.AlignHCenter";
    QTest::newRow("h 32") << QByteArray("textHAlign") << 32 << "Text.AlignTop";
    QTest::newRow("h 64") << QByteArray("textHAlign") << 64 << "Text.AlignBottom";
    QTest::newRow("h 128") << QByteArray("textHAlign") << 128 << "Text.AlignVCenter";
}

void TestMediaElements::enumerationNames()
{
    QFETCH(QByteArray, field);
    QFETCH(int, value);
    QFETCH(QString, name);

    TextElement text;
    // setProperty returns false for a name that isn't a declared property, so a typo in the table
    // fails here.
    QVERIFY(text.setProperty(field, value));
    const QString got = field == "wrapMode" ? text.getWrapMode()
                        : field == "textVAlign" ? text.getTextVAlign() : text.getTextHAlign();
    QCOMPARE(got, name);
}

VORELIAN_TEST_MAIN(TestMediaElements)
#include "tst_mediaelements.moc"
