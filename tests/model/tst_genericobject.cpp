/*
 * Pins down what elements, slides and archive items inherit from their common base classes.
 * Table-driven tests build one object per row and compare its type code, type name and media flag,
 * while the others drive setters directly and count signals with a spy. The time tests follow one
 * path: updateTimes hands an object the current local and global time, and a later visibility
 * change copies them into its log record, if it has one. So updateTimes has to come before the
 * visibility call whose stamp is checked.
 */
#include "testmain.h"
#include "testsession.h"

#include "model/archiveaudio.h"
#include "model/archiveimage.h"
#include "model/archivetext.h"
#include "model/audioelement.h"
#include "model/containerelement.h"
#include "model/imageelement.h"
#include "model/slide.h"
#include "model/templateslide.h"
#include "model/textelement.h"

#include <QSignalSpy>

#include <functional>
#include <memory>

using ObjectFactory = std::function<GenericObject*()>;
Q_DECLARE_METATYPE(ObjectFactory)

// Base classes: fields, type codes, tags, times and the visibility stamps.
class TestGenericObject : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs these slots by name: typeCodes_data fills the table, then typeCodes runs once
    // for each of its rows. Renaming one half alone would cut the test off from its table.
    void typeCodes_data();
    void typeCodes();
    void typeNameOfStoredCode_data();
    void typeNameOfStoredCode();
    void editingElementDefaults();
    void sourcePath_data();
    void sourcePath();
    void tags();
    void isSelectedAlwaysEmits();
    void updateTimesKeepsFirstGlobal();
    void visibilityStamps();
    void itemVisibilityStampsNothing();
    void stampsNeedARecord();
    void durationTrace();

private:
    TestSession m_session;
};

void TestGenericObject::typeCodes_data()
{
    // Rows hold a factory instead of an object, so nothing is built until the row runs and each
    // run owns a fresh object.
    QTest::addColumn<ObjectFactory>("make");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("typeName");
    QTest::addColumn<bool>("isMedia");

    QTest::newRow("image") << ObjectFactory([] { return new ImageElement; }) << 0 << "Image" << true;
    QTest::newRow("audio") << ObjectFactory([] { return new AudioElement; }) << 2 << "Audio" << true;
    QTest::newRow("text") << ObjectFactory([] { return new TextElement; }) << 3 << "Text" << true;
    // Containers and slides share code 5, so the code alone can't tell them apart; isMedia is true
    // for the container and false for the slide.
    QTest::newRow("container") << ObjectFactory([] { return new ContainerElement; }) << 5 << "Unknown" << true;
    QTest::newRow("slide") << ObjectFactory([] { return new Slide; }) << 5 << "Unknown" << false;
    QTest::newRow("library slide") << ObjectFactory([] { return new TemplateSlide; }) << 6 << "Unknown" << false;
    // Archive items answer by constant; their stored code is never set.
    QTest::newRow("archive image") << ObjectFactory([] { return new ArchiveImage; }) << 0 << "Unknown" << false;
    // Archive audio answers 1 while an audio element answers 2, so codes must not be compared
    // across the two families. The name is still Unknown, although a stored 1 is called Video,
    // because names are derived from the stored code.
    QTest::newRow("archive audio") << ObjectFactory([] { return new ArchiveAudio; }) << 1 << "Unknown" << false;
    QTest::newRow("archive text") << ObjectFactory([] { return new ArchiveText; }) << 3 << "Unknown" << false;
}

void TestGenericObject::typeCodes()
{
    QFETCH(ObjectFactory, make);
    QFETCH(int, type);
    QFETCH(QString, typeName);
    QFETCH(bool, isMedia);

    std::unique_ptr<GenericObject> object(make());
    QCOMPARE(object->type(), type);
    QCOMPARE(object->property("type").toInt(), type);
    QCOMPARE(object->typeName(), typeName);
    QCOMPARE(object->isMedia(), isMedia);
    QVERIFY(!object->infoLog());
    QCOMPARE(object->localTime(), qint64(-1));
    QCOMPARE(object->globalTime(), qint64(-1));
}

void TestGenericObject::typeNameOfStoredCode_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("name");
    // Codes 0, 2 and 3 get their names checked in typeCodes. Here 1 and 4 have names too, while -1
    // and 6, on either side of the named codes, give Unknown.
    QTest::newRow("-1") << -1 << "Unknown";
    QTest::newRow("1") << 1 << "Video";
    QTest::newRow("4") << 4 << "Input";
    QTest::newRow("6") << 6 << "Unknown";
}

void TestGenericObject::typeNameOfStoredCode()
{
    QFETCH(int, code);
    QFETCH(QString, name);
    // Storing a code on a taggable object changes the name but never its virtual type.
    TemplateSlide slide;
    slide.setType(code);
    QCOMPARE(slide.typeName(), name);
    QCOMPARE(slide.type(), 6);
}

void TestGenericObject::editingElementDefaults()
{
    ImageElement image;
    QCOMPARE(image.id(), QStringLiteral("imageElement_%1").arg(image.randomId()));
    QVERIFY(image.archiveResource());
    QVERIFY(!image.runtimeElement());
    QCOMPARE(image.index(), -1);
    QCOMPARE(image.duration(), 0);
    QCOMPARE(image.startPresentationTime(), 0);
    QVERIFY(!image.visible());
    QVERIFY(!image.selected());

    AudioElement audio;
    TextElement text;
    ContainerElement container;
    QCOMPARE(audio.id(), QStringLiteral("audioElement_%1").arg(audio.randomId()));
    QCOMPARE(text.id(), QStringLiteral("textElement_%1").arg(text.randomId()));
    QCOMPARE(container.id(), QStringLiteral("containerElement_%1").arg(container.randomId()));
}

void TestGenericObject::sourcePath_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("read");
    QTest::newRow("plain path") << "C:/Users/me/Slides/a.vql" << "file:///C:/Users/me/Slides/a.vql";
    QTest::newRow("file url") << "file:///C:/Users/me/a.png" << "file:///C:/Users/me/a.png";
    QTest::newRow("url inside") << "x/file:///y" << "x/file:///y";
    QTest::newRow("resource") << "qrc:/images/red_cross.png" << "qrc:/images/red_cross.png";
    QTest::newRow("empty") << "" << "file:///";
}

void TestGenericObject::sourcePath()
{
    QFETCH(QString, stored);
    QFETCH(QString, read);
    ArchiveImage item;
    item.setSourcePath(stored);
    QCOMPARE(item.sourcePath(), read);
}

// addTag refuses a tag that is already there and compares case-sensitively, so faces and Faces
// coexist. setTags is silent when it is given the same list again. removeTag leaves no copy of the
// tag behind and emits even if there was none to remove.
void TestGenericObject::tags()
{
    ArchiveText item;
    QSignalSpy spy(&item, &GenericTaggableObject::tagsChanged);
    item.addTag(QStringLiteral("All"));
    item.addTag(QStringLiteral("faces"));
    item.addTag(QStringLiteral("faces"));
    QCOMPARE(spy.count(), 2);
    item.addTag(QStringLiteral("Faces"));
    QCOMPARE(item.tags(), QStringList({"All", "faces", "Faces"}));

    item.setTags({"All", "faces", "faces"});
    spy.clear();
    item.setTags({"All", "faces", "faces"});
    QCOMPARE(spy.count(), 0);

    item.removeTag(QStringLiteral("faces"));
    QCOMPARE(item.tags(), QStringList({"All"}));
    item.removeTag(QStringLiteral("absent"));
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.last().first().toStringList(), QStringList({"All"}));
}

void TestGenericObject::isSelectedAlwaysEmits()
{
    ArchiveAudio item;
    QSignalSpy spy(&item, &GenericTaggableObject::isSelectedChanged);
    item.setIsSelected(false);
    item.setIsSelected(true);
    item.setIsSelected(true);
    QCOMPARE(spy.count(), 3);
}

// The global time moves only together with the local one. The second call brings local 100 again,
// so global stays 5100 instead of becoming 5200; local 101 then lets 5201 in.
void TestGenericObject::updateTimesKeepsFirstGlobal()
{
    ImageElement image;
    image.updateTimes(100, 5100);
    image.updateTimes(100, 5200);
    QCOMPARE(image.localTime(), qint64(100));
    QCOMPARE(image.globalTime(), qint64(5100));
    image.updateTimes(101, 5201);
    QCOMPARE(image.globalTime(), qint64(5201));
}

void TestGenericObject::visibilityStamps()
{
    TextElement text(nullptr, true);
    InfoLog* record = text.infoLog();
    QVERIFY(record);
    QSignalSpy visibleSpy(&text, &GenericElement::visibleChanged);

    // setVisible takes no time of its own. It stamps what the last updateTimes left, here 1200 as
    // the start and 200 as the local start.
    text.updateTimes(200, 1200);
    text.setVisible(true);
    QCOMPARE(record->startTime(), qint64(1200));
    QCOMPARE(record->localStartTime(), qint64(200));

    // Already visible: the record keeps its first start.
    QSignalSpy startSpy(record, &InfoLog::startTimeChanged);
    text.updateTimes(300, 1300);
    text.setVisible(true);
    QCOMPARE(record->startTime(), qint64(1200));
    QCOMPARE(startSpy.count(), 0);

    text.updateTimes(2200, 3200);
    text.setVisible(false);
    QCOMPARE(record->endTime(), qint64(3200));
    QCOMPARE(record->localEndTime(), qint64(2200));
    // 3200 - 1200, from the global times; the local pair, 2200 - 200, spans the same 2000.
    QCOMPARE(record->deltaTime(), qint64(2000));
    QCOMPARE(visibleSpy.count(), 2);
    QCOMPARE(record->effectiveStartTime(), qint64(-1));
}

void TestGenericObject::itemVisibilityStampsNothing()
{
    // The documents' hooks fire when an item's visibility changes, frames before the screen
    // shows it: the effective times come from the run window's frames instead.
    AudioElement audio(nullptr, true);
    InfoLog* record = audio.infoLog();
    audio.updateTimes(40, 1040);
    audio.setEffectiveVisible(true);
    audio.updateTimes(540, 1540);
    audio.setEffectiveVisible(false);
    QCOMPARE(record->effectiveStartTime(), qint64(-1));
    QCOMPARE(record->effectiveEndTime(), qint64(-1));
    QVERIFY(!audio.visible());
    QCOMPARE(record->startTime(), qint64(-1));
}

// Without a record the visibility calls have nowhere to write a stamp, yet they must be accepted
// and setVisible must still change the flag.
void TestGenericObject::stampsNeedARecord()
{
    ImageElement image;
    image.updateTimes(10, 20);
    image.setEffectiveVisible(true);
    image.setVisible(true);
    QVERIFY(image.visible());
    QVERIFY(!image.infoLog());
}

void TestGenericObject::durationTrace()
{
    ImageElement image;
    QSignalSpy spy(&image, &GenericElement::durationChanged);
    // The expectation has to be placed before the call, and the test fails if the message never
    // comes. The 0 at its end is the image's type code.
    QTest::ignoreMessage(QtDebugMsg, "setDuration 300 type 0");
    image.setDuration(300);
    image.setDuration(300);
    QCOMPARE(spy.count(), 1);
}

VORELIAN_TEST_MAIN(TestGenericObject)
#include "tst_genericobject.moc"
