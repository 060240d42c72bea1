import QtQuick 2.12
import VorelianCore 1.0
import QtGraphicalEffects 1.0
import "qrc:/logic/Archive.js" as Archive
import "qrc:/logic/SlideCanvas.js" as SlideCanvas

// The slide editor's canvas: the working slide at the presentation screen's proportions,
// fitted and centred in the pane, with one view per row of the slide's container model, made
// and dropped as containers come and go. Media dragged from the archive browsers are dropped
// on it; a click outside every container clears the selection. Containers are stored in the
// presentation screen's pixels, the canvas shows them scaled.
Item {
    id: slideArea

    objectName: "slideArea"

    // Width over height of the presentation.
    property real aspectRatio: SlideCanvas.aspectRatio(appCore.preferences.expandSecondScreen,
                                                       appCore.preferences.secondScreenGeoemtry,
                                                       appCore.preferences.editingDefaultSize)
    readonly property alias mainAreaW: canvas.width
    readonly property alias mainAreaH: canvas.height
    // Canvas pixels per presentation pixel.
    readonly property real xRatio: SlideCanvas.ratios(mainAreaW, mainAreaH, appCore.preferences.secondScreenGeoemtry).x
    readonly property real yRatio: SlideCanvas.ratios(mainAreaW, mainAreaH, appCore.preferences.secondScreenGeoemtry).y
    // True while a thumbnail is grabbed: the views hide what only editing shows.
    property bool grabbing: false
    // True while a cell is dragged inside its container: such a drag is no new drop.
    property bool cellDragging: false
    // One view per container of the working slide.
    readonly property alias viewCount: containerViews.count

    // The grab is done; result is false when the library thumbnail could not be written.
    signal thumbnailSaved(bool result, string name)
    signal alignSelected(int position)
    signal bringSelectedTo(int position)

    Rectangle {
        id: canvasShape
        anchors.fill: canvas
        visible: false
    }

    DropShadow {
        anchors.fill: canvas
        source: canvasShape
        horizontalOffset: 1
        verticalOffset: 3
        radius: 8
        samples: 17
        color: Theme.colorShadow
    }

    SlideBackground {
        id: canvas
        objectName: "slideCanvas"

        readonly property var size: SlideCanvas.fitCanvas(slideArea.width, slideArea.height, slideArea.aspectRatio)

        anchors.centerIn: parent
        width: size.width
        height: size.height
        slide: appCore.library.tempSlide
        clip: true

        MouseArea {
            objectName: "canvasClickArea"
            anchors.fill: parent
            onClicked: appCore.library.tempSlide.clearSelections()
        }

        DropArea {
            id: mediaDrop
            objectName: "canvasDropArea"
            anchors.fill: parent
            enabled: !slideArea.cellDragging
            onDropped: slideArea.dropMedia(drop)
        }

        // Views stack by their containers' z among themselves, above the click area
        // whatever z a container gets.
        Item {
            id: viewLayer
            objectName: "canvasViews"
            anchors.fill: parent

            Repeater {
                id: containerViews
                model: appCore.library.tempSlide.containers

                // The view of the container's kind; the loader stands at the canvas origin and
                // takes its view's z, so the views stack among themselves.
                Loader {
                    readonly property QtObject container: model.element

                    z: item ? item.z : 0
                    sourceComponent: model.subType === ObjectType.Image ? imageView
                                   : model.subType === ObjectType.Audio ? audioView
                                   : model.subType === ObjectType.Text ? textView : null
                    onLoaded: {
                        item.objectName = String(container.randomId)
                        item.canvasArea = slideArea
                        item.sourceElement = container
                    }

                    Connections {
                        target: slideArea
                        function onAlignSelected(position) {
                            if (item)
                                item.align(position)
                        }
                        function onBringSelectedTo(position) {
                            if (item)
                                item.bringTo(position)
                        }
                    }
                    Connections {
                        target: item
                        function onDropElem(isDrop) {
                            slideArea.cellDragging = isDrop
                        }
                    }
                }
            }
        }
    }

    // A container taken off the slide has taken its view with its row; the selection goes too.
    Connections {
        target: appCore.library.tempSlide.containers
        function onRowsRemoved() {
            appCore.library.tempSlide.clearSelections()
        }
    }

    Component {
        id: imageView
        SlideImageElement {}
    }
    Component {
        id: audioView
        SlideAudioElement {}
    }
    Component {
        id: textView
        SlideTextElement {}
    }

    function align(position) {
        alignSelected(position)
    }

    function bringTo(position) {
        bringSelectedTo(position)
    }

    // The views follow the working slide's containers on their own. Callers clear the canvas
    // before they prepare the slide and build it after: what a view was doing (a cell drag)
    // ends, and the views are those of the slide's containers, each once.
    function clear() {
        cellDragging = false
    }

    function initFromModel() {
        cellDragging = false
    }

    // The views in the slide's order.
    function views() {
        const result = []
        for (let i = 0; i < containerViews.count; ++i) {
            const loader = containerViews.itemAt(i)
            if (loader && loader.item)
                result.push(loader.item)
        }
        return result
    }

    // The view of a container, or null.
    function viewOf(container) {
        for (const view of views())
            if (view.sourceElement === container)
                return view
        return null
    }

    // The topmost view at a canvas point, or null.
    function viewAt(x, y) {
        let found = null
        for (const view of views()) {
            if (!view.sourceElement || x < view.x || y < view.y || x > view.x + view.width || y > view.y + view.height)
                continue
            // Among equal z the later view is drawn above.
            if (!found || view.z >= found.z)
                found = view
        }
        return found
    }

    // A drop from an archive browser: the dragged item, or every selected item, goes into the
    // container of its kind under the drop point, else into a new container there.
    function dropMedia(drop) {
        const data = drop.source && drop.source.dragData ? drop.source.dragData : null
        const kind = data ? SlideCanvas.kind(data.type) : null
        if (!kind)
            return
        const items = Archive.droppedItems(data, appCore.selection.items)
        const stored = SlideCanvas.dropPosition(SlideCanvas.toStored({ x: drop.x, y: drop.y }, { x: xRatio, y: yRatio }),
                                                appCore.preferences.secondScreenGeoemtry)
        const target = viewAt(drop.x, drop.y)
        let container = target && SlideCanvas.joins(target.sourceElement, data.type) ? target.sourceElement : null
        const slide = appCore.library.tempSlide
        for (const item of items) {
            const received = slide[kind.operation](item.sourcePath, item.sourceName, item.originalFileName, item.md5,
                                                   stored.x, stored.y, container)
            if (!received)
                break
            container = received
        }
        drop.accept(Qt.CopyAction)
    }

    // Grabs the canvas as the slide's thumbnail: a library slide's into its file beside the
    // slide files, a timeline slide's into the timeline's pictures only.
    function saveThumbnail(name) {
        const size = SlideCanvas.thumbnailSize(aspectRatio)
        const library = appCore.library.tempSlide.templateSlide
        const path = library ? appCore.preferences.slideTemplatesThumbnailsPath + "/" + name + ".jpg" : ""
        if (library)
            appCore.library.deleteThumbnail(path)
        grabbing = true
        const started = canvas.grabToImage(function (result) {
            grabbing = false
            appCore.library.getGrabbedImage(result)
            thumbnailSaved(library ? result.saveToFile(path) : true, library ? name : "")
        }, Qt.size(size.width, size.height))
        // Nothing to grab (the window is not shown): the slide is accepted without picture.
        if (!started) {
            grabbing = false
            thumbnailSaved(false, library ? name : "")
        }
    }
}
