import QtQuick 2.12
import QtTest 1.12
import "qrc:/Components"

// The slide editor's canvas on its own: a 960 x 540 canvas of a 1920 x 1080 presentation,
// media dropped from a drag source as the archive browsers make them, containers moved,
// resized, filled, stacked and aligned with the mouse.
TestCase {
    id: testCase
    name: "SlideArea"
    width: 1100
    height: 560
    visible: true
    when: windowShown

    property var images: []

    SlideArea {
        id: slideArea
        width: 960
        height: 540
    }

    // Stands for an archive tile: an internal drag whose source carries the tile's data,
    // dropped where the mouse lets go.
    Rectangle {
        id: dragSource
        objectName: "dragSource"

        property var dragData: ({})

        x: 1000
        y: 20
        width: 40
        height: 40
        color: "steelblue"

        Drag.dragType: Drag.Internal
        Drag.active: sourceArea.drag.active
        Drag.source: dragSource
        Drag.hotSpot.x: 20
        Drag.hotSpot.y: 20

        MouseArea {
            id: sourceArea
            anchors.fill: parent
            drag.target: parent
            // As an archive tile: the picture stays under the mouse.
            drag.smoothed: false
            onReleased: parent.Drag.drop()
        }
    }

    function initTestCase() {
        // One screen: the presentation is the editing size.
        appCore.preferences.editingDefaultSize = Qt.rect(0, 0, 1920, 1080)
        compare(appCore.preferences.secondScreenGeoemtry.width, 1920)
        compare(appCore.preferences.secondScreenGeoemtry.height, 1080)
        appCore.timeline.editCurrentProjectTRDuration(1000)
        const urls = ["red", "green", "blue"].map(name => Qt.resolvedUrl("data/" + name + ".png"))
        appCore.images.importMedia(urls)
        compare(appCore.images.model.items().length, 3)
        images = appCore.images.model.items().slice().sort((a, b) => a.originalFileName.localeCompare(b.originalFileName))
        compare(images.map(i => i.originalFileName), ["blue.png", "green.png", "red.png"])
        compare(slideArea.mainAreaW, 960)
        compare(slideArea.mainAreaH, 540)
    }

    function init() {
        appCore.selection.clear()
        appCore.library.editTemplateSlide()
        slideArea.clear()
    }

    function cleanup() {
        slideArea.clear()
        appCore.selection.clear()
    }

    function dataOf(item, type) {
        return { type: type, sourcePath: item.sourcePath, sourceName: item.name, md5: item.md5,
                 originalFileName: item.originalFileName }
    }

    // Presses at (x, y) of item and moves the mouse by (dx, dy) in steps before letting go.
    // The mouse is placed in the window's coordinates, since the item may move under it.
    function moveWith(item, x, y, dx, dy, steps) {
        const n = steps || 4
        const from = item.mapToItem(testCase, x, y)
        mousePress(testCase, from.x, from.y)
        for (let step = 1; step <= n; ++step)
            mouseMove(testCase, from.x + dx * step / n, from.y + dy * step / n, -1, Qt.LeftButton)
        mouseRelease(testCase, from.x + dx, from.y + dy)
    }

    // Drags what item (x, y) starts dragging so that the drag's hot spot, which stays under
    // the mouse, lands on (tx, ty) of target. The first move passes the drag threshold.
    function dragTo(item, x, y, target, tx, ty) {
        const from = item.mapToItem(testCase, x, y)
        const to = target.mapToItem(testCase, tx, ty)
        mousePress(testCase, from.x, from.y)
        mouseMove(testCase, from.x, from.y + 30, -1, Qt.LeftButton)
        mouseMove(testCase, (from.x + to.x) / 2, (from.y + to.y) / 2, -1, Qt.LeftButton)
        mouseMove(testCase, to.x, to.y, -1, Qt.LeftButton)
        // The drag tells its target of the last move from the event loop.
        wait(0)
        mouseRelease(testCase, to.x, to.y)
    }

    // Drops an archive item of that drag data at the canvas point (x, y).
    function dropAt(data, x, y) {
        dragSource.dragData = data
        dragTo(dragSource, 20, 20, slideArea, x, y)
        dragSource.x = 1000
        dragSource.y = 20
    }

    function containers() {
        const list = appCore.library.tempSlide.elements
        const result = []
        for (let i = 0; i < list.length; ++i)
            result.push(list[i])
        return result
    }

    function names(container) {
        const result = []
        for (let i = 0; i < container.elements.length; ++i)
            result.push(container.elements[i].originalFileName)
        return result
    }

    function rectOf(item) {
        return Qt.rect(item.x, item.y, item.width, item.height)
    }

    function storedRect(c) {
        return Qt.rect(c.x, c.y, c.width, c.height)
    }

    // A container of the first image at canvas (100, 50): stored (200, 100), 320 x 240.
    function oneContainer() {
        dropAt(dataOf(images[0], "image"), 100, 50)
        compare(containers().length, 1)
        const view = slideArea.viewOf(containers()[0])
        verify(view)
        return view
    }

    function test_dropStoresPresentationPixels() {
        const view = oneContainer()
        const c = containers()[0]
        compare(storedRect(c), Qt.rect(200, 100, 320, 240))
        compare(rectOf(view), Qt.rect(100, 50, 160, 120))
        compare(view.objectName, String(c.randomId))
        compare(names(c), ["blue.png"], "no selection: the dragged item's data")
        compare(c.elements[0].image, images[0].sourcePath)
        compare(c.elements[0].md5, images[0].md5)
        compare(c.elements[0].name, images[0].name)
    }

    function test_dropNearAnEdgeStaysInside_data() {
        return [
            { tag: "bottom right corner", x: 955, y: 535, stored: Qt.rect(1600, 840, 320, 240), shown: Qt.rect(800, 420, 160, 120) },
            { tag: "right edge", x: 900, y: 50, stored: Qt.rect(1600, 100, 320, 240), shown: Qt.rect(800, 50, 160, 120) },
            { tag: "bottom edge", x: 100, y: 500, stored: Qt.rect(200, 840, 320, 240), shown: Qt.rect(100, 420, 160, 120) }
        ]
    }
    function test_dropNearAnEdgeStaysInside(data) {
        dropAt(dataOf(images[0], "image"), data.x, data.y)
        compare(containers().length, 1)
        compare(storedRect(containers()[0]), data.stored)
        compare(rectOf(slideArea.viewOf(containers()[0])), data.shown)
    }

    function test_selectionDropsIntoOneContainer() {
        for (const i of [2, 0, 1])
            appCore.selection.add(images[i])
        dropAt(dataOf(images[0], "image"), 300, 200)
        compare(containers().length, 1)
        compare(names(containers()[0]), ["red.png", "blue.png", "green.png"], "in selection order")
        compare(slideArea.viewCount, 1)
    }

    function test_dropOnContainerJoinsItsKindOnly() {
        const view = oneContainer()
        dropAt(dataOf(images[1], "image"), 150, 100)
        compare(containers().length, 1)
        compare(names(containers()[0]), ["blue.png", "green.png"])

        // A text on the pictures gets a container of its own where it was dropped.
        appCore.texts.createText("note", "Look here")
        const text = appCore.texts.model.get(appCore.texts.model.count - 1)
        dropAt(dataOf(text, "text"), 150, 100)
        compare(containers().length, 2)
        compare(names(containers()[0]), ["blue.png", "green.png"])
        const texts = containers()[1]
        compare(texts.subType, 3)
        compare(Qt.point(texts.x, texts.y), Qt.point(300, 200))
        compare(texts.elements[0].textSource, "Look here")
        compare(slideArea.viewCount, 2)
        verify(slideArea.viewOf(texts) instanceof Object)
    }

    function test_unknownDragIsIgnored() {
        dropAt({ type: "video", sourcePath: "/x.avi" }, 100, 50)
        dropAt({}, 100, 50)
        compare(containers().length, 0)
    }

    function test_moveWritesBackAndStaysInside() {
        const view = oneContainer()
        const c = containers()[0]
        moveWith(view, 80, 60, 30, 20)
        compare(storedRect(c), Qt.rect(260, 140, 320, 240))
        verify(c.selected, "the click that ends a move selects")
        compare(appCore.library.tempSlide.selectedElement, c)

        // Far past the right and bottom edges: it stops on them.
        moveWith(view, 80, 60, 2000, 2000)
        compare(storedRect(c), Qt.rect(1600, 840, 320, 240))
        compare(rectOf(view), Qt.rect(800, 420, 160, 120), "the view follows the container again")
    }

    function handle(view, name) {
        const found = findChild(view, "handle_" + name)
        verify(found, name)
        return found
    }

    function dragHandle(view, name, dx, dy) {
        mouseMove(view, view.width / 2, view.height / 2)
        const h = handle(view, name)
        tryVerify(() => h.visible, 1000, "handles show while the mouse is over the view")
        // One move: each move of a handle is taken or refused as a whole.
        moveWith(h, 4, 4, dx, dy, 1)
    }

    function test_resizeLimits() {
        const view = oneContainer()
        const c = containers()[0]
        dragHandle(view, "right", 40, 0)
        compare(storedRect(c), Qt.rect(200, 100, 400, 240))

        // Narrower than 24 canvas pixels: not applied.
        dragHandle(view, "right", -180, 0)
        compare(storedRect(c), Qt.rect(200, 100, 400, 240))

        // Down to 24 pixels exactly is allowed.
        dragHandle(view, "right", -176, 0)
        compare(view.width, 24)
        compare(c.width, 48)

        // The left edge off the canvas: not applied; the top edge up to it: applied.
        dragHandle(view, "left", -120, 0)
        compare(c.x, 200)
        dragHandle(view, "topLeft", 0, -50)
        compare(storedRect(c), Qt.rect(200, 0, 48, 340))
    }

    function test_doubleClickFillsTheCanvas() {
        const view = oneContainer()
        mouseDoubleClickSequence(view, 50, 50)
        compare(storedRect(containers()[0]), Qt.rect(0, 0, 1920, 1080))
        compare(rectOf(view), Qt.rect(0, 0, 960, 540))
    }

    function test_stackingWithoutLimit() {
        const view = oneContainer()
        const c = containers()[0]
        const z = c.z
        slideArea.bringTo(1)
        compare(c.z, z, "only the selected container moves")
        mouseClick(view, 80, 60)
        verify(c.selected)
        for (let i = 1; i <= 3; ++i) {
            slideArea.bringTo(1)
            compare(c.z, z + i)
        }
        for (let i = 0; i < z + 5; ++i)
            slideArea.bringTo(-1)
        compare(c.z, -2)
        compare(view.z, -2)
        // Still above the canvas's own click area.
        mouseClick(slideArea, 500, 400)
        verify(!c.selected)
        mouseClick(view, 80, 60)
        verify(c.selected)
    }

    function test_alignCentresTheSelected() {
        oneContainer()
        const c = containers()[0]
        slideArea.align(2)
        compare(Qt.point(c.x, c.y), Qt.point(200, 100), "not selected: stays")
        c.selected = true
        slideArea.align(0)
        compare(Qt.point(c.x, c.y), Qt.point(200, 420))
        slideArea.align(1)
        compare(Qt.point(c.x, c.y), Qt.point(800, 420))
    }

    function threeImages() {
        for (const i of [0, 1, 2])
            appCore.selection.add(images[i])
        dropAt(dataOf(images[0], "image"), 100, 50)
        appCore.selection.clear()
        const view = slideArea.viewOf(containers()[0])
        // Room for the cells.
        view.sourceElement.width = 960
        view.sourceElement.height = 480
        return view
    }

    function test_cellsReorderByDrag() {
        const view = threeImages()
        const c = view.sourceElement
        compare(names(c), ["blue.png", "green.png", "red.png"])
        const first = findChild(view, "cell_0")
        const last = findChild(view, "cell_2")
        verify(first && last)
        dragTo(first, first.width / 2, first.height / 2, last, last.width / 2, last.height / 2)
        compare(names(c), ["green.png", "red.png", "blue.png"])
        verify(!slideArea.cellDragging)
        compare(containers().length, 1, "a cell drag is no new drop")
    }

    function test_cellClickSelectsContainerAndElement() {
        const view = threeImages()
        const c = view.sourceElement
        mouseClick(findChild(view, "cell_1"))
        verify(c.selected)
        compare(c.selectedElement, c.elements[1])
        // Outside every container: nothing stays selected.
        mouseClick(slideArea, 950, 530)
        compare(appCore.library.tempSlide.selectedElement, null)
    }

    // Chooses an entry of the menu that a right click on item opened.
    function chooseFromMenu(item, menuName, entry) {
        mouseClick(item, 10, 10, Qt.RightButton)
        const menu = findChild(item, menuName)
        verify(menu, menuName)
        tryVerify(() => menu.opened)
        let choice = null
        for (let i = 0; i < menu.count; ++i)
            if (menu.itemAt(i).text === entry)
                choice = menu.itemAt(i)
        verify(choice, entry)
        mouseClick(choice)
        tryVerify(() => !menu.visible)
    }

    function test_menusDelete() {
        const view = threeImages()
        const c = view.sourceElement
        chooseFromMenu(findChild(view, "cell_1"), "cellMenu", "Delete")
        compare(names(c), ["blue.png", "red.png"])

        chooseFromMenu(findChild(view, "cell_0"), "cellMenu", "Delete All")
        compare(containers().length, 0)
        compare(slideArea.viewCount, 0)
        compare(appCore.library.tempSlide.selectedElement, null)
    }

    function test_containerMenuOfASingleElement() {
        const view = oneContainer()
        chooseFromMenu(view, "containerMenu", "Delete All")
        compare(containers().length, 0)
        compare(slideArea.viewCount, 0)
    }

    // One view per row of the slide's container model: a drop that makes a container makes
    // exactly one view, a drop onto a container none, and a deleted container takes exactly its
    // own view; the others stay the same objects.
    function test_viewsFollowTheContainerModel() {
        const model = appCore.library.tempSlide.containers
        rowsInserted.target = model
        rowsRemoved.target = model
        rowsInserted.clear()
        rowsRemoved.clear()
        const pictures = oneContainer()
        compare(rowsInserted.count, 1)
        appCore.texts.createText("caption", "Below")
        const text = appCore.texts.model.get(appCore.texts.model.count - 1)
        dropAt(dataOf(text, "text"), 700, 400)
        compare(rowsInserted.count, 2)
        compare(slideArea.viewCount, 2)
        const texts = slideArea.viewOf(containers()[1])
        verify(texts && texts !== pictures)
        compare(texts.objectName, String(containers()[1].randomId))

        dropAt(dataOf(images[1], "image"), 150, 100)
        compare(rowsInserted.count, 2, "joining a container adds no row")
        compare(slideArea.views(), [pictures, texts])

        mouseClick(pictures, 20, 20)
        verify(pictures.sourceElement.selected)
        const goneName = pictures.objectName
        chooseFromMenu(findChild(pictures, "cell_0"), "cellMenu", "Delete All")
        compare(rowsRemoved.count, 1)
        compare(slideArea.views(), [texts])
        compare(appCore.library.tempSlide.selectedElement, null)
        // The view that went is gone for good, not just hidden.
        tryVerify(() => findChild(slideArea, goneName) === null)

        // A container the slide gets from elsewhere shows at once; callers clearing and building
        // the canvas around it leave one view per container, the same ones.
        const added = appCore.library.tempSlide.addImage(images[2].sourcePath, images[2].name, images[2].originalFileName,
                                                 images[2].md5, 0, 0, null)
        compare(slideArea.viewCount, 2)
        const before = slideArea.views()
        slideArea.clear()
        slideArea.initFromModel()
        compare(slideArea.views(), before)
        for (const c of containers())
            compare(rectOf(slideArea.viewOf(c)), Qt.rect(c.x / 2, c.y / 2, c.width / 2, c.height / 2))
        verify(slideArea.viewOf(added))

        // A fresh slide: every view goes in one removal.
        appCore.library.editTemplateSlide()
        compare(rowsRemoved.count, 2)
        compare(slideArea.viewCount, 0)
    }

    SignalSpy {
        id: rowsInserted
        signalName: "rowsInserted"
    }

    SignalSpy {
        id: rowsRemoved
        signalName: "rowsRemoved"
    }
}
