/*
 * Tests the selection that item lists share: which rows a click, a press, a band or select-all
 * picks, in what order, and how often a change is announced. Each test starts from five new items
 * in one list model. arrange puts a selection and an anchor in place, the call under test runs,
 * and selectedRows turns the result back into row numbers. The anchor, where a shift range begins,
 * is kept per list and follows its item when rows move.
 */
#include "library/itemlistmodel.h"
#include "model/multiselection.h"
#include "model/templateslide.h"
#include "testmain.h"

#include <QAbstractItemModelTester>

#include <memory>
#include <vector>

// Rows of a list; -1 for "no anchor yet".
using Rows = QList<int>;
Q_DECLARE_METATYPE(Qt::KeyboardModifiers)

class TestMultiSelection : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void click_data();
    void click();
    void press_data();
    void press();
    void selectAllTakesEveryRowInOrder();
    void bandKeepsOrderAndDropsWhatItLeaves();
    void addRemoveAndClearAnnounceOnlyChanges();
    void anchorIsPerListAndFollowsItsRow();

private:
    // Selects rows (in that order) with anchor placed, the way earlier calls would have left it.
    void arrange(const Rows& selected, int anchor);
    // The selection as rows of the list; the items' marks and the model's role must agree.
    Rows selectedRows() const;

    std::vector<std::unique_ptr<TemplateSlide>> m_items;
    std::unique_ptr<ItemListModel> m_list;
    std::unique_ptr<MultiSelection> m_selection;
};

void TestMultiSelection::init()
{
    // Qt Test calls init before each test function and each data row, so from the second call on
    // old objects are replaced here. The selection goes first, then the list, and the items last,
    // so that neither is left pointing at deleted items.
    m_selection = std::make_unique<MultiSelection>();
    m_list = std::make_unique<ItemListModel>();
    // The tester watches the model from here on and reports a broken model contract as a test
    // failure. The list is its parent, so it goes when the list is replaced.
    new QAbstractItemModelTester(m_list.get(), QAbstractItemModelTester::FailureReportingMode::QtTest, m_list.get());
    m_items.clear();
    QList<QObject*> objects;
    // Rows 0 to 4 exist, which makes 7 and 9 in the tests below rows outside the list.
    for (int i = 0; i < 5; ++i) {
        m_items.push_back(std::make_unique<TemplateSlide>());
        objects.append(m_items.back().get());
    }
    m_list->sync(objects);
}

void TestMultiSelection::arrange(const Rows& selected, int anchor)
{
    for (int row : selected)
        m_selection->add(m_list->get(row));
    if (anchor >= 0)
        m_selection->setAnchor(m_list.get(), anchor);
}

Rows TestMultiSelection::selectedRows() const
{
    // The rows come in the order of the selection, not of the list, so {4, 1} and {1, 4} are
    // different results.
    Rows rows;
    for (QObject* item : m_selection->items())
        rows.append(m_list->items().indexOf(item));
    for (int row = 0; row < m_list->count(); ++row) {
        const bool member = rows.contains(row);
        const QModelIndex index = m_list->index(row);
        // A mismatch returns a single number that no real selection contains: row 2 gives -102, so
        // the failed comparison shows which row disagreed.
        if (m_items[row]->isSelected() != member || m_list->data(index, ItemListModel::SelectedRole).toBool() != member)
            return Rows{-100 - row}; // names the row out of step
    }
    return rows;
}

void TestMultiSelection::click_data()
{
    QTest::addColumn<Rows>("selected");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("button");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<Rows>("after");
    QTest::addColumn<int>("anchorAfter");

    const int left = Qt::LeftButton;
    const int right = Qt::RightButton;
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    QTest::newRow("plain on an unselected item: it alone") << Rows{0, 2} << 0 << 3 << left << none << Rows{3} << 3;
    QTest::newRow("plain on a selected item: it alone") << Rows{1, 3} << 1 << 3 << left << none << Rows{3} << 3;
    QTest::newRow("ctrl on an unselected item: added") << Rows{1} << 1 << 3 << left << ctrl << Rows{1, 3} << 3;
    // Taking row 1 out still makes it the anchor, so an anchor need not be selected.
    QTest::newRow("ctrl on a selected item: taken out") << Rows{1, 3} << 3 << 1 << left << ctrl << Rows{3} << 1;
    QTest::newRow("ctrl and shift: ctrl") << Rows{1} << 1 << 3 << left << (ctrl | shift) << Rows{1, 3} << 3;
    QTest::newRow("shift after the anchor") << Rows{1} << 1 << 3 << left << shift << Rows{1, 2, 3} << 3;
    // Row 4 is already selected and keeps its place; 1, 2 and 3 are appended in list order, giving
    // {4, 1, 2, 3}.
    QTest::newRow("shift before the anchor") << Rows{4} << 4 << 1 << left << shift << Rows{4, 1, 2, 3} << 1;
    QTest::newRow("shift adds to the selection") << Rows{0} << 2 << 3 << left << shift << Rows{0, 2, 3} << 3;
    QTest::newRow("shift without anchor: from the first row") << Rows{} << -1 << 2 << left << shift << Rows{0, 1, 2} << 2;
    QTest::newRow("shift on the anchor") << Rows{2} << 2 << 2 << left << shift << Rows{2} << 2;
    QTest::newRow("right on an unselected item: it alone") << Rows{0, 1} << 0 << 3 << right << none << Rows{3} << 3;
    // Unlike a plain left click, a right click on a selected item leaves the anchor alone too,
    // here at 0.
    QTest::newRow("right inside the selection: kept") << Rows{0, 1} << 0 << 1 << right << none << Rows{0, 1} << 0;
    QTest::newRow("right with ctrl: as right") << Rows{0} << 0 << 2 << right << ctrl << Rows{2} << 2;
    QTest::newRow("row outside the list: nothing") << Rows{1} << 1 << 7 << left << none << Rows{1} << 1;
}

void TestMultiSelection::click()
{
    QFETCH(Rows, selected);
    QFETCH(int, anchor);
    QFETCH(int, row);
    QFETCH(int, button);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(Rows, after);
    QFETCH(int, anchorAfter);
    arrange(selected, anchor);
    // Created after arrange, so the signals of its additions aren't counted.
    QSignalSpy changes(m_selection.get(), &MultiSelection::itemsChanged);

    m_selection->click(m_list.get(), row, button, int(modifiers));

    QCOMPARE(selectedRows(), after);
    QCOMPARE(m_selection->anchor(m_list.get()), anchorAfter);
    // One click, one announcement at most.
    QCOMPARE(changes.count(), after == selected ? 0 : 1);
}

// A plain left press on an unselected item selects it at once; on a selected one it changes
// nothing, so a drag can take the whole selection along. With ctrl, shift or the right button a
// press leaves the selection as it is and the click does the work.
void TestMultiSelection::press_data()
{
    QTest::addColumn<Rows>("selected");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("button");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<Rows>("after");
    QTest::newRow("plain on an unselected item: it alone, for the drag") << Rows{0, 1} << 3 << int(Qt::LeftButton)
                                                                         << Qt::KeyboardModifiers() << Rows{3};
    QTest::newRow("plain on a selected item: the selection is dragged") << Rows{0, 1} << 1 << int(Qt::LeftButton)
                                                                        << Qt::KeyboardModifiers() << Rows{0, 1};
    QTest::newRow("ctrl") << Rows{0} << 3 << int(Qt::LeftButton) << Qt::KeyboardModifiers(Qt::ControlModifier) << Rows{0};
    QTest::newRow("shift") << Rows{0} << 3 << int(Qt::LeftButton) << Qt::KeyboardModifiers(Qt::ShiftModifier) << Rows{0};
    QTest::newRow("right") << Rows{0} << 3 << int(Qt::RightButton) << Qt::KeyboardModifiers() << Rows{0};
}

void TestMultiSelection::press()
{
    QFETCH(Rows, selected);
    QFETCH(int, row);
    QFETCH(int, button);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(Rows, after);
    arrange(selected, 0);
    m_selection->press(m_list.get(), row, button, int(modifiers));
    QCOMPARE(selectedRows(), after);
    // The click that follows the press decides the anchor.
    QCOMPARE(m_selection->anchor(m_list.get()), 0);
}

void TestMultiSelection::selectAllTakesEveryRowInOrder()
{
    // Row 3 is selected beforehand to show that it gets no head start: the result is in list
    // order, and the anchor moves from 3 to 0.
    arrange({3}, 3);
    QSignalSpy changes(m_selection.get(), &MultiSelection::itemsChanged);
    QSignalSpy counts(m_selection.get(), &MultiSelection::countChanged);
    m_selection->selectAll(m_list.get());
    QCOMPARE(selectedRows(), (Rows{0, 1, 2, 3, 4}));
    QCOMPARE(changes.count(), 1);
    QCOMPARE(counts.count(), 1);
    QCOMPARE(counts.last().at(0).toInt(), 5);
    QCOMPARE(m_selection->anchor(m_list.get()), 0);
}

// A band states the whole new selection: rows it leaves out are dropped, row 9 is ignored, and {2,
// 1} comes out as {1, 2} because list order counts. The last call names the selected rows in
// another order, which is no change.
void TestMultiSelection::bandKeepsOrderAndDropsWhatItLeaves()
{
    m_selection->selectRows(m_list.get(), {2, 1});
    QCOMPARE(selectedRows(), (Rows{1, 2}));
    m_selection->selectRows(m_list.get(), {1, 2, 3, 9});
    QCOMPARE(selectedRows(), (Rows{1, 2, 3}));
    m_selection->selectRows(m_list.get(), {3, 4});
    QCOMPARE(selectedRows(), (Rows{3, 4}));
    QSignalSpy changes(m_selection.get(), &MultiSelection::itemsChanged);
    m_selection->selectRows(m_list.get(), {4, 3});
    QCOMPARE(changes.count(), 0);
}

void TestMultiSelection::addRemoveAndClearAnnounceOnlyChanges()
{
    QSignalSpy changes(m_selection.get(), &MultiSelection::itemsChanged);
    QSignalSpy counts(m_selection.get(), &MultiSelection::countChanged);
    m_selection->add(m_list->get(0));
    m_selection->add(m_list->get(0));
    m_selection->add(nullptr);
    m_selection->remove(m_list->get(1));
    m_selection->remove(nullptr);
    // Just the first add counts; the repeat, the null pointers and the removal of an unselected
    // item are silent.
    QCOMPARE(changes.count(), 1);
    QCOMPARE(selectedRows(), Rows{0});

    m_selection->setAnchor(m_list.get(), 4);
    QTest::ignoreMessage(QtDebugMsg, "[clearListMultiSelect] reset All");
    m_selection->clear();
    QCOMPARE(selectedRows(), Rows{});
    QCOMPARE(m_selection->anchor(m_list.get()), 0);
    // Clearing an empty selection is still announced: a browser shown anew re-reads it.
    QTest::ignoreMessage(QtDebugMsg, "[clearListMultiSelect] reset All");
    m_selection->clear();
    // Three itemsChanged: the add and both clears. countChanged comes twice, for the add and the
    // first clear, since the second clear finds the count at 0 already.
    QCOMPARE(changes.count(), 3);
    QCOMPARE(counts.count(), 2);
}

void TestMultiSelection::anchorIsPerListAndFollowsItsRow()
{
    ItemListModel other;
    // The second list shows items 4 and 3 of the first, so its row 1 is the first list's row 3.
    other.sync({m_list->get(4), m_list->get(3)});
    m_selection->click(m_list.get(), 1, Qt::LeftButton, Qt::NoModifier);
    m_selection->click(&other, 1, Qt::LeftButton, Qt::ControlModifier);
    QCOMPARE(m_selection->anchor(m_list.get()), 1);
    QCOMPARE(m_selection->anchor(&other), 1);

    // The anchor item moves to the end: a range then runs from there.
    QList<QObject*> moved = m_list->items();
    moved.move(1, 4);
    m_list->sync(moved);
    QCOMPARE(m_selection->anchor(m_list.get()), 4);
    // The list now runs 0, 2, 3, 4, 1, so rows 2 to 4 hold items 3, 4 and 1. Items 1 and 3 are
    // selected already, and only 4 is appended.
    m_selection->click(m_list.get(), 2, Qt::LeftButton, Qt::ShiftModifier);
    QCOMPARE(m_selection->items(), (QList<QObject*>{m_items[1].get(), m_items[3].get(), m_items[4].get()}));
    QCOMPARE(m_selection->anchor(&other), 1);
}

VORELIAN_TEST_MAIN(TestMultiSelection)
#include "tst_multiselection.moc"
