import QtQuick 2.12
import QtQuick.Controls 2.12
import QtQuick.Dialogs 1.2
import QtQuick.Window 2.12
import "qrc:/logic/Archive.js" as Archive
import "qrc:/logic/Selection.js" as Selection

// One library as a grid of tiles with its tool bar: the slide library or one media archive.
// The selection is appCore.selection, which holds the rules: this browser hands it each press,
// click (plain, Ctrl, Shift, right), rubber band and Ctrl+A as one call with its list model and
// the row, and shows it on the tiles (an item is marked selected exactly while it is picked).
// Showing or hiding a browser empties it, so that it always belongs to the browser in view.
//
// Dragging a tile (dragEnabled) starts an internal drag whose source carries the tile's
// dragData (see logic/Archive.js): a drop target reads drop.source.dragData and takes the
// items to add from Archive.droppedItems(drop.source.dragData, appCore.selection.items),
// which gives the multi-selection's first item, then the rest, in list order.
//
// Requests that need a window of their own go up as signals: addNewSlide, editSlide,
// editTags, filterArchive, confirmSlideDeletion and createText.
Rectangle {
    id: browser

    property bool dragEnabled: true
    // The media archive shown (null for the slide library): imports and deletes go to it.
    property QtObject archive: null
    // The items shown, a list model with the roles item and selected.
    property QtObject gridModel: archive ? archive.model : null
    // 1 images, 2 audio, 3 text, 4 library slides.
    property int typeElem: 1
    readonly property string typeDesc: kind.desc
    // The item last clicked: slides in the slide library, media in the others.
    property QtObject currentSlide: null
    property QtObject selectedImage: null
    // The background menu offers "Create Text" (the text archive).
    property bool offersTextCreation: false

    // On screen: visible in a window that is shown.
    readonly property bool shown: visible && Window.visibility !== Window.Hidden
    // Pictures are decoded from the first time the browser is on screen: a tab never opened
    // costs nothing at start-up.
    property bool picturesWanted: false

    readonly property var kind: Archive.kind(typeElem)
    readonly property bool showsSlides: Archive.isSlide(typeElem)
    readonly property QtObject lastClicked: showsSlides ? currentSlide : selectedImage

    signal addNewSlide()
    signal editSlide(var slide)
    signal editTags(var media, bool isModel)
    signal filterArchive(bool filterSlides)
    signal confirmSlideDeletion(var slide)
    signal createText()

    color: Theme.colorPanelsBackGround

    onShownChanged: {
        if (shown)
            picturesWanted = true
    }
    Component.onCompleted: {
        if (shown)
            picturesWanted = true
    }

    onVisibleChanged: {
        appCore.selection.clear()
        currentSlide = null
        selectedImage = null
        grid.currentIndex = visible && grid.count > 0 ? 0 : -1
    }

    GridView {
        id: grid
        objectName: browser.objectName + "_grid"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: toolBar.top
        anchors.margins: 10
        clip: true
        cellWidth: browser.kind.cellWidth
        cellHeight: browser.kind.cellHeight
        model: browser.gridModel
        currentIndex: -1
        boundsBehavior: Flickable.StopAtBounds
        // Tiles are made as they come into view: their pictures are decoded newest request
        // first, so tiles made ahead of the view would hold up those in it.
        cacheBuffer: 0
        ScrollBar.vertical: ScrollBar {
            objectName: browser.objectName + "_scrollBar"
            // Kept in sight while there is more than one page, so that the rest is not missed.
            policy: grid.contentHeight > grid.height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
        }

        delegate: ArchiveTile {
            objectName: browser.objectName + "_tile_" + index
            width: grid.cellWidth
            height: grid.cellHeight
            item: model.item
            typeElem: browser.typeElem
            browserShown: browser.visible
            picturesWanted: browser.picturesWanted
            dragEnabled: browser.dragEnabled
            dragProxy: tileDragProxy

            onTilePressed: browser.pressTile(index, button, modifiers)
            onTileClicked: browser.clickTile(index, button, modifiers, tile, mouseX, mouseY)
        }

        // Empty grid space, under the tiles and in content coordinates: a click clears the
        // selection, a right click opens the background menu, a press held for half a second
        // starts a rubber band.
        MouseArea {
            id: backgroundArea
            objectName: browser.objectName + "_background"
            z: -1
            width: grid.width
            height: Math.max(grid.contentHeight, grid.height)
            acceptedButtons: Qt.LeftButton | Qt.RightButton
            pressAndHoldInterval: 500
            cursorShape: rubberBand.active ? Qt.CrossCursor : Qt.ArrowCursor

            onClicked: {
                if (mouse.button === Qt.RightButton)
                    browser.openBackgroundMenu(backgroundArea, mouse.x, mouse.y)
                else
                    appCore.selection.clear()
            }
            onPressAndHold: {
                if (mouse.button === Qt.LeftButton)
                    rubberBand.start(Qt.point(mouse.x, mouse.y))
            }
            onPositionChanged: {
                if (rubberBand.active)
                    rubberBand.follow(backgroundArea.mapToItem(grid, mouse.x, mouse.y))
            }
            onReleased: rubberBand.stop()
            onCanceled: rubberBand.stop()
        }

        // Spans from the press point to the mouse, in content coordinates, so that it stays on
        // its tiles while the grid scrolls under it.
        Rectangle {
            id: rubberBand
            objectName: browser.objectName + "_rubberBand"

            property bool active: false
            property point origin
            // The mouse, in the grid's own coordinates (it may lie outside the grid).
            property point mouseInView

            z: 2
            visible: active
            color: Theme.multiSelectionColor
            border.width: 1
            border.color: Theme.colorRubberBandBorder

            function start(point) {
                appCore.selection.clear()
                origin = point
                mouseInView = backgroundArea.mapToItem(grid, point.x, point.y)
                active = true
                grid.interactive = false
                backgroundArea.preventStealing = true
                update()
            }

            function follow(point) {
                mouseInView = point
                const direction = Selection.autoScrollDirection(point.y, grid.height)
                scrollUpTimer.running = direction < 0
                scrollDownTimer.running = direction > 0
                update()
            }

            function stop() {
                if (!active)
                    return
                active = false
                scrollUpTimer.stop()
                scrollDownTimer.stop()
                grid.interactive = true
                backgroundArea.preventStealing = false
            }

            // Places the band and brings the selection in line with the tiles it meets.
            function update() {
                const end = grid.mapToItem(grid.contentItem, mouseInView.x, mouseInView.y)
                const band = Selection.spanned(origin.x, origin.y, end.x, end.y)
                x = band.x
                y = band.y
                width = band.width
                height = band.height
                appCore.selection.selectRows(browser.gridModel, Selection.indicesInBand(
                    band, grid.count, Selection.columns(grid.width, grid.cellWidth), grid.cellWidth, grid.cellHeight))
            }

            function scrollBy(fraction) {
                grid.contentY = Selection.scrolled(grid.contentY, fraction * grid.contentHeight, grid.height, grid.contentHeight)
                update()
            }
        }
    }

    Timer {
        id: scrollUpTimer
        interval: 50
        repeat: true
        onTriggered: rubberBand.scrollBy(-0.01)
    }
    Timer {
        id: scrollDownTimer
        interval: 50
        repeat: true
        onTriggered: rubberBand.scrollBy(0.01)
    }

    Rectangle {
        id: toolBar
        objectName: browser.objectName + "_toolBar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 30
        color: Theme.colorPanelsToolBar

        Row {
            anchors.fill: parent
            anchors.leftMargin: 5
            anchors.rightMargin: 5
            spacing: 5

            CustomToolbarButton {
                objectName: browser.objectName + "_addNewSlide"
                visible: browser.showsSlides
                iconSource: "qrc:/images/001-add-new-file.png"
                tooltipText: "Add New Slide"
                onClicked: browser.addNewSlide()
            }
            CustomToolbarButton {
                objectName: browser.objectName + "_editSlide"
                visible: browser.showsSlides
                enabled: browser.currentSlide !== null
                iconSource: "qrc:/images/003-writing.png"
                tooltipText: "Edit Slide"
                onClicked: browser.editSlide(browser.currentSlide)
            }
            CustomToolbarButton {
                objectName: browser.objectName + "_import"
                visible: !browser.showsSlides
                iconSource: "qrc:/images/005-import.png"
                tooltipText: "Import " + browser.typeDesc
                onClicked: browser.openImportDialog()
            }
            CustomToolbarButton {
                objectName: browser.objectName + "_editTag"
                enabled: browser.lastClicked !== null
                iconSource: "qrc:/images/price-tag.png"
                tooltipText: "Edit Tag"
                onClicked: browser.editTags(browser.lastClicked, false)
            }
            CustomToolbarButton {
                objectName: browser.objectName + "_filter"
                iconSource: "qrc:/images/002-funnel.png"
                tooltipText: "Filter " + browser.typeDesc + " Archive"
                onClicked: browser.filterArchive(browser.showsSlides)
            }
        }
    }

    DragProxy {
        id: tileDragProxy
        objectName: browser.objectName + "_dragProxy"
        host: browser
    }

    Menu {
        id: itemMenu
        objectName: browser.objectName + "_itemMenu"

        // The item right-clicked.
        property QtObject target: null
        property string deleteLabel: "Delete"

        CustomMenuItem {
            objectName: browser.objectName + "_menuEdit"
            text: "Edit"
            visible: browser.showsSlides
            height: visible ? implicitHeight : 0
            enabled: appCore.selection.count <= 1
            onTriggered: browser.editSlide(itemMenu.target)
        }
        CustomMenuItem {
            objectName: browser.objectName + "_menuEditTags"
            text: "Edit Tags"
            onTriggered: {
                if (appCore.selection.count > 0)
                    browser.editTags(appCore.selection.items, true)
                else
                    browser.editTags(itemMenu.target, false)
            }
        }
        CustomMenuItem {
            objectName: browser.objectName + "_menuDelete"
            text: itemMenu.deleteLabel
            onTriggered: browser.deleteFromMenu(itemMenu.target)
        }
    }

    Menu {
        id: backgroundMenu
        objectName: browser.objectName + "_backgroundMenu"

        CustomMenuItem {
            objectName: browser.objectName + "_menuImport"
            text: "Import " + browser.typeDesc
            onTriggered: browser.openImportDialog()
        }
        CustomMenuItem {
            objectName: browser.objectName + "_menuCreateText"
            text: "Create Text"
            visible: browser.offersTextCreation
            height: visible ? implicitHeight : 0
            onTriggered: browser.createText()
        }
    }

    FileDialog {
        id: importDialog
        objectName: browser.objectName + "_importDialog"
        title: "Import " + browser.typeDesc
        selectExisting: true
        selectMultiple: true
        selectFolder: false
        nameFilters: browser.kind.nameFilters
        onAccepted: browser.archive.importMedia(fileUrls)
    }

    Shortcut {
        sequence: "Home"
        enabled: browser.visible && browser.enabled
        onActivated: grid.positionViewAtBeginning()
    }
    Shortcut {
        sequence: "End"
        enabled: browser.visible && browser.enabled
        onActivated: grid.positionViewAtEnd()
    }
    Shortcut {
        sequence: StandardKey.MoveToNextPage
        enabled: browser.visible && browser.enabled
        onActivated: grid.contentY = Selection.scrolled(grid.contentY, grid.height, grid.height, grid.contentHeight)
    }
    Shortcut {
        sequence: StandardKey.MoveToPreviousPage
        enabled: browser.visible && browser.enabled
        onActivated: grid.contentY = Selection.scrolled(grid.contentY, -grid.height, grid.height, grid.contentHeight)
    }
    Shortcut {
        sequence: StandardKey.SelectAll
        enabled: browser.visible && browser.enabled
        onActivated: browser.selectAll()
    }

    // What a press or a click selects is the selection's rule; the browser only remembers the
    // item last clicked and opens the menu.
    function pressTile(index, button, modifiers) {
        appCore.selection.press(gridModel, index, button, modifiers)
    }

    // (mouseX, mouseY): the click in the tile's coordinates, where a menu opens.
    function clickTile(index, button, modifiers, tile, mouseX, mouseY) {
        const item = gridModel.get(index)
        if (showsSlides)
            currentSlide = item
        else
            selectedImage = item
        grid.currentIndex = index
        appCore.selection.click(gridModel, index, button, modifiers)
        if (button === Qt.RightButton)
            openItemMenu(item, tile, mouseX, mouseY)
    }

    function selectAll() {
        appCore.selection.selectAll(gridModel)
    }

    function openItemMenu(item, tile, mouseX, mouseY) {
        itemMenu.target = item
        itemMenu.deleteLabel = Archive.deleteText(appCore.selection.count)
        itemMenu.popup(tile, mouseX, mouseY)
    }

    // The slide library has nothing to import or create.
    function openBackgroundMenu(area, x, y) {
        if (!showsSlides)
            backgroundMenu.popup(area, x, y)
    }

    function openImportDialog() {
        if (showsSlides)
            return
        importDialog.open()
        // Set once shown: Qt's widget dialog is only made on the first open().
        const start = importDialog.shortcuts[kind.importFolder]
        importDialog.folder = start ? start : importDialog.shortcuts.home
    }

    // Slides are deleted only after the confirmation; media at once, the whole selection
    // from its end, each item leaving the selection before it goes.
    function deleteFromMenu(item) {
        if (showsSlides) {
            confirmSlideDeletion(item)
            return
        }
        const selection = appCore.selection.items
        if (selection.length === 0) {
            archive.deleteItem(item)
            return
        }
        for (let i = selection.length - 1; i >= 0; --i) {
            appCore.selection.remove(selection[i])
            archive.deleteItem(selection[i])
        }
    }
}
