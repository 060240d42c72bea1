import QtQuick 2.12
import QtQuick.Controls 2.12
import QtQml.Models 2.12
import QtGraphicalEffects 1.0
import "qrc:/logic/RunViews.js" as RunViews
import "qrc:/logic/TimeRuler.js" as TimeRuler
import "qrc:/logic/Timeline.js" as TimelineLogic

// The project's run order: a track on which each slide is a block as wide as its duration,
// a ruler counted in TRs, zoom by the wheel, drops from the slide library, reordering by
// press-and-hold, a menu per block, the play head of a run and a cover while the run waits
// for the scanner.
//
// Blocks are laid out in a row rather than a list view: a list view only estimates where
// blocks of different widths lie until it has made them all, and the ruler must line up.
Rectangle {
    id: timeLine

    objectName: "timeLine"

    // Milliseconds per pixel; the wheel changes it.
    property real timeLineResolution: TimelineLogic.initialResolution
    // x of the play head in track coordinates, following the running block.
    property real playHeadPosition: 5
    // The timeline's slides, a list model changed row by row; while a presentation runs each
    // block shows the run copy of its slide instead (index for index), so that the blocks are
    // not all made again at the start and the end of a run, just when the GUI thread is to
    // stamp what the run window shows.
    readonly property QtObject slides: appCore.timeline
    readonly property var runCopies: appCore.run.running ? appCore.runtimeSlides : []
    // A block being moved: its index when it first passed over another block, and the
    // index it has taken since (-1: not recorded).
    property int moveFrom: -1
    property int moveTo: -1

    // The block menu's "Edit" and "Save Slide in the Archive".
    signal editSlide(QtObject slide)
    signal saveSlideInArchive(int index)

    color: Theme.colorTimelineBg

    Connections {
        target: appCore.run

        // A run starts at the beginning of the track.
        function onRunningChanged(running) {
            if (!running)
                return
            timeLine.playHeadPosition = 0
            ruler.contentX = 0
        }
    }

    Item {
        id: trackSpace
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: ruler.top
    }

    // Shadows are cast by plain shapes under the panels and cached: cast by the panels
    // themselves, or uncached, they would be blurred again on every frame of a run, and each
    // frame of this window holds up the GUI thread that stamps what the run window shows.
    Rectangle {
        id: trackShape
        anchors.fill: track
        color: Theme.colorEmptyTimelineBg
    }
    Glow {
        anchors.fill: trackShape
        source: trackShape
        radius: 12
        samples: 25
        cached: true
        color: Theme.colorShadow
    }

    Rectangle {
        id: track
        objectName: "timelineTrack"
        width: parent.width
        height: Math.max(0, Math.min(150, trackSpace.height - 10))
        anchors.verticalCenter: trackSpace.verticalCenter
        color: Theme.colorEmptyTimelineBg

        // Track space outside every block: appends.
        DropArea {
            objectName: "trackDropArea"
            anchors.fill: parent
            enabled: !appCore.run.running
            onDropped: timeLine.appendDropped(drop)
        }

        Flickable {
            id: blocks
            objectName: "timelineBlocks"
            anchors.fill: parent
            interactive: false
            clip: true
            contentWidth: blockRow.width
            contentHeight: height
            contentX: ruler.contentX

            Row {
                id: blockRow
                height: blocks.height

                // Only blocks displaced by a moving block slide; a timeline (re)built from the
                // controller takes its places at once.
                move: timeLine.moveFrom >= 0 ? displaced : null

                Repeater {
                    model: DelegateModel {
                        id: visualModel
                        model: timeLine.slides

                        delegate: ListViewDropElem {
                            id: blockDelegate

                            readonly property int visualIndex: DelegateModel.itemsIndex

                            objectName: "timelineBlock" + index
                            height: blockRow.height
                            widthElem: TimelineLogic.blockWidth(blockDelegate.duration, timeLine.timeLineResolution)
                            timelineElem: timeLine
                            indexElem: index
                            // A delegate on its way out (index -1, its slide gone) holds no slide.
                            model: (index < timeLine.runCopies.length ? timeLine.runCopies[index] : slide) || null
                            running: blockDelegate.model ? blockDelegate.model.running : false
                            isFirst: index === 0
                            isLast: index === timeLine.slides.count - 1
                            prevStimulus: stimulusBefore
                            nextStimulus: stimulusAfter
                            editable: !appCore.run.running
                            inView: x + width >= ruler.contentX - 100 && x <= ruler.contentX + ruler.width + 100

                            onSendPosition: timeLine.followRunningBlock(p)
                            onMenuRequested: timeLine.openBlockMenu(blockDelegate, p)
                            onReplaceZoneEntered: timeLine.dragOverBlock(drag, blockDelegate)
                            onReplaceZoneDropped: timeLine.dropOnBlock(drop, blockDelegate)
                            onPutDown: timeLine.finishMove()
                        }
                    }
                }
            }
        }

        // Over the blocks, for the wheel only: presses, hovering and drags pass through.
        MouseArea {
            objectName: "trackWheelArea"
            anchors.fill: parent
            acceptedButtons: Qt.NoButton
            onWheel: {
                if (wheel.angleDelta.y !== 0)
                    timeLine.timeLineResolution = TimeRuler.zoomed(timeLine.timeLineResolution, wheel.angleDelta.y > 0)
            }
        }
    }

    Rectangle {
        id: rulerShape
        anchors.fill: ruler
        color: Theme.colorEmptyTimelineBg
    }
    DropShadow {
        anchors.fill: rulerShape
        source: rulerShape
        horizontalOffset: 0
        verticalOffset: -2
        radius: 8
        samples: 17
        cached: true
        color: Theme.colorShadow
    }

    // Scrolled only by its scroll bar, which scrolls the blocks with it.
    Flickable {
        id: ruler
        objectName: "timelineRuler"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 40
        interactive: false
        clip: true
        contentWidth: Math.max(width, blockRow.width)
        contentHeight: height

        // A shorter track (zoomed out) must not leave the view past its end.
        onContentWidthChanged: contentX = Math.max(0, Math.min(contentX, contentWidth - width))

        // Thin and see-through: it lies over the ruler's labels.
        ScrollBar.horizontal: ScrollBar {
            objectName: "timelineScrollBar"
            policy: blockRow.width > ruler.width ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
            padding: 1
            contentItem: Rectangle {
                implicitHeight: 5
                radius: 2
                color: Theme.colorText
                opacity: 0.35
            }
        }

        Rectangle {
            width: ruler.contentWidth
            height: ruler.height
            color: Theme.colorEmptyTimelineBg
        }

        // Draws the ticks of the part in view.
        TimeRuler {
            id: ticks
            objectName: "rulerTicks"
            x: ruler.contentX
            width: ruler.width
            height: ruler.height
            resolution: timeLine.timeLineResolution
            offset: ruler.contentX
        }

        Rectangle {
            id: playHead
            objectName: "playHead"
            width: 5
            height: 30
            y: ruler.height - height
            x: appCore.run.running ? timeLine.playHeadPosition - width / 2 : 0
            color: Theme.colorPlayHead
            opacity: 0.5
        }
    }

    // While the run waits for the scanner's trigger and the dummy scans; it also keeps the
    // mouse off the timeline meanwhile.
    Item {
        id: waitingOverlay
        objectName: "waitingOverlay"
        anchors.fill: parent
        visible: appCore.run.engineWaiting

        Rectangle {
            anchors.fill: parent
            color: Theme.colorWaitingCover
            opacity: 0.7
        }
        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
            acceptedButtons: Qt.AllButtons
            onWheel: wheel.accepted = true
        }
        Column {
            anchors.centerIn: parent
            width: parent.width - 20
            spacing: 6

            Text {
                objectName: "waitingText"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: TimelineLogic.waitingText(appCore.run.dummyCountDown, appCore.preferences.dummyScanCount)
                color: Theme.colorText
                font.bold: true
                font.pointSize: 20
            }
            // A run at the scanner must not go on emulated pulses.
            Text {
                objectName: "waitingEmulatedNotice"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                visible: appCore.preferences.emulateScannerPulses
                text: RunViews.emulatedPulsesNotice
                color: Theme.colorWarningText
                font.bold: true
                font.pointSize: 14
            }
            // Said before the run starts, while there is time to choose a device.
            Text {
                objectName: "waitingNoResponseNotice"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                visible: text.length > 0
                text: RunViews.responseNotice(appCore.run.currentUserDevice, appCore.run.userDevices)
                color: Theme.colorWarningText
                wrapMode: Text.WordWrap
                font.pointSize: 12
            }
        }
    }

    Transition {
        id: displaced
        NumberAnimation {
            properties: "x"
            easing.type: Easing.OutQuad
            duration: 200
        }
    }

    Menu {
        id: blockMenu
        objectName: "blockMenu"

        property int blockIndex: -1
        property QtObject slide: null

        CustomMenuItem {
            objectName: "blockMenuDelete"
            text: "Delete"
            onTriggered: timeLine.slides.removeSlide(blockMenu.blockIndex)
        }
        CustomMenuItem {
            objectName: "blockMenuEdit"
            text: "Edit"
            onTriggered: timeLine.editSlide(blockMenu.slide)
        }
        CustomMenuItem {
            objectName: "blockMenuSave"
            text: "Save Slide in the Archive"
            onTriggered: timeLine.saveSlideInArchive(blockMenu.blockIndex)
        }
    }

    // The play head moves to the running block's progress, and the view follows it once it
    // reaches the panel's right edge.
    function followRunningBlock(p) {
        playHeadPosition = p.x + ruler.contentX
        const by = TimelineLogic.autoScrollBy(p.x, width)
        if (by > 0)
            ruler.contentX = Math.min(ruler.contentX + by, Math.max(0, ruler.contentWidth - ruler.width))
    }

    function openBlockMenu(block, p) {
        blockMenu.blockIndex = block.indexElem
        blockMenu.slide = block.model
        blockMenu.popup(block, p)
    }

    function isBlockDrag(drag) {
        return drag.keys.indexOf(TimelineLogic.blockDragKey) >= 0
    }

    // One value of a library item's drag data. A drag from outside the window carries it as
    // data formats; a drag inside it (Drag.Internal) only names its source: the browsers'
    // drag picture holds it as dragData, other sources as Drag.mimeData or on the item.
    function dragData(drop, key) {
        if (drop.formats && drop.formats.indexOf(key) >= 0)
            return drop.getDataAsString(key)
        const source = drop.source
        if (!source)
            return ""
        if (source.dragData && source.dragData[key] !== undefined)
            return String(source.dragData[key])
        if (source.Drag && source.Drag.mimeData && source.Drag.mimeData[key] !== undefined)
            return String(source.Drag.mimeData[key])
        return source[key] !== undefined ? String(source[key]) : ""
    }

    // Library slides dropped outside every block go to the end, the whole selection in its
    // order when several are selected.
    function appendDropped(drop) {
        if (isBlockDrag(drop))
            return
        drop.accept()
        if (appCore.selection.count <= 1) {
            const path = dragData(drop, "sourcePath")
            if (path.length > 0)
                timeLine.slides.addSlideToTimeLine(path)
            return
        }
        for (const item of appCore.selection.items)
            timeLine.slides.addSlideToTimeLine(item.sourcePath)
    }

    // A library slide dropped on a block replaces it (the dragged slide only).
    function dropOnBlock(drop, block) {
        if (isBlockDrag(drop))
            return
        drop.accept()
        const path = dragData(drop, "sourcePath")
        if (path.length > 0)
            timeLine.slides.replaceSlide(block.indexElem, path)
    }

    // A picked-up block over another block takes that block's place in the view; the
    // timeline itself changes once when it is put down.
    function dragOverBlock(drag, block) {
        if (!isBlockDrag(drag))
            return
        const moving = drag.source
        if (!moving || moving === block)
            return
        if (moveFrom < 0)
            moveFrom = moving.indexElem
        const to = block.visualIndex
        visualModel.items.move(moving.visualIndex, to)
        moveTo = to
    }

    function finishMove() {
        const from = moveFrom
        const to = moveTo
        moveFrom = -1
        moveTo = -1
        if (from < 0 || to < 0)
            return
        // The view's order goes back to the timeline's, whose one moved row then puts the
        // block where it was dropped.
        visualModel.items.move(to, from)
        timeLine.slides.moveSlide(from, to)
    }
}
