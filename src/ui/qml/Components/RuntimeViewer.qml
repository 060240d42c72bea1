import QtQuick 2.12
import QtQuick.Window 2.12
import "qrc:/logic/RunViews.js" as RunViews
import "qrc:/logic/RunKeys.js" as RunKeys
import "qrc:/logic/Timeline.js" as TimelineLogic

// The run window the scanner room sees: nothing but the slides over the background colour,
// full screen on the second screen when the run goes there. It hands on the run's keys as
// the main window does, since either may have the keyboard. Over the main window (one
// screen) it also says what the main window would: that the run waits, and the countdown.
Window {
    id: runtimeViewer

    objectName: "runtimeViewer"

    // Where the main window is, as x, y, width, height.
    property rect mainWindowRect: Qt.rect(0, 0, 0, 0)
    readonly property bool secondScreenMode: RunViews.secondScreenMode(appCore.preferences.screenCount,
                                                                       appCore.preferences.expandSecondScreen)
    readonly property bool coversMain: RunViews.runWindowCoversMain(appCore.preferences.screenCount,
                                                                    appCore.preferences.expandSecondScreen,
                                                                    Qt.rect(x, y, width, height), mainWindowRect)

    title: "Vorelian - Run Time Viewer"
    color: appCore.preferences.windowBgColor
    x: appCore.preferences.secondScreenGeoemtry.x
    y: appCore.preferences.secondScreenGeoemtry.y
    width: Math.max(1, appCore.preferences.secondScreenGeoemtry.width)
    height: Math.max(1, appCore.preferences.secondScreenGeoemtry.height)

    FocusScope {
        id: keyScope
        objectName: "runtimeViewerKeys"
        anchors.fill: parent
        focus: true

        Keys.onPressed: RunKeys.pressed(appCore.run, event)
        Keys.onReleased: RunKeys.released(appCore.run, event)

        SlideViewport {
            objectName: "runtimeSlides"
            anchors.fill: parent
            runWindow: true
            onSlideShown: photodiode.flash()
        }

        // The main window's waiting text, which this window hides when it lies over it.
        Item {
            id: waitingBanner
            objectName: "runWaitingBanner"
            anchors.centerIn: parent
            width: Math.min(parent.width - 20, waitingColumn.implicitWidth + 40)
            height: waitingColumn.implicitHeight + 30
            visible: runtimeViewer.coversMain && appCore.run.engineWaiting

            // Readable over any background colour.
            Rectangle {
                anchors.fill: parent
                radius: 6
                color: Theme.colorWaitingCover
                opacity: 0.7
            }
            Column {
                id: waitingColumn
                anchors.centerIn: parent
                width: Math.min(implicitWidth, waitingBanner.width - 40)
                spacing: 6

                Text {
                    objectName: "runWaitingText"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: TimelineLogic.waitingText(appCore.run.dummyCountDown, appCore.preferences.dummyScanCount)
                    color: Theme.colorText
                    font.bold: true
                    font.pointSize: 20
                }
                Text {
                    objectName: "runWaitingNoResponseNotice"
                    anchors.horizontalCenter: parent.horizontalCenter
                    visible: text.length > 0
                    text: RunViews.responseNotice(appCore.run.currentUserDevice, appCore.run.userDevices)
                    color: Theme.colorWarningText
                    font.pointSize: 12
                }
            }
        }

        // A square a photodiode can watch to check the onsets: lit from each slide's first
        // frame for a few refreshes, dark otherwise. Placed by the preference, or nowhere.
        Rectangle {
            id: photodiode
            objectName: "photodiodeSquare"

            readonly property int size: 40
            readonly property var place: RunViews.photodiodeSquare(appCore.preferences.photodiodeCorner, keyScope.width,
                                                                    keyScope.height, size)
            property bool lit: false

            visible: appCore.preferences.photodiodeCorner > 0
            x: place.x
            y: place.y
            z: 1000
            width: size
            height: size
            color: lit ? Theme.colorPhotodiodeLit : Theme.colorPhotodiodeDark

            Timer {
                id: darken
                interval: 50
                onTriggered: photodiode.lit = false
            }

            function flash() {
                lit = true
                darken.restart()
            }
        }
    }

    onVisibleChanged: place()
    onSecondScreenModeChanged: place()

    Connections {
        target: appCore.run

        // At the end of a run (its last frames already stamped) the main window, with its
        // "View Log", comes back; Play shows this window again.
        function onRunningChanged(running) {
            if (!running && runtimeViewer.visible && runtimeViewer.coversMain)
                runtimeViewer.hide()
        }
    }

    Connections {
        target: appCore.preferences

        function onEditingDefaultSizeChanged() {
            runtimeViewer.place()
        }
        function onSecondScreenGeoemtryChanged() {
            runtimeViewer.place()
        }
    }

    // Full screen is entered after the geometry is set, so that the window lands on the
    // screen of that rectangle, and left before it, so that the window manager's restored
    // size does not replace it. Hidden, the window only takes its geometry: a change of
    // visibility would show it.
    function place() {
        const prefs = appCore.preferences
        const g = RunViews.runWindowGeometry(prefs.screenCount, prefs.expandSecondScreen, prefs.secondScreenGeoemtry,
                                             prefs.editingDefaultSize)
        if (visible && !g.fullScreen && visibility === Window.FullScreen)
            showNormal()
        x = g.x
        y = g.y
        width = g.width
        height = g.height
        if (visible && g.fullScreen && visibility !== Window.FullScreen)
            showFullScreen()
    }
}
