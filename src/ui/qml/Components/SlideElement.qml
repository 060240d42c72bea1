import QtQuick 2.12
import QtQuick.Controls 2.12
import "qrc:/logic/SlideCanvas.js" as SlideCanvas

// One container of the working slide on the editor's canvas: its elements in a grid of cells,
// moved by dragging, resized by eight handles, filled to the canvas by a double click, and
// written back to the container in presentation pixels. SlideImageElement,
// SlideAudioElement and SlideTextElement give the cells their look.
Item {
    id: slideElement

    // The container shown; null once it has been removed.
    property QtObject sourceElement
    // The canvas (a SlideArea): its scale, its size and whether it is being grabbed.
    property Item canvasArea
    // What a cell shows; it reads its element and this view from its Loader ("parent").
    property Component cellContent

    readonly property int type: 5
    readonly property int elementCount: sourceElement ? sourceElement.elements.length : 0
    readonly property int subType: sourceElement ? sourceElement.subType : -1
    readonly property bool selected: !!sourceElement && sourceElement.selected
    // Frames, handles and the grey backing help editing; a thumbnail shows the slide as it
    // will be presented.
    readonly property bool grabbing: !!canvasArea && canvasArea.grabbing
    readonly property real xRatio: canvasArea ? canvasArea.xRatio : 0
    readonly property real yRatio: canvasArea ? canvasArea.yRatio : 0
    readonly property real canvasWidth: canvasArea ? canvasArea.mainAreaW : 0
    readonly property real canvasHeight: canvasArea ? canvasArea.mainAreaH : 0
    // The mouse is over the view, one of its cells or one of its handles, or a handle is
    // held: the handles show.
    property bool hovered: false
    property bool resizing: false
    readonly property bool handlesShown: (hovered || resizing) && !grabbing

    // The container is gone. Its row in the slide's container model went first and takes this
    // view with it; the signal is for whoever else holds the view.
    signal destroyElement(string objectName)
    // True while one of the cells is dragged to another place, false afterwards.
    signal dropElem(bool isDrop)

    x: sourceElement ? sourceElement.x * xRatio : 0
    y: sourceElement ? sourceElement.y * yRatio : 0
    width: sourceElement ? sourceElement.width * xRatio : 0
    height: sourceElement ? sourceElement.height * yRatio : 0
    z: sourceElement ? sourceElement.z : 0

    onSourceElementChanged: {
        if (!sourceElement)
            destroyElement(objectName)
    }

    Rectangle {
        objectName: "containerBacking"
        anchors.fill: parent
        opacity: 0.6
        color: (slideElement.elementCount > 1 || slideElement.selected) && !slideElement.grabbing
               ? Theme.colorContainerBacking : "transparent"
    }

    MouseArea {
        id: moveArea
        objectName: "containerMoveArea"

        property point pressPoint
        property bool moving: false

        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        hoverEnabled: true
        cursorShape: Qt.SizeAllCursor

        onPressed: {
            pressPoint = Qt.point(mouse.x, mouse.y)
            moving = false
        }
        onPositionChanged: {
            if (!pressed || !(mouse.buttons & Qt.LeftButton))
                return
            const to = SlideCanvas.moved(slideElement.viewRect(), mouse.x - pressPoint.x, mouse.y - pressPoint.y,
                                         slideElement.canvasWidth, slideElement.canvasHeight)
            if (to.x === slideElement.x && to.y === slideElement.y)
                return
            slideElement.x = to.x
            slideElement.y = to.y
            moving = true
        }
        onReleased: {
            if (mouse.button === Qt.LeftButton && moving) {
                moving = false
                slideElement.finalizePosition()
            }
            slideElement.select()
            if (mouse.button === Qt.RightButton)
                containerMenu.popup()
        }
        onDoubleClicked: {
            if (mouse.button === Qt.LeftButton)
                slideElement.fill()
        }
        onContainsMouseChanged: slideElement.updateHover()
        onExited: slideElement.dropElem(false)
    }

    Repeater {
        id: cells
        model: slideElement.sourceElement ? slideElement.sourceElement.elements : []

        SlideCell {
            readonly property var place: SlideCanvas.cellRect(index, slideElement.elementCount, slideElement.width,
                                                              slideElement.height, slideElement.subType)
            objectName: "cell_" + index
            x: place.x
            y: place.y
            width: place.width
            height: place.height
            element: modelData
            cellIndex: index
            view: slideElement
            content: slideElement.cellContent
        }
    }

    Rectangle {
        objectName: "containerFrame"
        anchors.fill: parent
        color: "transparent"
        border.width: 3
        border.color: Theme.colorContainerSelected
        visible: slideElement.selected && !slideElement.grabbing
    }

    Repeater {
        id: handles
        model: SlideCanvas.handles

        Rectangle {
            readonly property bool hovered: handleArea.containsMouse

            objectName: "handle_" + modelData.name
            x: modelData.fx * slideElement.width - width / 2
            y: modelData.fy * slideElement.height - height / 2
            width: SlideCanvas.handleSize
            height: SlideCanvas.handleSize
            color: Theme.colorHandle
            border.width: 1
            border.color: Theme.colorHandleBorder
            visible: slideElement.handlesShown

            MouseArea {
                id: handleArea

                property point pressPoint

                anchors.fill: parent
                hoverEnabled: true
                onContainsMouseChanged: slideElement.updateHover()
                cursorShape: modelData.fx === 0.5 ? Qt.SizeVerCursor
                           : modelData.fy === 0.5 ? Qt.SizeHorCursor
                           : modelData.fx === modelData.fy ? Qt.SizeFDiagCursor : Qt.SizeBDiagCursor

                onPressed: {
                    pressPoint = Qt.point(mouse.x, mouse.y)
                    slideElement.resizing = true
                }
                onPositionChanged: {
                    const to = SlideCanvas.resized(modelData.name, slideElement.viewRect(), mouse.x - pressPoint.x,
                                                   mouse.y - pressPoint.y, slideElement.canvasWidth, slideElement.canvasHeight)
                    slideElement.x = to.x
                    slideElement.y = to.y
                    slideElement.width = to.width
                    slideElement.height = to.height
                }
                onReleased: {
                    slideElement.resizing = false
                    slideElement.finalizePosition()
                }
            }
        }
    }

    Menu {
        id: containerMenu
        objectName: "containerMenu"

        CustomMenuItem {
            objectName: "containerMenuDeleteAll"
            text: "Delete All"
            onTriggered: slideElement.remove()
        }
    }

    // Hover goes to the topmost item under the mouse only: the view asks its parts.
    function updateHover() {
        let any = moveArea.containsMouse
        for (let i = 0; !any && i < cells.count; ++i)
            any = !!cells.itemAt(i) && cells.itemAt(i).hovered
        for (let i = 0; !any && i < handles.count; ++i)
            any = !!handles.itemAt(i) && handles.itemAt(i).hovered
        hovered = any
    }

    function viewRect() {
        return { x: x, y: y, width: width, height: height }
    }

    // Selects the container (and, given one, its element), as a click does.
    function select(element) {
        if (!sourceElement)
            return
        sourceElement.selected = true
        if (element)
            element.selected = true
    }

    // Writes the view's place back to the container in presentation pixels, rounded, and
    // follows the container again.
    function finalizePosition() {
        if (!sourceElement)
            return
        const stored = SlideCanvas.toStored(viewRect(), { x: xRatio, y: yRatio })
        sourceElement.x = stored.x
        sourceElement.y = stored.y
        sourceElement.width = stored.width
        sourceElement.height = stored.height
        x = Qt.binding(() => sourceElement ? sourceElement.x * xRatio : 0)
        y = Qt.binding(() => sourceElement ? sourceElement.y * yRatio : 0)
        width = Qt.binding(() => sourceElement ? sourceElement.width * xRatio : 0)
        height = Qt.binding(() => sourceElement ? sourceElement.height * yRatio : 0)
    }

    function fill() {
        x = 0
        y = 0
        width = canvasWidth
        height = canvasHeight
        finalizePosition()
    }

    // 0 centres the selected container vertically, 1 horizontally, 2 both.
    function align(position) {
        if (!selected)
            return
        const place = SlideCanvas.aligned(position, viewRect(), canvasWidth, canvasHeight)
        if (place.x !== undefined)
            x = place.x
        if (place.y !== undefined)
            y = place.y
        finalizePosition()
    }

    // One level up (position > 0) or down, without limit.
    function bringTo(position) {
        if (!selected)
            return
        sourceElement.z = sourceElement.z + (position > 0 ? 1 : -1)
    }

    function remove() {
        if (sourceElement)
            appCore.library.tempSlide.removeElement(sourceElement.index)
    }

    function removeElement(index) {
        if (sourceElement)
            appCore.library.tempSlide.removeElemSlideEditor(sourceElement.index, index)
    }
}
