import QtQuick 2.12
import QtGraphicalEffects 1.0
import "qrc:/logic/RunViews.js" as RunViews

// The presentation in small, with the run tool bar and the run's elapsed time.
Rectangle {
    id: previewArea

    objectName: "previewArea"

    // Play was pressed: the run window must show before the run starts.
    signal showRuntimeViewer()

    readonly property real aspectRatio: RunViews.presentationRatio(appCore.preferences.expandSecondScreen,
                                                                   appCore.preferences.secondScreenGeoemtry,
                                                                   appCore.preferences.editingDefaultSize)
    readonly property var fitted: RunViews.fitAspect(stage.width, stage.height, aspectRatio)

    color: Theme.colorPanelsBackGround
    clip: true

    Item {
        id: stage
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: toolBar.top
    }

    // Cast by a plain shape: the slides change while a run goes on.
    Rectangle {
        id: slidesShape
        anchors.fill: slides
        color: appCore.preferences.windowBgColor
    }
    DropShadow {
        anchors.fill: slidesShape
        source: slidesShape
        horizontalOffset: 1
        verticalOffset: 3
        radius: 8
        samples: 17
        cached: true
        color: Theme.colorShadow
    }

    SlideViewport {
        id: slides
        objectName: "previewSlides"
        anchors.centerIn: stage
        width: Math.max(0, previewArea.fitted.width - 10)
        height: Math.max(0, previewArea.fitted.height - 10)
    }

    // Over the run buttons, where the experimenter starts the run: a pilot's emulated pulses
    // left on would run out of step with the scanner.
    Rectangle {
        objectName: "emulatedPulsesNotice"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: toolBar.top
        height: 24
        visible: appCore.preferences.emulateScannerPulses
        color: Theme.colorPanelsToolBar

        Text {
            anchors.centerIn: parent
            text: RunViews.emulatedPulsesNotice
            color: Theme.colorWarningText
            font.bold: true
            font.pointSize: 11
        }
    }

    Rectangle {
        id: toolBar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 30
        color: Theme.colorPanelsToolBar

        Row {
            id: runButtons
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            anchors.margins: 4
            spacing: 4

            CustomToolbarButton {
                objectName: "previewButton"
                iconSource: "qrc:/images/eye.png"
                tooltipText: "Preview"
                enabled: !appCore.run.running && appCore.timeline.count > 0
                onClicked: appCore.run.startAdministration(true)
            }
            CustomToolbarButton {
                objectName: "playButton"
                iconSource: "qrc:/images/003-multimedia.png"
                tooltipText: "Play"
                enabled: !appCore.run.running && appCore.timeline.count > 0
                onClicked: {
                    previewArea.showRuntimeViewer()
                    appCore.run.startAdministration(false)
                }
            }
            CustomToolbarButton {
                objectName: "pauseButton"
                iconSource: "qrc:/images/001-pause.png"
                tooltipText: "Pause"
                enabled: appCore.run.running
                onClicked: appCore.run.pauseAdministration()
            }
            CustomToolbarButton {
                objectName: "stopButton"
                iconSource: "qrc:/images/002-stop.png"
                tooltipText: "Stop"
                enabled: appCore.run.running
                onClicked: appCore.run.stopAdministration()
            }
        }

        Text {
            id: elapsedTime
            objectName: "elapsedTime"
            anchors.left: runButtons.right
            anchors.leftMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            text: appCore.run.currentRuntimeMsec
            color: Theme.colorText
            font.pointSize: 12
        }

        // Sampled while a run goes on: see RunViews.runDisplayInterval.
        Timer {
            interval: RunViews.runDisplayInterval(appCore.run.preview)
            repeat: true
            triggeredOnStart: true
            running: appCore.run.running
            onTriggered: elapsedTime.text = appCore.run.currentRuntimeMsec
            onRunningChanged: {
                if (!running)
                    elapsedTime.text = Qt.binding(function() { return appCore.run.currentRuntimeMsec })
            }
        }
    }
}
