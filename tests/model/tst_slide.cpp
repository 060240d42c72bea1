/*
 * Exercises a slide as the editor and a presentation use it: media go in, containers hold them,
 * times follow the TR, and a run copy is ticked while its timing records fill. Most tests build a
 * slide on the stack, add media through it and then read back its containers, their elements and
 * the signals sent. Run behaviour is tested on a copy made with true as second argument, which
 * carries records that an editing slide lacks. The last tests log what the container model
 * announces and compare its rows with the slide's own list. The TR and the settings come from one
 * session shared by all the tests, so values changed there outlive the slide of the test that
 * changed them.
 */
#include "testmain.h"
#include "testsession.h"

#include "model/audioelement.h"
#include "model/containerelement.h"
#include "model/imageelement.h"
#include "model/infolog.h"
#include "model/slide.h"
#include "model/textelement.h"

#include <QAbstractItemModelTester>
#include <QJSValue>
#include <QPointer>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

// The index must be in range, since at() does not check it in release builds. An element of
// another class would give null, which the callers here use without testing.
ContainerElement* containerAt(const Slide& slide, int i)
{
    return qobject_cast<ContainerElement*>(slide.elementList().at(i));
}

// Timing records anywhere in a slide: its own, its containers' and their media's.
int recordCount(const Slide& slide)
{
    // Yields 4 for a run copy with three single-media containers: one for the slide, none for the
    // containers, three for the media.
    int count = slide.infoLog() ? 1 : 0;
    for (int i = 0; i < slide.elementList().count(); ++i) {
        ContainerElement* container = containerAt(slide, i);
        count += container->infoLog() ? 1 : 0;
        for (GenericElement* media : container->elementList())
            count += media->infoLog() ? 1 : 0;
    }
    return count;
}

} // namespace

// Qt Test calls the private slots in the order declared; a slot ending in _data fills the table
// for the slot of the same name, which then runs once per row.
class TestSlide : public QObject
{
    Q_OBJECT

private slots:
    // A slot named init is run by Qt Test before each test function and again before each data
    // row.
    void init();

    void durationFromTr();
    void editorTrCountMovesWhatEndedWithTheSlide_data();
    void editorTrCountMovesWhatEndedWithTheSlide();
    void addMediaCreatesContainer();
    void addMediaToContainer();
    void containersAddedFromScriptStayTheSlides();
    void refusedMediaIsDiscarded();
    void removeFromEditor();
    void removeContainer();
    void moveInsideContainer();
    void ticks_data();
    void ticks();
    void visibilityRule();
    void recordsOfAShownSlide();
    void runningRestartsProgress();
    void clearResets();
    void runtimeCopy();
    void copyFromResetsSelection();
    void archiveResourceForAll();
    void deletesContainers();
    void containerModelFollowsRowByRow();
    void containerModelStartsWithTheSlidesContainers();

private:
    // Lives as long as the test object, so a setting written by one test is still there for the
    // next unless it is removed.
    TestSession m_session;
};

void TestSlide::init()
{
    // Puts the TR back to 2000 ms, which the expected times below are built on; durationFromTr
    // leaves it at 2500.
    m_session.context().setTrDuration(2000);
}

// Duration is TR count times the TR of the context: 3 x 2000 = 6000, and after the context changes
// 3 x 2500 = 7500.
void TestSlide::durationFromTr()
{
    Slide slide;
    QSignalSpy spy(&slide, &Slide::durationChanged);
    slide.setTrCount(3);
    QCOMPARE(slide.duration(), 6000);
    QCOMPARE(spy.count(), 1);
    m_session.context().setTrDuration(2500);
    QCOMPARE(slide.duration(), 7500);
    QCOMPARE(slide.property("duration").toInt(), 7500);
    // Still 1: a new TR in the context changes the value read without the slide signalling it, so
    // whoever shows the duration has to read it again.
    QCOMPARE(spy.count(), 1);
}

// Each row gives a container's start and stop, one duration per image and the TR counts before and
// after. The stop is a point on the slide's time line, not a length.
void TestSlide::editorTrCountMovesWhatEndedWithTheSlide_data()
{
    QTest::addColumn<bool>("fixedTimes");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("stop");
    QTest::addColumn<QList<int>>("durations");
    QTest::addColumn<int>("trCount");
    QTest::addColumn<int>("newTrCount");
    QTest::addColumn<int>("newStop");
    QTest::addColumn<QList<int>>("newDurations");
    // TR 2000 ms.
    QTest::newRow("filling image follows a longer slide") << true << 0 << 2000 << QList<int>{2000} << 1 << 2 << 4000 << QList<int>{4000};
    // The slide ends at 3 x 2000 = 6000, as the container does, so the stop moves to 2 x 2000 =
    // 4000. The window left is 4000 - 1000 = 3000, or 1500 for each of the two images.
    QTest::newRow("fixed times share the new window") << true << 1000 << 6000 << QList<int>{2500, 2500} << 3 << 2 << 4000 << QList<int>{1500, 1500};
    // The stop of 1500 lies before the slide's end at 2000, so the container is not tied to that
    // end and keeps its times.
    QTest::newRow("earlier stop keeps its times") << true << 0 << 1500 << QList<int>{1500} << 1 << 2 << 1500 << QList<int>{1500};
    // The images fill the container, 500 + 1500 = 2000. The new end is 6000, so the last one grows
    // to 6000 - 500 = 5500 and the first stays at 500.
    QTest::newRow("free times: last element runs on") << false << 0 << 2000 << QList<int>{500, 1500} << 1 << 3 << 6000 << QList<int>{500, 5500};
    // Here 500 + 700 = 1200 falls short of the old end at 2000. The container still moves to 4000,
    // but no element was running up to the end, so none is stretched.
    QTest::newRow("free times: elements ending early stay") << false << 0 << 2000 << QList<int>{500, 700} << 1 << 2 << 4000 << QList<int>{500, 700};
    // The container ended with the slide at 4000, but the new end of 2000 lies before its start at
    // 3000. Moving the stop would give a negative window, so the times stay.
    QTest::newRow("new end before the start changes nothing") << true << 3000 << 4000 << QList<int>{1000} << 2 << 1 << 4000 << QList<int>{1000};
}

void TestSlide::editorTrCountMovesWhatEndedWithTheSlide()
{
    QFETCH(bool, fixedTimes);
    QFETCH(int, start);
    QFETCH(int, stop);
    QFETCH(QList<int>, durations);
    QFETCH(int, trCount);
    QFETCH(int, newTrCount);
    QFETCH(int, newStop);
    QFETCH(QList<int>, newDurations);

    // The same slide changed by the editor and set as a document sets it.
    Slide edited;
    Slide read;
    // Both slides get the same contents, so a difference afterwards can come only from the way the
    // count was changed.
    for (Slide* slide : {&edited, &read}) {
        slide->setTrCount(trCount);
        auto* container = qobject_cast<ContainerElement*>(slide->addImage("a.png", "a.png", "a.png", "", 0, 0));
        // Starts at 1 because the addImage above has already made the container with the first
        // image in it.
        for (int i = 1; i < durations.size(); ++i)
            slide->addImage("b.png", "b.png", "b.png", "", 0, 0, container);
        container->setFixedTimes(fixedTimes);
        container->setStartPresentationTime(start);
        container->setDuration(stop);
        // Set last, after the container's own times, so that the elements hold exactly the row's
        // durations when the count changes.
        for (int i = 0; i < durations.size(); ++i)
            container->elementList().at(i)->setDuration(durations.at(i));
    }
    // The two calls under comparison: changeTrCount moves times that ended with the slide,
    // setTrCount stores the count and leaves the container's stop alone.
    edited.changeTrCount(newTrCount);
    read.setTrCount(newTrCount);

    QCOMPARE(edited.trCount(), newTrCount);
    QCOMPARE(containerAt(edited, 0)->duration(), newStop);
    QList<int> shares;
    for (GenericElement* element : containerAt(edited, 0)->elementList())
        shares.append(element->duration());
    QCOMPARE(shares, newDurations);
    // A TR count read from a file describes the times read with it: nothing moves.
    QCOMPARE(containerAt(read, 0)->duration(), stop);
}

// Without a target container, adding media returns the new container and not the element inside
// it. The caller has to go through elementList() to reach the image.
void TestSlide::addMediaCreatesContainer()
{
    Slide slide;
    slide.setTrCount(3);
    QSignalSpy spy(&slide, &Slide::elementsChanged);
    QObject* result = slide.addImage("file:///C:/a/0123.png", "0123.png", "cat.png", "0123", 40, 50);
    // One signal for the whole addition, although both a container and an image were made.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(slide.elementList().count(), 1);
    ContainerElement* container = containerAt(slide, 0);
    QCOMPARE(result, container);
    // The position is the one passed in; 320 x 240 is the size a container gets when nobody gives
    // one. Lists let one check cover all four numbers.
    QCOMPARE(QList<int>({container->x(), container->y(), container->width(), container->height()}),
             QList<int>({40, 50, 320, 240}));
    QCOMPARE(container->startPresentationTime(), 0);
    // The container and its single image both fill the slide: 3 x 2000 = 6000.
    QCOMPARE(container->duration(), 6000);
    QCOMPARE(container->index(), 0);
    QCOMPARE(container->referenceSlide(), &slide);
    // The container has no QObject parent, so Qt's parent-child cleanup will not free it; the
    // slide has to delete it itself, which deletesContainers checks.
    QCOMPARE(container->parent(), nullptr);

    auto* image = qobject_cast<ImageElement*>(container->elementList().first());
    QVERIFY(image);
    QCOMPARE(image->image(), QStringLiteral("file:///C:/a/0123.png"));
    QCOMPARE(image->name(), QStringLiteral("0123.png"));
    QCOMPARE(image->originalFileName(), QStringLiteral("cat.png"));
    QCOMPARE(image->md5(), QStringLiteral("0123"));
    QCOMPARE(image->duration(), 6000);
    QCOMPARE(image->referenceSlide(), &slide);
    // An element added to an editing slide is not a runtime element and has no record; both appear
    // only in run copies.
    QVERIFY(!image->runtimeElement());
    QVERIFY(!image->infoLog());
}

void TestSlide::addMediaToContainer()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("words.txt");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("Zwölf Wörter").toUtf8());
    // Closing writes the buffered text to disk before the slide reads the file through its path.
    file.close();

    Slide slide;
    // The same file is given once as a file URL and once as a plain path; both must end in the
    // same text, umlauts included, read as UTF-8.
    auto* container = qobject_cast<ContainerElement*>(slide.addText("file:///" + path, "t.txt", "words.txt", "aa", 0, 0));
    // With a target container the return value is that container, and no second one appears in the
    // slide.
    QCOMPARE(slide.addText(path, "t.txt", "words.txt", "aa", 9, 9, container), container);
    QCOMPARE(slide.elementList().count(), 1);
    QCOMPARE(container->elementList().count(), 2);
    QCOMPARE(container->subType(), 3);
    for (GenericElement* element : container->elementList()) {
        // Two elements share the container's 2000 ms, so adding the second cut the first to 1000
        // as well.
        QCOMPARE(element->duration(), 1000);
        QCOMPARE(qobject_cast<TextElement*>(element)->textSource(), QStringLiteral("Zwölf Wörter"));
    }
}

// A QObject without a parent that an invokable method returns to script normally belongs to the
// JavaScript engine, which may delete it. The containers have no parent, so the slide must keep
// ownership of them explicitly.
void TestSlide::containersAddedFromScriptStayTheSlides()
{
    Slide slide;
    // A QPointer turns null when its object is destroyed, so the check after the block is valid
    // even if the container is gone.
    QPointer<QObject> container;
    {
        QQmlEngine engine;
        // The slide is a parentless object on the stack. Without this, newQObject would hand it to
        // the engine, which would then delete memory it must not free.
        QQmlEngine::setObjectOwnership(&slide, QQmlEngine::CppOwnership);
        engine.globalObject().setProperty(QStringLiteral("slide"), engine.newQObject(&slide));
        const QJSValue made = engine.evaluate(QStringLiteral("slide.addImage('a.png', 'a.png', 'a.png', 'a', 10, 20, null)"));
        container = made.toQObject();
        QVERIFY(container);
        // The value made still refers to the container here, so this pass alone proves little; it
        // is let go at the end of the block, just before the engine is destroyed.
        engine.collectGarbage();
    }
    // The engine and whatever it owned are gone; the slide's container is not.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Deferred deletions have just been carried out, so a container marked with deleteLater would
    // show up as null here.
    QVERIFY(container);
    QCOMPARE(slide.elementList().count(), 1);
    QCOMPARE(slide.elementList().first(), container.data());
}

// A container holds one kind of media. An image offered to an audio container is turned down, yet
// the call still returns the container, so the return value does not tell the caller about the
// refusal.
void TestSlide::refusedMediaIsDiscarded()
{
    Slide slide;
    auto* container = qobject_cast<ContainerElement*>(slide.addAudio("a.mp3", "a.mp3", "a.mp3", "a", 0, 0));
    QSignalSpy spy(&slide, &Slide::elementsChanged);
    // Also an expectation: Qt Test fails the function if the announced message never arrives.
    QTest::ignoreMessage(QtDebugMsg, "Can not insert because type mismatch");
    QCOMPARE(slide.addImage("b.png", "b.png", "b.png", "b", 0, 0, container), container);
    QCOMPARE(slide.elementList().count(), 1);
    QCOMPARE(container->elementList().count(), 1);
    QCOMPARE(container->subType(), 2);
    // The list of containers did not change, so nothing is signalled.
    QCOMPARE(spy.count(), 0);
    // The image was created before it was refused; it must not linger as a child of the slide.
    QVERIFY(slide.findChildren<ImageElement*>().isEmpty());
}

// The editor's removal takes a container index and an element index. It deletes the container only
// together with its last element, and elementsChanged is sent only then.
void TestSlide::removeFromEditor()
{
    Slide slide;
    slide.addImage("a.png", "a", "a", "a", 0, 0);
    auto* two = qobject_cast<ContainerElement*>(slide.addImage("b.png", "b", "b", "b", 0, 0));
    slide.addImage("c.png", "c", "c", "c", 0, 0, two);
    slide.addImage("d.png", "d", "d", "d", 0, 0);

    QSignalSpy spy(&slide, &Slide::elementsChanged);
    QTest::ignoreMessage(QtDebugMsg, "Skipping because out of range");
    // Three containers have indexes 0 to 2, so 3 is just past the end; it must be reported and
    // ignored.
    slide.removeElemSlideEditor(3, 0);
    QCOMPARE(slide.elementList().count(), 3);

    // The container stays while it has elements.
    slide.removeElemSlideEditor(1, 0);
    QCOMPARE(slide.elementList().count(), 3);
    QCOMPARE(two->elementList().count(), 1);
    QCOMPARE(spy.count(), 0);

    QPointer<ContainerElement> gone = two;
    two->setSelected(true);
    QCOMPARE(slide.selectedElement(), two);
    QTest::ignoreMessage(QtDebugMsg, "Remove Element 1");
    // The second call removes the image that had moved up to position 0, which was the last one in
    // the container.
    slide.removeElemSlideEditor(1, 0);
    QVERIFY(gone.isNull());
    QCOMPARE(slide.elementList().count(), 2);
    // The container behind the removed one moves from 2 to 1, and its stored index has to follow
    // its place in the list.
    QCOMPARE(containerAt(slide, 1)->index(), 1);
    // The deleted container was the selected one, so the selection must be dropped or it would
    // point at freed memory.
    QCOMPARE(slide.selectedElement(), nullptr);
    QCOMPARE(spy.count(), 1);
}

// Removes a container with everything in it. The debug message comes before or without regard to
// the range check: index 5 is announced too, but the list keeps its two containers.
void TestSlide::removeContainer()
{
    Slide slide;
    QPointer<QObject> first = slide.addImage("a.png", "a", "a", "a", 0, 0);
    slide.addImage("b.png", "b", "b", "b", 0, 0);
    QTest::ignoreMessage(QtDebugMsg, "Remove Element 5");
    slide.removeElement(5);
    QCOMPARE(slide.elementList().count(), 2);
    QTest::ignoreMessage(QtDebugMsg, "Remove Element 0");
    slide.removeElement(0);
    // Null at once, with no event loop run in between: the container is deleted during the call.
    QVERIFY(first.isNull());
    QCOMPARE(slide.elementList().count(), 1);
    QCOMPARE(containerAt(slide, 0)->index(), 0);
}

void TestSlide::moveInsideContainer()
{
    Slide slide;
    auto* container = qobject_cast<ContainerElement*>(slide.addImage("a.png", "a", "a", "a", 0, 0));
    slide.addImage("b.png", "b", "b", "b", 0, 0, container);
    GenericElement* a = container->elementList().at(0);
    // The arguments are container, old position and new position: image a goes from 0 to 1.
    slide.movePosElemnt(0, 0, 1);
    QCOMPARE(container->elementList().at(1), a);
    QTest::ignoreMessage(QtDebugMsg, "[movePosElemnt] container not found");
    // There is only container 0, so asking for 1 must end in the message and not in an access past
    // the list.
    slide.movePosElemnt(1, 0, 1);
}

void TestSlide::ticks_data()
{
    // A previous time of -1 means that no tick came before the one tested.
    QTest::addColumn<bool>("running");
    QTest::addColumn<qint64>("previous");
    QTest::addColumn<qint64>("local");
    QTest::addColumn<bool>("processed");

    // Time 0 is the exception to both refusals below: it is processed while the slide is stopped
    // and also when repeated. A presentation sends it before it sets the slide running.
    QTest::newRow("zero while stopped") << false << qint64(-1) << qint64(0) << true;
    QTest::newRow("zero again") << true << qint64(0) << qint64(0) << true;
    QTest::newRow("500 while stopped") << false << qint64(-1) << qint64(500) << false;
    QTest::newRow("500 running") << true << qint64(-1) << qint64(500) << true;
    // A repeated time other than 0 is skipped, so nothing is signalled twice for the same moment.
    QTest::newRow("same time") << true << qint64(500) << qint64(500) << false;
    QTest::newRow("negative") << true << qint64(-1) << qint64(-5) << false;
}

void TestSlide::ticks()
{
    QFETCH(bool, running);
    QFETCH(qint64, previous);
    QFETCH(qint64, local);
    QFETCH(bool, processed);

    Slide slide;
    slide.addImage("a.png", "a", "a", "a", 0, 0);
    slide.setRunning(running);
    if (previous >= 0)
        slide.updateRuntime(previous, previous + 100);
    ContainerElement* container = containerAt(slide, 0);
    // Hidden by hand, since the earlier tick may have shown them; if they are visible afterwards,
    // the tick under test did it.
    container->setVisible(false);
    container->elementList().first()->setVisible(false);

    // Created after the earlier tick so that only the tested one is counted.
    QSignalSpy spy(&slide, &Slide::currentMsecChanged);
    // The offset differs from the earlier tick's 100, so a global time left over from before
    // cannot pass for the new one.
    slide.updateRuntime(local, local + 1000);
    QCOMPARE(spy.count(), processed ? 1 : 0);
    QCOMPARE(container->visible(), processed);
    QCOMPARE(container->elementList().first()->visible(), processed);
    if (processed) {
        QCOMPARE(slide.currentMsec(), int(local));
        QCOMPARE(slide.globalTime(), local + 1000);
        QCOMPARE(slide.runningProgress(), local);
        QCOMPARE(container->localTime(), local);
    }
}

// Three containers on a slide of 3 x 2000 = 6000 ms: one set to end at 8000, one filling the
// slide, one starting at 100.
void TestSlide::visibilityRule()
{
    Slide editing;
    editing.setTrCount(3);
    editing.addImage("a.png", "a", "a", "a", 0, 0);
    containerAt(editing, 0)->setDuration(8000);
    editing.addImage("b.png", "b", "b", "b", 0, 0);
    editing.addImage("c.png", "c", "c", "c", 0, 0);
    containerAt(editing, 2)->setStartPresentationTime(100);

    Slide slide(editing, true);
    InfoLog* record = slide.infoLog();
    QVERIFY(record);
    QCOMPARE(record->logSourceType(), 1);

    // The engine's order: tick 0, running, visible, then the ticks.
    slide.updateRuntime(0, 5000);
    slide.setRunning(true);
    QSignalSpy spy(&slide, &Slide::visibleChanged);
    slide.setVisible(true);
    QCOMPARE(spy.count(), 1);
    QVERIFY(slide.visible());
    // A container that outlasts the slide is shown from the slide's start, as the tick shows it.
    QVERIFY(containerAt(slide, 0)->visible());
    QVERIFY(containerAt(slide, 1)->visible());
    QVERIFY(!containerAt(slide, 2)->visible());
    QCOMPARE(record->startTime(), qint64(5000));
    QCOMPARE(record->localStartTime(), qint64(0));

    slide.updateRuntime(100, 5100);
    QVERIFY(containerAt(slide, 0)->visible());
    // At local time 100 the third container reaches its start, and the start itself counts as
    // visible.
    QVERIFY(containerAt(slide, 2)->visible());

    // The last tick falls on the slide's end; hiding then closes the record with that tick's
    // times, giving 11000 - 5000 = 6000.
    slide.updateRuntime(6000, 11000);
    slide.setVisible(false);
    for (GenericElement* container : slide.elementList())
        QVERIFY(!container->visible());
    QCOMPARE(record->endTime(), qint64(11000));
    QCOMPARE(record->localEndTime(), qint64(6000));
    QCOMPARE(record->deltaTime(), qint64(6000));
    // Hiding a hidden slide is no change: the spy stays at 2, one for showing and one for hiding.
    slide.setVisible(false);
    QCOMPARE(spy.count(), 2);
}

void TestSlide::recordsOfAShownSlide()
{
    // Made when the TR was longer: the container outlasts the slide.
    Slide editing;
    editing.setTrCount(3);
    editing.addImage("a.png", "a", "a", "a", 0, 0);
    containerAt(editing, 0)->setDuration(8000);

    Slide slide(editing, true);
    // The record belongs to the image, not to its container, which has none in a run copy.
    InfoLog* record = containerAt(slide, 0)->elementList().first()->infoLog();
    QVERIFY(record);
    // Counting the signals reveals a record that is closed and reopened, which the final times
    // alone could hide.
    QSignalSpy ends(record, &InfoLog::endTimeChanged);
    QSignalSpy starts(record, &InfoLog::startTimeChanged);

    slide.updateRuntime(0, 5000);
    slide.setRunning(true);
    slide.setVisible(true);
    slide.updateRuntime(1, 5001);
    // Shown once from the slide's start: not closed at the start and opened again a tick later.
    QCOMPARE(starts.count(), 1);
    QCOMPARE(ends.count(), 0);
    QCOMPARE(record->startTime(), qint64(5000));
    QCOMPARE(record->localStartTime(), qint64(0));

    slide.updateRuntime(6000, 11000);
    slide.setRunning(false);
    slide.setVisible(false);
    // The tick at the end, the stop and the hiding all come at the same moment, but the record may
    // be closed only once.
    QCOMPARE(ends.count(), 1);
    QCOMPARE(record->endTime(), qint64(11000));
    QCOMPARE(record->deltaTime(), qint64(6000));
}

// Setting a slide running again starts its progress from 0, and the new progress is announced
// before the running state.
void TestSlide::runningRestartsProgress()
{
    Slide slide;
    slide.setRunning(true);
    slide.updateRuntime(500, 500);
    QCOMPARE(slide.runningProgress(), qint64(500));
    slide.setRunning(false);

    // Both spies start after the stop, so they count the restart alone.
    QSignalSpy progress(&slide, &Slide::runningProgressChanged);
    QSignalSpy running(&slide, &Slide::runningChanged);
    // Runs while runningChanged is being sent: progress must have been signalled by then, so that
    // a listener does not see a running slide with the 500 of the last run.
    connect(&slide, &Slide::runningChanged, this, [&] { QCOMPARE(progress.count(), 1); });
    slide.setRunning(true);
    QCOMPARE(running.count(), 1);
    QCOMPARE(progress.count(), 1);
    QCOMPARE(progress.first().first().toLongLong(), 0);
    QCOMPARE(slide.runningProgress(), qint64(0));
}

void TestSlide::clearResets()
{
    // Written before the slide is made, because a new slide takes its background from these
    // settings.
    m_session.settings()->setValue("defaultSlideBackgroundColor", "#123456");
    m_session.settings()->setValue("defaultSliderBackGroundType", 1);
    Slide slide;
    QCOMPARE(slide.tags(), QStringList({"All"}));
    QVERIFY(!slide.stimulus());
    QCOMPARE(slide.backGroundColor(), QStringLiteral("#123456"));
    QCOMPARE(slide.backgroundType(), 1);

    slide.addImage("a.png", "a", "a", "a", 0, 0);
    QPointer<QObject> container = slide.addImage("b.png", "b", "b", "b", 0, 0);
    containerAt(slide, 1)->setSelected(true);
    // A run copy is used so that clear has a record to drop as well.
    Slide copy(slide, true);
    copy.addTag("faces");
    copy.setTrCount(4);
    copy.setSlideIndex(3);
    copy.setName("x");
    copy.setTemplateSlide(false);
    copy.setBackGroundColor("red");
    copy.setBackgroundImageMd5("ff");
    copy.setSourcePath("C:/s.vql");
    copy.setOriginalFileName("lib");
    copy.setQmlCode("Item {}");
    QVERIFY(copy.infoLog());

    // Changed between construction and clear, to show that clear reads the setting afresh and does
    // not return to the colour the slide began with.
    m_session.settings()->setValue("defaultSlideBackgroundColor", "#654321");
    QSignalSpy tags(&copy, &GenericTaggableObject::tagsChanged);
    copy.clear();
    QCOMPARE(copy.tags(), QStringList({"All"}));
    QVERIFY(tags.count() >= 1);
    QVERIFY(copy.elementList().isEmpty());
    QCOMPARE(copy.trCount(), 1);
    // Not the state of a new slide: the one made above has stimulus off, while clear leaves it on.
    QVERIFY(copy.stimulus());
    QVERIFY(copy.templateSlide());
    QCOMPARE(copy.slideIndex(), -1);
    QCOMPARE(copy.name(), QString());
    QCOMPARE(copy.qmlCode(), QString());
    QCOMPARE(copy.backgroundImageMd5(), QString());
    QCOMPARE(copy.backGroundColor(), QStringLiteral("#654321"));
    QVERIFY(!copy.infoLog());
    QCOMPARE(copy.selectedElement(), nullptr);
    // The source path and the original file name survive clear. The path comes back as a file URL
    // because the setter turned the plain path into one.
    QCOMPARE(copy.sourcePath(), QStringLiteral("file:///C:/s.vql"));
    QCOMPARE(copy.originalFileName(), QStringLiteral("lib"));
    // The source is untouched by its copy's clear.
    QVERIFY(!container.isNull());
    QCOMPARE(slide.elementList().count(), 2);

    // The session outlives this test, so the keys are removed to give later slides the usual
    // defaults.
    m_session.settings()->remove("defaultSlideBackgroundColor");
    m_session.settings()->remove("defaultSliderBackGroundType");
}

// A run copy must match its source closely enough to be traced back to it, yet share no object
// with it. Tags, MD5 and selection stay behind.
void TestSlide::runtimeCopy()
{
    Slide source;
    source.setTrCount(2);
    source.setName("s_1");
    source.setOriginalFileName("lib");
    source.setSourcePath("C:/lib.vql");
    source.setMd5("abc");
    source.addTag("faces");
    source.setStimulus(true);
    source.setSlideIndex(4);
    source.addImage("a.png", "a", "a.png", "a", 0, 0);
    auto* texts = qobject_cast<ContainerElement*>(source.addText("none.txt", "t", "t.txt", "t", 0, 0));
    qobject_cast<TextElement*>(texts->elementList().first())->setTextPath("C:/t.txt");
    source.addAudio("s.mp3", "s", "s.mp3", "s", 0, 0);

    Slide copy(source, true);
    QVERIFY(copy.infoLog());
    QVERIFY(!source.infoLog());
    QCOMPARE(copy.parent(), source.parent());
    QCOMPARE(copy.elementList().count(), 3);
    QCOMPARE(copy.name(), QStringLiteral("s_1"));
    QCOMPARE(copy.originalFileName(), QStringLiteral("lib"));
    QCOMPARE(copy.trCount(), 2);
    QCOMPARE(copy.slideIndex(), 4);
    QVERIFY(copy.stimulus());
    QVERIFY(copy.tags().isEmpty());
    QCOMPARE(copy.md5(), QString());
    QCOMPARE(copy.selectedElement(), nullptr);
    QCOMPARE(copy.runningProgress(), qint64(0));

    for (int i = 0; i < 3; ++i) {
        ContainerElement* original = containerAt(source, i);
        ContainerElement* container = containerAt(copy, i);
        QVERIFY(container != original);
        // The ids are the same although the objects differ, so what happens to a copy can be
        // matched to the element it came from.
        QCOMPARE(container->id(), original->id());
        QCOMPARE(container->randomId(), original->randomId());
        QVERIFY(container->runtimeElement());
        QVERIFY(!container->infoLog());
        QCOMPARE(container->referenceSlide(), &copy);
        QCOMPARE(container->index(), i);
        GenericElement* media = container->elementList().first();
        GenericElement* originalMedia = original->elementList().first();
        QCOMPARE(media->id(), originalMedia->id());
        QCOMPARE(media->randomId(), originalMedia->randomId());
        QVERIFY(media->runtimeElement());
        // Records sit on the media and on the slide itself; the containers between them have none.
        QVERIFY(media->infoLog());
        QCOMPARE(media->referenceSlide(), &copy);
        QVERIFY(!originalMedia->runtimeElement());
        QVERIFY(!originalMedia->infoLog());
        // Copying must not redirect the originals: they still refer to the source slide and gain
        // no record.
        QCOMPARE(originalMedia->referenceSlide(), &source);
    }
    auto* text = qobject_cast<TextElement*>(containerAt(copy, 1)->elementList().first());
    // The text path is not carried into the run copy, while the source keeps its own.
    QCOMPARE(text->textPath(), QString());
    QCOMPARE(qobject_cast<TextElement*>(containerAt(source, 1)->elementList().first())->textPath(),
             QStringLiteral("C:/t.txt"));

    // Editing copies carry no records, not even when copied from a run copy.
    Slide plain(source, false);
    QCOMPARE(recordCount(plain), 0);
    QVERIFY(!containerAt(plain, 0)->runtimeElement());
    QCOMPARE(recordCount(copy), 4);
    QCOMPARE(recordCount(Slide(copy, false)), 0);
}

// copyFrom replaces the contents of an existing slide: the old containers are deleted, new ones
// are made, and the selection is cleared even if the other slide has one.
void TestSlide::copyFromResetsSelection()
{
    Slide other;
    other.setTags({"faces"});
    other.setSourcePath("C:/lib/a.vql");
    other.setName("a");
    other.addImage("a.png", "a", "a", "a", 0, 0);
    other.addImage("b.png", "b", "b", "b", 0, 0);
    containerAt(other, 1)->setSelected(true);
    QCOMPARE(other.selectedElement(), containerAt(other, 1));
    Slide run(other, true);

    Slide temp;
    QPointer<QObject> previous = temp.addImage("c.png", "c", "c", "c", 0, 0);
    containerAt(temp, 0)->setSelected(true);
    temp.copyFrom(other);
    QVERIFY(previous.isNull());
    QCOMPARE(temp.selectedElement(), nullptr);
    // Setting only "faces" gives "faces" and "All", and copyFrom takes tags over, unlike the copy
    // constructor in runtimeCopy.
    QCOMPARE(temp.tags(), QStringList({"faces", "All"}));
    QCOMPARE(temp.sourcePath(), QStringLiteral("file:///C:/lib/a.vql"));
    QCOMPARE(temp.name(), QStringLiteral("a"));
    QCOMPARE(recordCount(temp), 0);
    QCOMPARE(temp.elementList().count(), 2);
    for (int i = 0; i < 2; ++i) {
        QVERIFY(containerAt(temp, i) != containerAt(other, i));
        QVERIFY(!containerAt(temp, i)->runtimeElement());
        QCOMPARE(containerAt(temp, i)->referenceSlide(), &temp);
    }
    // The copied containers report their selection to the new slide only.
    containerAt(temp, 0)->setSelected(true);
    QCOMPARE(temp.selectedElement(), containerAt(temp, 0));
    // Selecting in the copy must leave the source's selection alone; a container still tied to the
    // old slide would change it.
    QCOMPARE(other.selectedElement(), containerAt(other, 1));

    // The source is now a run copy, but the result is again an editing slide, without records or
    // runtime elements.
    temp.copyFrom(run);
    QCOMPARE(recordCount(temp), 0);
    QCOMPARE(temp.selectedElement(), nullptr);
    QVERIFY(!containerAt(temp, 0)->runtimeElement());
}

// The flag reaches the slide and its containers but stops there: the media inside keep theirs on.
void TestSlide::archiveResourceForAll()
{
    Slide slide;
    slide.addImage("a.png", "a", "a", "a", 0, 0);
    slide.addAudio("b.mp3", "b", "b", "b", 0, 0);
    slide.setArchiveResourceForAll(false);
    QVERIFY(!slide.archiveResource());
    for (GenericElement* container : slide.elementList()) {
        QVERIFY(!container->archiveResource());
        QVERIFY(qobject_cast<ContainerElement*>(container)->elementList().first()->archiveResource());
    }
}

void TestSlide::deletesContainers()
{
    // On the heap, so that the test decides when the slide dies and can look at its contents
    // afterwards.
    auto* slide = new Slide;
    QPointer<QObject> container = slide->addImage("a.png", "a", "a", "a", 0, 0);
    QPointer<GenericElement> image = containerAt(*slide, 0)->elementList().first();
    delete slide;
    QVERIFY(container.isNull());
    QVERIFY(image.isNull());
}

// What a view of the containers hears: each change as "+first-last", "-first-last" or "reset".
// A removed container must still exist when its row goes, as a view's delegate reads it.
class RowLog : public QObject
{
public:
    // Needs no Q_OBJECT, as it declares no signals or slots of its own. Passing this as context
    // ends the connections when the log is destroyed.
    explicit RowLog(ContainerListModel* model)
    {
        // Before the removal the rows can still be read from the model, so this is the last chance
        // to take hold of the objects about to leave.
        connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this, model](const QModelIndex&, int first, int last) {
            for (int row = first; row <= last; ++row)
                m_leaving.append(model->get(row));
        });
        connect(model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
            entries.append(QStringLiteral("+%1-%2").arg(first).arg(last));
        });
        // Compares with what the earlier signal stored: a pointer already null means the container
        // was deleted before its row was gone.
        connect(model, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex&, int first, int last) {
            for (const QPointer<QObject>& leaving : qAsConst(m_leaving))
                aliveWhenRemoved = aliveWhenRemoved && !leaving.isNull();
            m_leaving.clear();
            entries.append(QStringLiteral("-%1-%2").arg(first).arg(last));
        });
        connect(model, &QAbstractItemModel::rowsMoved, this, [this] { entries.append(QStringLiteral("move")); });
        connect(model, &QAbstractItemModel::modelReset, this, [this] { entries.append(QStringLiteral("reset")); });
    }
    // The entries since the last take.
    QStringList take() { return std::exchange(entries, {}); }

    QStringList entries;
    // Once false it stays false, so one check at the end of a test covers all removals before it.
    bool aliveWhenRemoved = true;

private:
    // Filled when a removal is announced and emptied when it is done, so it holds the containers
    // of one removal at a time.
    QList<QPointer<QObject>> m_leaving;
};

void TestSlide::containerModelFollowsRowByRow()
{
    Slide slide;
    ContainerListModel* model = slide.containers();
    QCOMPARE(slide.containers(), model);
    // Watches the model during the whole test and turns broken model rules, such as wrong row
    // counts around an insert, into test failures.
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    RowLog log(model);
    // Reads through data() and a role, the way a view does, so the result can be held against the
    // slide's own list.
    auto rows = [model] {
        QList<QObject*> list;
        for (int row = 0; row < model->rowCount(); ++row)
            list.append(model->data(model->index(row), ContainerListModel::ElementRole).value<QObject*>());
        return list;
    };
    auto subTypes = [model] {
        QList<int> list;
        for (int row = 0; row < model->rowCount(); ++row)
            list.append(model->data(model->index(row), ContainerListModel::SubTypeRole).toInt());
        return list;
    };
    auto containers = [&slide] {
        QList<QObject*> list;
        for (GenericElement* element : slide.elementList())
            list.append(element);
        return list;
    };
    const QHash<int, QByteArray> roles = model->roleNames();
    QCOMPARE(roles.value(ContainerListModel::ElementRole), QByteArray("element"));
    QCOMPARE(roles.value(ContainerListModel::SubTypeRole), QByteArray("subType"));

    // Dropped media: a new container is one row at the end; joining one changes no row.
    QObject* pictures = slide.addImage("a.png", "a", "a", "a", 0, 0);
    QObject* texts = slide.addText("t.txt", "t", "t", "t", 0, 0);
    QCOMPARE(slide.addImage("b.png", "b", "b", "b", 0, 0, qobject_cast<ContainerElement*>(pictures)), pictures);
    QObject* sounds = slide.addAudio("s.mp3", "s", "s", "s", 0, 0);
    // Four additions but three entries: the second image joined an existing container and left the
    // rows alone.
    QCOMPARE(log.take(), QStringList({"+0-0", "+1-1", "+2-2"}));
    QCOMPARE(rows(), QList<QObject*>({pictures, texts, sounds}));
    QCOMPARE(rows(), containers());
    QCOMPARE(subTypes(), QList<int>({ObjectType::Image, ObjectType::Text, ObjectType::Audio}));
    QCOMPARE(model->count(), 3);

    // The last element of a container deleted from the editor takes its row; a container
    // deleted whole, its row.
    slide.removeElemSlideEditor(1, 0);
    QCOMPARE(log.take(), QStringList({"-1-1"}));
    QCOMPARE(rows(), QList<QObject*>({pictures, sounds}));
    slide.removeElement(0);
    QCOMPARE(log.take(), QStringList({"-0-0"}));
    QCOMPARE(rows(), QList<QObject*>({sounds}));
    // Out of range: nothing.
    QTest::ignoreMessage(QtDebugMsg, "Remove Element 7");
    slide.removeElement(7);
    QCOMPARE(log.take(), QStringList());

    // Cleared: every row at once. Loaded (copied): the old rows go, the new come one by one.
    slide.addText("u.txt", "u", "u", "u", 0, 0);
    // Discards the entry for the text just added, so the next check sees only what clear does.
    log.take();
    slide.clear();
    // The sound and the new text were rows 0 and 1, and they go in one removal.
    QCOMPARE(log.take(), QStringList({"-0-1"}));
    QCOMPARE(model->rowCount(), 0);
    Slide other;
    other.addImage("c.png", "c", "c", "c", 0, 0);
    other.addText("v.txt", "v", "v", "v", 0, 0);
    slide.addAudio("s.mp3", "s", "s", "s", 0, 0);
    log.take();
    slide.copyFrom(other);
    // The one old container leaves first, then the two copied ones arrive at 0 and 1.
    QCOMPARE(log.take(), QStringList({"-0-0", "+0-0", "+1-1"}));
    QCOMPARE(rows(), containers());
    QCOMPARE(subTypes(), QList<int>({ObjectType::Image, ObjectType::Text}));

    // The list slide documents read keeps the rows in step too.
    QQmlListProperty<GenericElement> list = slide.elements();
    auto* stray = new ContainerElement(&slide);
    // A list property holds plain function pointers, so the list has to be passed to its own
    // function.
    list.append(&list, stray);
    QCOMPARE(log.take(), QStringList({"+2-2"}));
    QCOMPARE(rows(), containers());
    // The list's clear deletes nothing: the loaded containers are the test's to free.
    const QList<GenericElement*> loaded = slide.elementList().mid(0, 2);
    list.clear(&list);
    QCOMPARE(log.take(), QStringList({"-0-2"}));
    qDeleteAll(loaded);
    QCOMPARE(model->rowCount(), 0);
    // A container without elements gets its kind with its first one: the row says so.
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
    // The stray container is still alive, because the list's clear only took it out; it goes back
    // in while still empty.
    list.append(&list, stray);
    stray->addElement(new ImageElement(nullptr, false));
    QCOMPARE(changed.count(), 1);
    // The third argument of dataChanged names the roles: only the kind changed, so a view need not
    // reload the element.
    QCOMPARE(changed.first().at(2).value<QVector<int>>(), QVector<int>({ContainerListModel::SubTypeRole}));
    QCOMPARE(subTypes(), QList<int>({ObjectType::Image}));

    QVERIFY(log.aliveWhenRemoved);
}

// The containers exist before the model is first asked for, so it has to begin with them and not
// only report later changes.
void TestSlide::containerModelStartsWithTheSlidesContainers()
{
    Slide slide;
    slide.addImage("a.png", "a", "a", "a", 0, 0);
    slide.addAudio("s.mp3", "s", "s", "s", 0, 0);
    ContainerListModel* model = slide.containers();
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model->rowCount(), 2);
    QCOMPARE(model->get(0), slide.elementList().at(0));
    QCOMPARE(model->get(1), slide.elementList().at(1));
    // One past the last row gives null instead of reading beyond the list.
    QCOMPARE(model->get(2), nullptr);
    // As a child of the slide the model is freed with it, so nobody may use it longer than the
    // slide.
    QCOMPARE(model->parent(), &slide);
}

// The .moc include after this is needed because a class with Q_OBJECT is declared in a .cpp: its
// generated code has to be compiled here, where the class is known.
VORELIAN_TEST_MAIN(TestSlide)
#include "tst_slide.moc"
