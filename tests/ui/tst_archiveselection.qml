import QtQuick 2.12
import QtTest 1.12
import "qrc:/Components"

// Clicks in a real browser reach the selection as one call each: one announced change per
// click, the tiles showing exactly the selected items.
TestCase {
    id: testCase
    name: "ArchiveSelection"
    width: 700
    height: 500
    visible: true
    when: windowShown

    TextArchive {
        id: archive
        objectName: "archive"
        width: 680
        height: 480
    }

    SignalSpy {
        id: changes
        target: appCore.selection
        signalName: "itemsChanged"
    }

    function initTestCase() {
        for (const name of ["one", "two", "three", "four", "five"])
            appCore.texts.createText(name, "text " + name)
        compare(appCore.texts.model.count, 5)
    }

    function init() {
        appCore.selection.clear()
        changes.clear()
    }

    function tile(index) {
        tryVerify(() => findChild(archive, "archive_tile_" + index) !== null, 5000, "tile " + index)
        return findChild(archive, "archive_tile_" + index)
    }

    function click(index, modifiers, button) {
        const t = tile(index)
        mouseClick(t, t.width / 2, t.height / 2, button === undefined ? Qt.LeftButton : button,
                   modifiers === undefined ? Qt.NoModifier : modifiers)
    }

    // The selection as rows of the grid; every tile must show whether it is in it.
    function selectedRows() {
        const items = appCore.texts.model.items()
        const rows = appCore.selection.items.map(item => items.indexOf(item))
        for (let i = 0; i < items.length; ++i)
            compare(tile(i).tileState === "selected", rows.indexOf(i) >= 0, "tile " + i + " shows its state")
        return rows
    }

    function test_ctrlAndShiftClicks() {
        click(1)
        compare(selectedRows(), [1])
        compare(changes.count, 1, "press and click of a plain click: one change")
        click(3, Qt.ControlModifier)
        compare(selectedRows(), [1, 3])
        compare(changes.count, 2)
        click(1, Qt.ControlModifier)
        compare(selectedRows(), [3])
        compare(changes.count, 3)
        // The Ctrl+click made row 1 the anchor.
        click(4, Qt.ShiftModifier)
        compare(selectedRows(), [3, 1, 2, 4])
        compare(changes.count, 4, "a whole range is one change")
        click(0)
        compare(selectedRows(), [0])
        compare(changes.count, 5)
    }

    function test_rightClickInsideKeepsTheSelection() {
        click(0)
        click(2, Qt.ShiftModifier)
        changes.clear()
        click(1, Qt.NoModifier, Qt.RightButton)
        compare(selectedRows(), [0, 1, 2])
        compare(changes.count, 0)
        const menu = findChild(archive, "archive_itemMenu")
        tryCompare(menu, "opened", true)
        compare(findChild(archive, "archive_menuDelete").text, "Delete Elements")
        menu.close()
        click(4, Qt.NoModifier, Qt.RightButton)
        compare(selectedRows(), [4])
        tryCompare(menu, "opened", true)
        menu.close()
    }

    function test_ctrlASelectsEveryTile() {
        click(3)
        changes.clear()
        archive.forceActiveFocus()
        keyClick(Qt.Key_A, Qt.ControlModifier)
        compare(selectedRows(), [0, 1, 2, 3, 4])
        compare(changes.count, 1)
    }
}
