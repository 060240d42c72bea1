import QtQuick 2.12
import QtQuick.Window 2.12
import "qrc:/logic/RunViews.js" as RunViews
import "qrc:/logic/RunKeys.js" as RunKeys

// The run window the scanner room sees: nothing but the slides over the background colour,
// full screen on the second screen when the run goes there. It hands on the run's keys as
// the main window does, since either may have the keyboard.
Window {
    id: runtimeViewer

    objectName: "runtimeViewer"

    readonly property bool secondScreenMode: RunViews.secondScreenMode(appCore.screenCount, appCore.expandSecondScreen)

    title: "Vorelian - Run Time Viewer"
    color: appCore.windowBgColor
    x: appCore.secondScreenGeoemtry.x
    y: appCore.secondScreenGeoemtry.y
    width: Math.max(1, appCore.secondScreenGeoemtry.width)
    height: Math.max(1, appCore.secondScreenGeoemtry.height)

    FocusScope {
        id: keyScope
        objectName: "runtimeViewerKeys"
        anchors.fill: parent
        focus: true

        Keys.onPressed: RunKeys.pressed(appCore, event)
        Keys.onReleased: RunKeys.released(appCore, event)

        SlideViewport {
            objectName: "runtimeSlides"
            anchors.fill: parent
            runWindow: true
            onSlideShown: photodiode.flash()
        }

        // A square a photodiode can watch to check the onsets: lit from each slide's first
        // frame for a few refreshes, dark otherwise. Placed by the preference, or nowhere.
        Rectangle {
            id: photodiode
            objectName: "photodiodeSquare"

            readonly property int size: 40
            readonly property var place: RunViews.photodiodeSquare(appCore.photodiodeCorner, keyScope.width,
                                                                    keyScope.height, size)
            property bool lit: false

            visible: appCore.photodiodeCorner > 0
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
        target: appCore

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
        const g = RunViews.runWindowGeometry(appCore.screenCount, appCore.expandSecondScreen,
                                             appCore.secondScreenGeoemtry, appCore.editingDefaultSize)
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
