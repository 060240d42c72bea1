import QtQuick 2.12
import QtQuick.Controls 2.12
import QtGraphicalEffects 1.0
import "qrc:/logic/RunViews.js" as RunViews
import "qrc:/logic/Timeline.js" as TimelineLogic

// One slide of the timeline: the upper lane with the stimulus/rest line (and the slide's
// progress while it runs), the body with the thumbnail, and two drop zones: the leftmost
// pixels take a drop and do nothing, the rest replaces the slide. Pressing and holding picks
// the body up to move the slide elsewhere.
Item {
    id: block

    property real widthElem: 0
    // The timeline the picked-up body floats over; positions are reported in its coordinates.
    property Item timelineElem: null
    property int indexElem: -1
    property bool running: false
    // The slide shown.
    property QtObject model: null
    property bool isFirst: false
    property bool isLast: false
    property bool nextStimulus: false
    property bool prevStimulus: false
    // Drops, menus and moves are for editing; off while a presentation runs.
    property bool editable: true
    // Whether the block lies in or near the visible part of the track: the shadows, which
    // cost a texture each, are made only then.
    property bool inView: true
    // The body has been picked up and follows the mouse.
    property bool held: false

    readonly property bool stimulus: model ? model.stimulus : false
    readonly property int duration: model ? model.duration : 0
    // The slide's progress as shown, sampled while it runs (see progressSampler).
    property int shownProgress: 0

    // The right end of the progress bar, in timeline coordinates, whenever it grows.
    signal sendPosition(point p)
    // A right click at p (block coordinates).
    signal menuRequested(point p)
    // A drag entered the replace zone (a picked-up block or a library slide).
    signal replaceZoneEntered(var drag)
    signal replaceZoneDropped(var drop)
    // The picked-up body was put down.
    signal putDown()

    width: widthElem

    Rectangle {
        id: lane
        objectName: "blockLane"
        width: parent.width
        height: 50
        gradient: Gradient {
            GradientStop { position: 0.0; color: Theme.colorBlockLaneTop }
            GradientStop { position: 1.0; color: Theme.colorBlockLaneBottom }
        }

        // The line runs straight and bends only where the neighbour is of the other kind.
        readonly property real level: TimelineLogic.lineLevel(block.stimulus, height)
        readonly property bool bendsIn: !block.isFirst && block.prevStimulus !== block.stimulus
        readonly property bool bendsOut: !block.isLast && block.nextStimulus !== block.stimulus

        Rectangle {
            objectName: "stimulusLine"
            x: lane.bendsIn ? 20 : 0
            width: Math.max(0, (lane.bendsOut ? lane.width - 20 : lane.width) - x)
            height: TimelineLogic.lineWidth
            y: lane.level - height / 2
            color: Theme.colorText
        }
        LineBend {
            x: 0
            visible: lane.bendsIn
            fromLevel: TimelineLogic.lineLevel(block.prevStimulus, lane.height)
            toLevel: lane.level
            half: "second"
        }
        LineBend {
            x: lane.width - width
            visible: lane.bendsOut
            fromLevel: lane.level
            toLevel: TimelineLogic.lineLevel(block.nextStimulus, lane.height)
            half: "first"
        }
    }
    Loader {
        anchors.fill: lane
        active: block.inView
        sourceComponent: InnerShadow {
            source: lane
            verticalOffset: -3
            radius: 8
            samples: 17
            cached: true
            color: Theme.colorShadow
        }
    }

    Item {
        id: progress
        objectName: "blockProgress"
        anchors.fill: lane
        visible: block.running

        Rectangle {
            anchors.fill: parent
            color: Theme.colorProgressTrack
            opacity: 0.6
        }
        Rectangle {
            id: progressFill
            objectName: "blockProgressFill"
            property real lastWidth: 0
            height: parent.height
            width: block.duration > 0 ? Math.min(1, block.shownProgress / block.duration) * parent.width : 0
            color: Theme.colorProgressFill
            opacity: 0.5

            onWidthChanged: {
                if (width > lastWidth && block.shownProgress > 0)
                    block.sendPosition(mapToItem(block.timelineElem, width, 0))
                lastWidth = width
            }
        }
    }

    // Sampled, not bound: see RunViews.runDisplayInterval.
    Timer {
        id: progressSampler
        interval: RunViews.runDisplayInterval(appCore.run.preview)
        repeat: true
        triggeredOnStart: true
        running: block.running
        onTriggered: block.shownProgress = block.model ? block.model.runningProgress : 0
    }

    Loader {
        anchors.fill: body
        active: block.inView && !block.held
        sourceComponent: DropShadow {
            source: body
            horizontalOffset: 1
            verticalOffset: 3
            radius: 8
            samples: 17
            cached: true
            color: Theme.colorShadow
        }
    }

    Rectangle {
        id: body
        objectName: "blockBody"
        y: lane.height
        width: block.width
        height: Math.max(0, block.height - lane.height)
        gradient: Gradient {
            GradientStop { position: 0.0; color: Theme.colorSlideBlockTop }
            GradientStop { position: 1.0; color: Theme.colorSlideBlockBottom }
        }
        border.color: Theme.colorRunningBorder
        border.width: block.running ? 3 : 0
        opacity: block.held ? 0.8 : 1.0
        clip: true

        Drag.active: block.held
        Drag.source: block
        Drag.keys: [TimelineLogic.blockDragKey]
        Drag.hotSpot.x: mouseArea.pressX
        Drag.hotSpot.y: height / 2

        // Clipped again inside: the shadow's copy of the body does not honour the body's clip.
        Item {
            anchors.fill: parent
            clip: true

            Image {
                objectName: "blockThumbnail"
                x: TimelineLogic.thumbnailX(body.width, width)
                y: TimelineLogic.thumbnailMargin
                height: Math.max(0, body.height <= 90 ? body.height - 20 : 70)
                width: height * 1.7
                fillMode: Image.PreserveAspectFit
                source: block.model ? "image://timelineImageProvider/" + block.model.name : ""
            }
        }
    }

    DropArea {
        objectName: "blockInertZone"
        width: Math.min(TimelineLogic.inertDropWidth, block.width)
        height: block.height
        enabled: block.editable
        // Taken and left alone, so that the track behind does not append the slide.
        onDropped: drop.accept()
    }
    DropArea {
        objectName: "blockReplaceZone"
        x: Math.min(TimelineLogic.inertDropWidth, block.width)
        width: block.width - x
        height: block.height
        enabled: block.editable
        onEntered: block.replaceZoneEntered(drag)
        onDropped: block.replaceZoneDropped(drop)
    }

    MouseArea {
        id: mouseArea
        objectName: "blockMouseArea"
        property real pressX: 0
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        hoverEnabled: true
        pressAndHoldInterval: 200
        drag.target: block.held ? body : undefined
        drag.axis: Drag.XAxis

        onPressed: pressX = mouse.x
        onPressAndHold: {
            if (mouse.button === Qt.LeftButton && block.editable)
                block.held = true
        }
        onReleased: {
            if (!block.held)
                return
            block.held = false
            block.putDown()
        }
        onClicked: {
            if (mouse.button === Qt.RightButton && block.editable)
                block.menuRequested(Qt.point(mouse.x, mouse.y))
        }
    }

    ToolTip.visible: mouseArea.containsMouse && !block.held && block.model !== null
    ToolTip.delay: 500
    ToolTip.text: block.model ? "Name: " + block.model.originalFileName + " - TR Count " + block.model.trCount
                                + " - Duration: " + block.model.duration + " (msecs)" : ""

    states: State {
        when: block.held
        ParentChange {
            target: body
            parent: block.timelineElem
        }
        PropertyChanges {
            target: body
            z: 100
        }
    }
}
