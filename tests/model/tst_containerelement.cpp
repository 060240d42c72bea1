/*
 * Checks how a ContainerElement divides its time window among its elements, shows them in turn as
 * the clock advances, and keeps their order, indexes, selection and lifetime. Each test starts
 * from a container built by containerOf, then changes it and compares durations, ids or visibility
 * in list order through the small helpers. Runtime behaviour is tested on copies made with the
 * second constructor argument true, whose elements carry an InfoLog. Several tests expect exact
 * debug lines, so the wording of those messages is part of what is checked.
 */
#include "testmain.h"
#include "testsession.h"
#include "messagecapture.h"

#include "model/audioelement.h"
#include "model/containerelement.h"
#include "model/imageelement.h"
#include "model/textelement.h"

#include <QPointer>
#include <QSignalSpy>

#include <memory>

namespace {

// A container with n images; durations given switch fixedTimes off.
std::unique_ptr<ContainerElement> containerOf(int n, int start, int stop,
                                              const QList<int>& durations = {})
{
    auto container = std::make_unique<ContainerElement>();
    container->setStartPresentationTime(start);
    // The duration is the end of the window on the local clock, not its length: start 1000 and
    // stop 4000 leave 3000 ms to share out.
    container->setDuration(stop);
    // This must come before the images are added. With fixed times on, adding an element shares
    // the window out again and would overwrite the durations given below.
    if (!durations.isEmpty())
        container->setFixedTimes(false);
    for (int i = 0; i < n; ++i) {
        auto* image = new ImageElement;
        if (!durations.isEmpty())
            image->setDuration(durations.at(i));
        // The container takes ownership: it deletes the image when the image is removed or when
        // the container itself goes.
        container->addElement(image);
    }
    return container;
}

// Gives one digit per element in list order, so "010" means that only the second one is visible.
QString visibleSet(const ContainerElement& container)
{
    QString set;
    for (GenericElement* element : container.elementList())
        set += element->visible() ? '1' : '0';
    return set;
}

QList<int> durations(const ContainerElement& container)
{
    QList<int> result;
    for (GenericElement* element : container.elementList())
        result << element->duration();
    return result;
}

// Ids identify elements across a shuffle and between a container and its runtime copy, where the
// pointers differ.
QStringList ids(const ContainerElement& container)
{
    QStringList result;
    for (GenericElement* element : container.elementList())
        result << element->id();
    return result;
}

} // namespace

class TestContainerElement : public QObject
{
    Q_OBJECT

private slots:
    void sequencing_data();
    void sequencing();
    void fixedTimesTruncate();
    void fixedTimesFollowWindow();
    void removalKeepsDurations();
    void subTypeOutlivesElements();
    void removeOutOfRange_data();
    void removeOutOfRange();
    void changePosition_data();
    void changePosition();
    void selection();
    void shuffle();
    void shuffleSingle();
    void hidingStampsVisibleElements();
    void runtimeCopy();
    void deletesElements();
    void qmlList();

private:
    TestSession m_session;
};

void TestContainerElement::sequencing_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("stop");
    QTest::addColumn<QList<int>>("given");
    QTest::addColumn<qint64>("local");
    QTest::addColumn<QString>("visible");

    // An empty list leaves fixed times on, so each image gets (4000 - 1000) / 3 = 1000 ms.
    const QList<int> fixed;
    QTest::newRow("fixed before window") << 1000 << 4000 << fixed << qint64(999) << "000";
    QTest::newRow("fixed window opens") << 1000 << 4000 << fixed << qint64(1000) << "100";
    // Both ends of an element's span are inclusive. The first covers 1000 to 2000 and the second
    // 2000 to 3000, so both are visible at 2000 and the first is gone at 2001.
    QTest::newRow("fixed 2000 both ends") << 1000 << 4000 << fixed << qint64(2000) << "110";
    QTest::newRow("fixed 2001") << 1000 << 4000 << fixed << qint64(2001) << "010";
    QTest::newRow("fixed 4000") << 1000 << 4000 << fixed << qint64(4000) << "001";
    QTest::newRow("fixed 4001") << 1000 << 4000 << fixed << qint64(4001) << "000";

    // Spans follow from the running sum: 0 to 500, 500 to 1200 and 1200 to 1500. After 1500
    // nothing is shown, although the window stays open until 4000.
    const QList<int> free{500, 700, 300};
    QTest::newRow("free 0") << 0 << 4000 << free << qint64(0) << "100";
    QTest::newRow("free 500") << 0 << 4000 << free << qint64(500) << "110";
    QTest::newRow("free 501") << 0 << 4000 << free << qint64(501) << "010";
    QTest::newRow("free 1200") << 0 << 4000 << free << qint64(1200) << "011";
    QTest::newRow("free 1201") << 0 << 4000 << free << qint64(1201) << "001";
    QTest::newRow("free 1500") << 0 << 4000 << free << qint64(1500) << "001";
    QTest::newRow("free 1501") << 0 << 4000 << free << qint64(1501) << "000";
}

void TestContainerElement::sequencing()
{
    QFETCH(int, start);
    QFETCH(int, stop);
    QFETCH(QList<int>, given);
    QFETCH(qint64, local);
    QFETCH(QString, visible);

    auto container = containerOf(3, start, stop, given);
    QCOMPARE(durations(*container), given.isEmpty() ? QList<int>({1000, 1000, 1000}) : given);
    // The offset of 10000 keeps the two clocks apart, so mixing up local and global time would
    // show in the checks below.
    container->updateRuntime(local, local + 10000);
    QCOMPARE(visibleSet(*container), visible);
    QCOMPARE(container->localTime(), local);
    for (GenericElement* element : container->elementList())
        QCOMPARE(element->globalTime(), local + 10000);
}

void TestContainerElement::fixedTimesTruncate()
{
    auto container = containerOf(7, 500, 1500);
    // Integer division drops the remainder: (1500 - 500) / 7 gives 142, and the last 6 ms of the
    // window belong to no element.
    QCOMPARE(durations(*container), QVector<int>(7, 142).toList());
}

void TestContainerElement::fixedTimesFollowWindow()
{
    auto container = containerOf(2, 0, 1000, {100, 200});
    QCOMPARE(durations(*container), QList<int>({100, 200}));
    // With fixed times off, a change of the window leaves the given durations alone.
    container->setDuration(3000);
    QCOMPARE(durations(*container), QList<int>({100, 200}));

    QSignalSpy spy(container.get(), &ContainerElement::fixedTimesChanged);
    // Switching fixed times on shares out the window at once, 3000 / 2 = 1500. Moving the start to
    // 1000 then leaves (3000 - 1000) / 2 = 1000.
    container->setFixedTimes(true);
    QCOMPARE(durations(*container), QList<int>({1500, 1500}));
    container->setStartPresentationTime(1000);
    QCOMPARE(durations(*container), QList<int>({1000, 1000}));
    // Switching back restores nothing: the elements keep the last shared value, not the 100 and
    // 200 they began with.
    container->setFixedTimes(false);
    QCOMPARE(durations(*container), QList<int>({1000, 1000}));
    QCOMPARE(spy.count(), 2);

    // No elements, no division.
    ContainerElement empty;
    empty.setDuration(100);
    QVERIFY(empty.elementList().isEmpty());
}

void TestContainerElement::removalKeepsDurations()
{
    auto container = containerOf(4, 0, 4000);
    QPointer<GenericElement> second = container->elementList().at(1);
    QSignalSpy spy(container.get(), &ContainerElement::elementsChanged);
    container->removeElement(1);
    QVERIFY(second.isNull());
    QCOMPARE(spy.count(), 1);
    // Removal does not share out the freed time, which would give 4000 / 3 = 1333. Only the next
    // change of the window does, as 6000 / 3 = 2000 shows below.
    QCOMPARE(durations(*container), QList<int>({1000, 1000, 1000}));
    for (int i = 0; i < 3; ++i)
        QCOMPARE(container->elementList().at(i)->index(), i);

    container->setDuration(6000);
    QCOMPARE(durations(*container), QList<int>({2000, 2000, 2000}));
}

// The first element fixes the kind a container accepts, and emptying the container does not lift
// that.
void TestContainerElement::subTypeOutlivesElements()
{
    auto container = containerOf(1, 0, 1000);
    QCOMPARE(container->subType(), 0);
    container->removeElement(0);
    QVERIFY(container->elementList().isEmpty());
    QCOMPARE(container->subType(), 0);

    AudioElement audio;
    QSignalSpy spy(container.get(), &ContainerElement::elementsChanged);
    QTest::ignoreMessage(QtDebugMsg, "Can not insert because type mismatch");
    // Passing a stack object works only because it is refused; an accepted element would be
    // deleted by the container.
    container->addElement(&audio);
    QVERIFY(container->elementList().isEmpty());
    QCOMPARE(spy.count(), 0);
    QCOMPARE(audio.index(), -1);
}

void TestContainerElement::removeOutOfRange_data()
{
    QTest::addColumn<int>("index");
    // The valid indexes are 0 and 1, so the rows probe one step beyond either end.
    QTest::newRow("-1") << -1;
    QTest::newRow("count") << 2;
}

void TestContainerElement::removeOutOfRange()
{
    QFETCH(int, index);
    auto container = containerOf(2, 0, 1000);
    container->elementList().at(0)->setSelected(true);
    QSignalSpy spy(container.get(), &ContainerElement::elementsChanged);
    container->removeElement(index);
    QCOMPARE(container->elementList().count(), 2);
    QCOMPARE(spy.count(), 0);
    // A refused removal keeps the selection, whereas a successful one clears it, as selection()
    // checks.
    QVERIFY(container->selectedElement());
}

void TestContainerElement::changePosition_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QList<int>>("order");
    // Each list gives the old index found at each new place. This is a move, not a swap: the
    // elements in between shift by one, where a swap would give 2, 1, 0.
    QTest::newRow("first to last") << 0 << 2 << QList<int>({1, 2, 0});
    QTest::newRow("last to first") << 2 << 0 << QList<int>({2, 0, 1});
    // A target equal to the list length changes no order, but the call still renumbers and emits
    // elementsChanged once.
    QTest::newRow("outside") << 0 << 3 << QList<int>({0, 1, 2});
}

void TestContainerElement::changePosition()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QList<int>, order);

    auto container = containerOf(3, 0, 3000, {10, 20, 30});
    const QList<GenericElement*> before = container->elementList();
    // Give them stale numbers to see that every call renumbers.
    for (GenericElement* element : before)
        element->setIndex(9);
    QSignalSpy spy(container.get(), &ContainerElement::elementsChanged);
    QTest::ignoreMessage(QtDebugMsg, QStringLiteral("[changePosElemnt] change from: %1, to: %2, list len: 3")
                                         .arg(from).arg(to).toUtf8().constData());
    container->changePosElemnt(from, to);
    QCOMPARE(spy.count(), 1);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(container->elementList().at(i), before.at(order.at(i)));
        QCOMPARE(container->elementList().at(i)->index(), i);
    }
}

void TestContainerElement::selection()
{
    auto container = containerOf(3, 0, 3000);
    GenericElement* first = container->elementList().at(0);
    GenericElement* third = container->elementList().at(2);
    QSignalSpy spy(container.get(), &ContainerElement::selectedElementChanged);

    first->setSelected(true);
    QCOMPARE(container->selectedElement(), first);
    third->setSelected(true);
    QCOMPARE(container->selectedElement(), third);
    QVERIFY(!first->selected());
    // Deselecting the element directly does not reach the container, which still names it as
    // selected. Only clearSelections() or a removal resets that pointer here.
    third->setSelected(false);
    QCOMPARE(container->selectedElement(), third);

    third->setSelected(true);
    // Removing another element also drops the selection. The pointer first dangles from here on
    // and must not be used.
    container->removeElement(0);
    QVERIFY(!third->selected());
    QCOMPARE(container->selectedElement(), nullptr);

    third->setSelected(true);
    container->clearSelections();
    QVERIFY(!third->selected());
    QCOMPARE(container->selectedElement(), nullptr);
    // Five matches the changes of the selected pointer: first, third, null on removal, third
    // again, null on clearing. Selecting third while the container already points to it adds none.
    QCOMPARE(spy.count(), 5);
}

void TestContainerElement::shuffle()
{
    auto container = containerOf(5, 0, 5000);
    const QStringList before = ids(*container);
    // Replays the draws the shuffle must make: a then b, n times.
    qsrand(7);
    QStringList expected = before;
    for (int i = 0; i < 5; ++i) {
        const int a = qrand() % 5;
        const int b = qrand() % 5;
        expected.swapItemsAt(a, b);
    }
    // The same seed is set again so that shuffleElements() draws the same numbers as the replay.
    // Nothing may call qrand() between this line and the shuffle.
    qsrand(7);
    QSignalSpy spy(container.get(), &ContainerElement::elementsChanged);
    container->shuffleElements();
    QCOMPARE(ids(*container), expected);
    QCOMPARE(spy.count(), 1);
    // Indexes keep the editing order.
    for (GenericElement* element : container->elementList())
        QCOMPARE(element->index(), before.indexOf(element->id()));
}

void TestContainerElement::shuffleSingle()
{
    auto container = containerOf(1, 0, 500);
    const QString id = container->elementList().first()->id();
    QTest::ignoreMessage(QtDebugMsg, ("---------PRE SWAP " + id).toUtf8().constData());
    QTest::ignoreMessage(QtDebugMsg, ("----------POST SWAP " + id).toUtf8().constData());
    // With one element both draws are 0, so it swaps with itself: the order stays, but both trace
    // lines are still written.
    container->shuffleElements();
    QCOMPARE(ids(*container), QStringList({id}));
}

void TestContainerElement::hidingStampsVisibleElements()
{
    auto editing = containerOf(2, 0, 2000, {500, 1500});
    // The spans are 0 to 500 and 500 to 2000. Only the elements of the copy get an InfoLog; the
    // container has none.
    ContainerElement container(*editing, true);
    QVERIFY(!container.infoLog());
    GenericElement* first = container.elementList().at(0);
    GenericElement* second = container.elementList().at(1);
    InfoLog* firstRecord = first->infoLog();
    InfoLog* secondRecord = second->infoLog();
    QVERIFY(firstRecord && secondRecord);

    container.updateRuntime(0, 10000);
    container.setVisible(true);
    // At 700 the first element has ended and the second starts. Its record takes the global time
    // of this update, 10700, not the moment its span began.
    container.updateRuntime(700, 10700);
    QCOMPARE(visibleSet(container), QStringLiteral("01"));
    QCOMPARE(secondRecord->startTime(), qint64(10700));

    QTest::ignoreMessage(QtDebugMsg, ("---- CONTAINER " + container.id() + " VISIBLE false").toUtf8().constData());
    // Hiding closes the record of the element still showing, using the times of the last update.
    // The element's own visible flag stays set; only the container's changes.
    container.setVisible(false);
    QCOMPARE(secondRecord->endTime(), qint64(10700));
    QCOMPARE(secondRecord->localEndTime(), qint64(700));
    QVERIFY(second->visible());
    QVERIFY(!container.visible());
    // The first element ended on its own at 700 and is not stamped again.
    QSignalSpy spy(firstRecord, &InfoLog::endTimeChanged);
    container.setVisible(false);
    QCOMPARE(spy.count(), 0);
}

void TestContainerElement::runtimeCopy()
{
    auto editing = containerOf(3, 100, 3100);
    editing->setX(5);
    editing->setY(6);
    editing->setZ(7);
    editing->setWidth(320);
    editing->setHeight(240);
    editing->setRandomImages(true);
    editing->elementList().at(1)->setSelected(true);

    // Must exist before the copy is made, since it collects only what is written during its
    // lifetime.
    vorelian_test::MessageCapture messages;
    ContainerElement copy(*editing, true);
    // A copy changes no duration, so it traces none (a run copies every container).
    QCOMPARE(messages.containing(QStringLiteral("setDuration")), QStringList());
    QCOMPARE(copy.id(), editing->id());
    QCOMPARE(copy.randomId(), editing->randomId());
    QCOMPARE(ids(copy), ids(*editing));
    QCOMPARE(durations(copy), durations(*editing));
    QCOMPARE(QList<int>({copy.x(), copy.y(), copy.z(), copy.width(), copy.height(), copy.subType()}),
             QList<int>({5, 6, 7, 320, 240, 0}));
    QVERIFY(copy.randomImages());
    QVERIFY(copy.fixedTimes());
    QVERIFY(copy.runtimeElement());
    // The selection is editing state and is not carried over, although the source has its second
    // image selected.
    QCOMPARE(copy.selectedElement(), nullptr);
    QCOMPARE(copy.parent(), nullptr);
    for (GenericElement* element : copy.elementList()) {
        QVERIFY(element->runtimeElement());
        QVERIFY(element->infoLog());
    }
    for (GenericElement* element : editing->elementList())
        QVERIFY(!element->infoLog());

    // The copy keeps sequencing on its own window.
    copy.setDuration(6100);
    // (6100 - 100) / 3 = 2000, which also proves that the start time was copied. The source keeps
    // 1000 because the copy has elements of its own.
    QCOMPARE(durations(copy), QList<int>({2000, 2000, 2000}));
    QCOMPARE(durations(*editing), QList<int>({1000, 1000, 1000}));
}

void TestContainerElement::deletesElements()
{
    auto container = containerOf(3, 0, 300);
    // QPointer turns null when its object is destroyed, so the elements can be checked after the
    // container is gone.
    QList<QPointer<GenericElement>> elements;
    for (GenericElement* element : container->elementList())
        elements << element;
    container.reset();
    for (const QPointer<GenericElement>& element : elements)
        QVERIFY(element.isNull());
}

void TestContainerElement::qmlList()
{
    auto container = containerOf(2, 0, 1000);
    QQmlListProperty<GenericElement> list = container->elements();
    // The list is driven through its function pointers, the way the QML engine reaches it.
    QCOMPARE(list.count(&list), 2);
    QCOMPARE(list.at(&list, 1), container->elementList().at(1));
    // Appending from QML takes no checks: any kind goes in, unnumbered.
    auto* text = new TextElement;
    list.append(&list, text);
    QCOMPARE(container->elementList().count(), 3);
    QCOMPARE(text->index(), -1);
    // The text element does not change the container's kind, which the images had set to 0.
    QCOMPARE(container->subType(), 0);
}

VORELIAN_TEST_MAIN(TestContainerElement)
#include "tst_containerelement.moc"
