/*
 * Tests how the application core keeps its multi-selection, formats dates and opens links, through
 * the single ApplicationCore instance that the tests share. Since the selection outlives a test,
 * init() empties it before each one. Slides come from makeItems(); the test object owns them, and
 * the core is handed plain pointers. Signal spies count the change notifications, so the tests pin
 * down when the core signals as well as what it stores.
 */
#include "app/applicationcore.h"
#include "model/templateslide.h"
#include "testmain.h"

#include <QDesktopServices>
#include <memory>
#include <vector>

namespace {

// Receives what the desktop URL handler would open.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls.append(url); }
};

} // namespace

class TestSelection : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void addTwiceSignalsOnce();
    void removeOnlyWhatIsThere();
    void shiftClickRange_data();
    void shiftClickRange();
    void clearAlwaysSignals();
    void setIsSelectedLeavesTheList();
    void formatDateString_data();
    void formatDateString();
    void gotoAboutUrlUsesTheDesktopHandler();

private:
    QList<QObject*> makeItems(int count);
    ApplicationCore* m_core = nullptr;
    // Owns the slides behind the pointers from makeItems(), which stay valid until the next
    // init().
    std::vector<std::unique_ptr<TemplateSlide>> m_items;
};

void TestSelection::initTestCase()
{
    m_core = ApplicationCore::instance();
    QVERIFY(m_core->waitForInitialisation());
}

void TestSelection::cleanupTestCase()
{
    delete ApplicationCore::instance();
}

void TestSelection::init()
{
    // QtTest fails a test whose announced message never arrives, so this line also checks that
    // clearing logs.
    QTest::ignoreMessage(QtDebugMsg, "[clearListMultiSelect] reset All");
    // Must come before m_items is emptied: the core's list may still point to the previous test's
    // slides.
    m_core->clearListMultiSelect();
    m_items.clear();
}

QList<QObject*> TestSelection::makeItems(int count)
{
    QList<QObject*> model;
    for (int i = 0; i < count; ++i) {
        // Growing the vector moves the owning pointers, not the slides, so addresses already
        // handed out stay good.
        m_items.push_back(std::make_unique<TemplateSlide>());
        model.append(m_items.back().get());
    }
    return model;
}

void TestSelection::addTwiceSignalsOnce()
{
    const QList<QObject*> items = makeItems(2);
    QSignalSpy spy(m_core, &ApplicationCore::modelMultuSelectChanged);
    m_core->addElemToMultiSelect(items[0]);
    m_core->addElemToMultiSelect(items[0]);
    QCOMPARE(spy.count(), 1);
    m_core->addElemToMultiSelect(items[1]);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(m_core->modelMultuSelect(), items);
    QCOMPARE(m_core->getMultiSelecLen(), 2);
    QVERIFY(m_items[0]->isSelected());
    // The signal carries the whole list, not just the new element.
    QCOMPARE(spy.last().at(0).value<QList<QObject*>>(), items);
}

void TestSelection::removeOnlyWhatIsThere()
{
    const QList<QObject*> items = makeItems(2);
    m_core->addElemToMultiSelect(items[0]);
    // Created after the first add, so the count starts at zero.
    QSignalSpy spy(m_core, &ApplicationCore::modelMultuSelectChanged);
    m_core->removeElemToMultiSelect(items[1]);
    m_core->removeElemToMultiSelect(nullptr);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(m_core->getMultiSelecLen(), 1);

    m_core->removeElemToMultiSelect(items[0]);
    QCOMPARE(spy.count(), 1);
    QVERIFY(!m_items[0]->isSelected());
    QCOMPARE(m_core->getMultiSelecLen(), 0);
}

void TestSelection::shiftClickRange_data()
{
    // A preselected of -1 means nothing is selected beforehand. The model has four items, so the
    // range 2 to 6 can add only 2 and 3.
    QTest::addColumn<int>("preselected");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QList<int>>("added");
    QTest::newRow("end beyond the model") << -1 << 2 << 6 << QList<int>{2, 3};
    QTest::newRow("empty range") << -1 << 5 << 3 << QList<int>{};
    QTest::newRow("start equals end") << -1 << 1 << 1 << QList<int>{};
    QTest::newRow("end excluded") << -1 << 0 << 2 << QList<int>{0, 1};
    QTest::newRow("selected item skipped") << 1 << 0 << 3 << QList<int>{0, 2};
    QTest::newRow("negative start from the first item") << -1 << -2 << 1 << QList<int>{0};
}

void TestSelection::shiftClickRange()
{
    QFETCH(int, preselected);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QList<int>, added);
    const QList<QObject*> model = makeItems(4);
    QList<QObject*> expected;
    if (preselected >= 0) {
        m_core->addElemToMultiSelect(model[preselected]);
        expected.append(model[preselected]);
    }
    QSignalSpy spy(m_core, &ApplicationCore::modelMultuSelectChanged);
    m_core->setShiftClickSelectedElem(model, start, end);
    // Order matters: with item 1 preselected and the range 0 to 3, the list must read 1, 0, 2.
    for (int i : added)
        expected.append(model[i]);
    // One signal for each item added, and none for an empty range.
    QCOMPARE(spy.count(), added.size());
    QCOMPARE(m_core->modelMultuSelect(), expected);
    for (int i = 0; i < model.size(); ++i)
        QCOMPARE(m_items[i]->isSelected(), expected.contains(model[i]));
}

void TestSelection::clearAlwaysSignals()
{
    QSignalSpy spy(m_core, &ApplicationCore::modelMultuSelectChanged);
    QTest::ignoreMessage(QtDebugMsg, "[clearListMultiSelect] reset All");
    m_core->clearListMultiSelect();
    QCOMPARE(spy.count(), 1);

    const QList<QObject*> items = makeItems(3);
    m_core->setShiftClickSelectedElem(items, 0, 3);
    // Drops the signals of the range selection, so the next count is that of the clearing alone.
    spy.clear();
    QTest::ignoreMessage(QtDebugMsg, "[clearListMultiSelect] reset All");
    m_core->clearListMultiSelect();
    QCOMPARE(spy.count(), 1);
    QVERIFY(spy.last().at(0).value<QList<QObject*>>().isEmpty());
    QCOMPARE(m_core->getMultiSelecLen(), 0);
    for (const auto& item : m_items)
        QVERIFY(!item->isSelected());
}

void TestSelection::setIsSelectedLeavesTheList()
{
    const QList<QObject*> items = makeItems(1);
    QSignalSpy spy(m_core, &ApplicationCore::modelMultuSelectChanged);
    m_core->setIsSelectedElem(items[0], true);
    QVERIFY(m_items[0]->isSelected());
    m_core->setIsSelectedElem(nullptr, true);
    // Only the item's flag changed: the list and its signal are separate from it, and null is
    // accepted.
    QCOMPARE(spy.count(), 0);
    QCOMPARE(m_core->getMultiSelecLen(), 0);
}

void TestSelection::formatDateString_data()
{
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");
    QTest::newRow("minute and a half second") << qint64(61500) << "mm:ss.zzz" << "01:01.500";
    QTest::newRow("zero") << qint64(0) << "mm:ss.zzz" << "00:00.000";
    // 3605007 ms is one hour, 5 s and 7 ms; the format has no hour field, so 00:05.007 remains.
    QTest::newRow("modulo one hour") << qint64(3600000 + 5007) << "mm:ss.zzz" << "00:05.007";
    QTest::newRow("seconds only") << qint64(42000) << "ss" << "42";
}

void TestSelection::formatDateString()
{
    QFETCH(qint64, ms);
    QFETCH(QString, format);
    QFETCH(QString, expected);
    // QML hands a script date over as local time.
    const QDateTime t = QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime);
    // An offset of 5 h 30 min is 19800 s, which leaves 1800: local minutes would be 30 off and the
    // expected texts wrong.
    if (t.offsetFromUtc() % 3600 != 0)
        QSKIP("the local time zone is not a whole number of hours from UTC");
    QCOMPARE(m_core->formatDateString(t, format), expected);
}

void TestSelection::gotoAboutUrlUsesTheDesktopHandler()
{
    UrlCatcher catcher;
    // Qt calls the slot by its name, so open must remain a slot of a Q_OBJECT class.
    QDesktopServices::setUrlHandler("vorelian-test", &catcher, "open");
    const QUrl url("vorelian-test://about/licence");
    m_core->gotoAboutUrl(url);
    // Unregistered before the comparison, since a failing QCOMPARE returns at once and the catcher
    // dies with this function.
    QDesktopServices::unsetUrlHandler("vorelian-test");
    QCOMPARE(catcher.urls, QList<QUrl>{url});
}

VORELIAN_TEST_MAIN(TestSelection)
#include "tst_selection.moc"
