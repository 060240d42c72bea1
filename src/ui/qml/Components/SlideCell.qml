import QtQuick 2.12
import QtQuick.Controls 2.12

// One element in a container view: its picture or text, an orange frame while it is
// selected and its tool tip. In a container of several elements a click selects it, a right
// click opens its menu, and a drag onto another cell of the same container moves it there.
// In a container of one the presses go through to the view, which moves as a whole.
Item {
    id: slideCell

    property QtObject element
    property int cellIndex: -1
    // The SlideElement holding this cell.
    property Item view
    property Component content

    readonly property bool several: !!view && view.elementCount > 1
    readonly property bool hovered: cellArea.containsMouse

    onHoveredChanged: {
        if (view)
            view.updateHover()
    }

    Loader {
        id: contentLoader

        // Read by the content through its parent.
        readonly property QtObject element: slideCell.element
        readonly property Item view: slideCell.view

        anchors.fill: parent
        sourceComponent: slideCell.content
    }

    Rectangle {
        objectName: "elementFrame"
        readonly property var area: contentLoader.item && contentLoader.item.paintedArea
                                    ? contentLoader.item.paintedArea
                                    : { "x": 0, "y": 0, "width": slideCell.width, "height": slideCell.height }
        x: area.x
        y: area.y
        width: area.width
        height: area.height
        color: "transparent"
        border.width: 2
        border.color: Theme.colorElementSelected
        visible: !!slideCell.element && slideCell.element.selected && !!slideCell.view && !slideCell.view.grabbing
    }

    MouseArea {
        id: cellArea
        objectName: "cellArea"

        anchors.fill: parent
        acceptedButtons: slideCell.several ? Qt.LeftButton | Qt.RightButton : Qt.NoButton
        hoverEnabled: true
        cursorShape: slideCell.several ? Qt.OpenHandCursor : Qt.SizeAllCursor
        drag.target: slideCell.several ? dragPicture : null
        // The picture keeps its place under the mouse from the first move: it lands where the
        // mouse lets go.
        drag.smoothed: false

        ToolTip.visible: containsMouse && !pressed && ToolTip.text.length > 0
        ToolTip.delay: 300
        ToolTip.text: contentLoader.item && contentLoader.item.tip ? contentLoader.item.tip : ""

        onPressed: {
            if (mouse.button !== Qt.LeftButton)
                return
            // The drop lands where the mouse is: the picture's hot spot sits under it.
            dragPicture.x = mouse.x - dragPicture.Drag.hotSpot.x
            dragPicture.y = mouse.y - dragPicture.Drag.hotSpot.y
            dragImage.source = ""
            contentLoader.grabToImage(function (result) { dragImage.source = result.url })
            slideCell.view.dropElem(true)
        }
        onReleased: {
            if (mouse.button !== Qt.LeftButton)
                return
            if (dragPicture.Drag.active)
                dragPicture.Drag.drop()
            slideCell.view.dropElem(false)
        }
        onClicked: {
            slideCell.view.select(slideCell.element)
            if (mouse.button === Qt.RightButton)
                cellMenu.popup()
        }
    }

    // The cell's picture while it is dragged to another place.
    Item {
        id: dragPicture
        objectName: "cellDragPicture"

        // What a cell of the same container receives.
        readonly property var dragData: ({ "index": slideCell.cellIndex })
        readonly property QtObject container: slideCell.view ? slideCell.view.sourceElement : null

        width: slideCell.width
        height: slideCell.height
        visible: Drag.active
        z: 1
        opacity: 0.8

        Drag.dragType: Drag.Internal
        Drag.active: cellArea.drag.active
        Drag.source: dragPicture
        Drag.keys: ["index"]
        Drag.hotSpot.x: 10
        Drag.hotSpot.y: 10
        Drag.supportedActions: Qt.CopyAction
        Drag.proposedAction: Qt.CopyAction

        Image {
            id: dragImage
            anchors.fill: parent
            cache: false
        }
    }

    DropArea {
        objectName: "cellDropArea"
        anchors.fill: parent
        keys: ["index"]
        enabled: slideCell.several

        onDropped: {
            const source = drop.source
            if (!source || !source.dragData || source.container !== slideCell.view.sourceElement)
                return
            const from = source.dragData.index
            if (from === undefined || from === slideCell.cellIndex)
                return
            drop.accept(Qt.CopyAction)
            appCore.library.tempSlide.movePosElemnt(slideCell.view.sourceElement.index, from, slideCell.cellIndex)
        }
    }

    Menu {
        id: cellMenu
        objectName: "cellMenu"

        CustomMenuItem {
            objectName: "cellMenuDelete"
            text: "Delete"
            onTriggered: slideCell.view.removeElement(slideCell.cellIndex)
        }
        CustomMenuItem {
            objectName: "cellMenuDeleteAll"
            text: "Delete All"
            onTriggered: slideCell.view.remove()
        }
    }
}
