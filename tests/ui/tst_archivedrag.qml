import QtQuick 2.12
import QtTest 1.12
import "qrc:/Components"
import "qrc:/logic/Archive.js" as Archive

// Dragging tiles out of an archive browser onto a drop target, as the slide editor's canvas
// and the timeline receive them.
TestCase {
    id: testCase
    name: "ArchiveDrag"
    width: 800
    height: 500
    visible: true
    when: windowShown

    property var droppedData: null
    property var droppedItems: []
    property int drops: 0

    TextArchive {
        id: archive
        objectName: "archive"
        width: 420
        height: 400
        dragEnabled: true
    }

    DropArea {
        id: target
        x: 500
        width: 300
        height: 400
        onDropped: {
            testCase.drops += 1
            testCase.droppedData = drop.source.dragData
            testCase.droppedItems = Archive.droppedItems(drop.source.dragData, appCore.selection.items)
        }
    }

    function initTestCase() {
        for (const name of ["one", "two", "three", "four"])
            appCore.texts.createText(name, "text " + name)
        compare(appCore.texts.model.count, 4)
    }

    function init() {
        archive.dragEnabled = true
        appCore.selection.clear()
        drops = 0
        droppedData = null
        droppedItems = []
    }

    // The grid makes its tiles when it next lays out.
    function tile(index) {
        tryVerify(() => findChild(archive, "archive_tile_" + index) !== null, 5000, "tile " + index)
        return findChild(archive, "archive_tile_" + index)
    }

    // From the tile's centre to the drop target's centre.
    function dragTile(index) {
        const from = tile(index)
        const to = target.mapToItem(from, target.width / 2, target.height / 2)
        mouseDrag(from, from.width / 2, from.height / 2, to.x - from.width / 2, to.y - from.height / 2)
    }

    function names(items) {
        return items.map(item => item.originalFileName)
    }

    function test_dragCarriesTheSelection() {
        const texts = appCore.texts.model.items()
        mouseClick(tile(3))
        mouseClick(tile(0), tile(0).width / 2, tile(0).height / 2, Qt.LeftButton, Qt.ControlModifier)
        mouseClick(tile(2), tile(2).width / 2, tile(2).height / 2, Qt.LeftButton, Qt.ControlModifier)
        dragTile(0)
        compare(drops, 1)
        compare(droppedData, Archive.dragData(3, texts[0]))
        compare(droppedData.type, "text")
        compare(names(droppedItems), [texts[3].originalFileName, texts[0].originalFileName, texts[2].originalFileName],
                "the selection's first item, then the rest, in list order")
        compare(droppedItems[0].sourcePath, texts[3].sourcePath)
        compare(droppedItems[0].sourceName, texts[3].name)
        compare(droppedItems[0].md5, texts[3].md5)
        compare(appCore.selection.count, 3, "the drag keeps the selection")
    }

    function test_dragOfAnUnselectedTileCarriesIt() {
        const texts = appCore.texts.model.items()
        mouseClick(tile(0))
        mouseClick(tile(1), tile(1).width / 2, tile(1).height / 2, Qt.LeftButton, Qt.ControlModifier)
        dragTile(3)
        compare(drops, 1)
        compare(names(droppedItems), [texts[3].originalFileName])
        verify(!texts[0].isSelected)
    }

    function test_noDragWhenDisabled() {
        archive.dragEnabled = false
        dragTile(1)
        compare(drops, 0)
        compare(appCore.selection.count, 1, "a press still selects")
    }

    function test_dragPictureFollowsTheMouse() {
        const body = findChild(tile(2), "archive_tile_2_body")
        const proxy = findChild(testCase, "archive_dragProxy")
        verify(proxy)
        verify(!proxy.visible)
        mousePress(body, 10, 10)
        mouseMove(body, 40, 40, -1, Qt.LeftButton)
        mouseMove(body, 200, 60, -1, Qt.LeftButton)
        const shown = proxy.visible
        const corner = body.mapToItem(proxy.parent, 0, 0)
        const at = Qt.point(proxy.x, proxy.y)
        mouseRelease(body, 200, 60)
        verify(shown)
        compare(at, Qt.point(corner.x + 190, corner.y + 50), "the picture keeps the pressed point under the mouse")
        compare(proxy.Drag.hotSpot, Qt.point(10, 10))
        verify(!proxy.visible)
    }
}
