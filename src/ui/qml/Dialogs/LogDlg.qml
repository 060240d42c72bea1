import QtQuick 2.12
import QtQuick.Controls 2.12
import QtQuick.Layouts 1.3
import QtGraphicalEffects 1.0
import Qt.labs.platform 1.1 as Platform
import "qrc:/Components"
import "qrc:/logic/LogTracks.js" as LogTracks
import "qrc:/logic/TimeRuler.js" as TimeRuler

// The timing log of the last run: a row of slides, then a track per medium and per response
// button with the planned times along the top and the effective ones along the bottom, on a
// time axis zoomed as the timeline's is. Exports the log as a spreadsheet and as BIDS events.
// Shows an earlier run from the folder where every run's files are kept, whose exports are
// there already.
DialogWindow {
    id: logDlg

    objectName: "logDlg"

    // Milliseconds per pixel.
    property int timeLineResolution: 80
    // Ctrl is held: the wheel over the tracks zooms instead of scrolling.
    property bool ctrlHeld: false
    // An earlier run read back from its files (name, totalDuration, slideList, mediaList), or
    // null for the last run.
    property var earlierRun: null

    readonly property var shownLog: earlierRun ? earlierRun : appCore.logManager
    readonly property var tracks: LogTracks.orderedTracks(shownLog.mediaList)
    readonly property var slides: shownLog.slideList
    readonly property real axisWidth: LogTracks.axisEnd(shownLog.totalDuration, tracks, slides) / timeLineResolution
    readonly property int rowHeight: 50
    readonly property int rowSpacing: 5
    readonly property int headerWidth: 200

    title: "Log Results"
    width: 800
    height: 600
    modality: Qt.ApplicationModal
    color: Theme.colorTimelineBg

    onVisibleChanged: {
        if (visible)
            header.forceActiveFocus()
    }
    // A Ctrl released elsewhere must not leave the wheel zooming.
    onActiveChanged: {
        if (!active)
            ctrlHeld = false
    }

    Rectangle {
        id: toolBar
        objectName: "logToolBar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: 40
        z: 1
        color: Theme.colorPanelsToolBar

        // Tight enough for both exports beside the check boxes at the window's width.
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 10
            anchors.rightMargin: 10
            spacing: 8

            CustomCheckBox {
                id: plannedBox
                objectName: "viewPlannedBox"
                text: "View Planned Time"
                checked: true
            }
            CustomCheckBox {
                id: effectiveBox
                objectName: "viewEffectiveBox"
                text: "View Effective Time"
                checked: true
            }
            Item {
                Layout.fillWidth: true
                visible: logDlg.earlierRun === null
            }
            Text {
                objectName: "earlierRunName"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignRight
                visible: logDlg.earlierRun !== null
                text: logDlg.earlierRun ? logDlg.earlierRun.name : ""
                color: Theme.colorText
                elide: Text.ElideMiddle
            }
            Button {
                objectName: "lastRunButton"
                text: "Last Run"
                focusPolicy: Qt.NoFocus
                visible: logDlg.earlierRun !== null
                onClicked: logDlg.earlierRun = null
            }
            CustomButton {
                objectName: "exportXlsxButton"
                text: "Export to Xlsx"
                icon.source: "qrc:/images/001-xlsx-file-format-extension.png"
                icon.color: "transparent"
                focusPolicy: Qt.NoFocus
                visible: logDlg.earlierRun === null
                enabled: logDlg.tracks.length > 0
                onClicked: logDlg.chooseExportFile()
            }
            CustomButton {
                objectName: "exportBidsButton"
                text: "Export to BIDS events"
                icon.source: "qrc:/images/document.png"
                icon.color: "transparent"
                focusPolicy: Qt.NoFocus
                visible: logDlg.earlierRun === null
                enabled: logDlg.tracks.length > 0 || logDlg.slides.length > 0
                onClicked: logDlg.chooseBidsFile()
            }

        }
    }
    DropShadow {
        anchors.fill: toolBar
        source: toolBar
        z: 1
        verticalOffset: -2
        radius: 8
        samples: 17
        color: Theme.colorShadow
    }

    Flickable {
        id: body
        objectName: "logBody"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: toolBar.bottom
        anchors.bottom: ruler.top
        anchors.topMargin: 5
        contentWidth: width
        contentHeight: (logDlg.tracks.length + 1) * (logDlg.rowHeight + logDlg.rowSpacing)
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.StopAtBounds
        // With Ctrl held the wheel zooms and the tracks stay where they are.
        interactive: !logDlg.ctrlHeld
        clip: true

        ScrollBar.vertical: ScrollBar {
            id: verticalBar
            policy: ScrollBar.AlwaysOn
        }

        // The tiles that name the tracks. Holds the keyboard focus to see Ctrl come and go.
        Column {
            id: header
            objectName: "logHeader"
            width: logDlg.headerWidth
            spacing: logDlg.rowSpacing
            focus: true

            Keys.onPressed: {
                if (event.key === Qt.Key_Control)
                    logDlg.ctrlHeld = true
            }
            Keys.onReleased: {
                if (event.key === Qt.Key_Control)
                    logDlg.ctrlHeld = false
            }

            // Level with the slide row: the way to the runs kept before.
            Item {
                width: logDlg.headerWidth
                height: logDlg.rowHeight

                Button {
                    objectName: "earlierRunsButton"
                    anchors.fill: parent
                    anchors.margins: 6
                    text: "Earlier Runs"
                    icon.source: "qrc:/images/document.png"
                    icon.color: "transparent"
                    focusPolicy: Qt.NoFocus
                    onClicked: logDlg.chooseEarlierRun()
                }
            }

            Repeater {
                model: logDlg.tracks

                delegate: Item {
                    width: logDlg.headerWidth
                    height: logDlg.rowHeight

                    readonly property var record: modelData.records[0]
                    readonly property var icon: LogTracks.trackIcon(record)

                    DropShadow {
                        anchors.fill: tile
                        source: tile
                        horizontalOffset: 1
                        verticalOffset: 3
                        radius: 8
                        samples: 17
                        color: Theme.colorShadow
                    }
                    Rectangle {
                        id: tile
                        objectName: "logTrackTile_" + index
                        anchors.fill: parent
                        color: Theme.colorPanelsBackGround

                        Image {
                            id: trackIcon
                            anchors.left: parent.left
                            anchors.top: parent.top
                            anchors.bottom: parent.bottom
                            anchors.margins: 5
                            width: parent.width / 3 - 10
                            source: icon.source
                            fillMode: icon.fillMode
                            sourceSize.height: 2 * logDlg.rowHeight
                            asynchronous: true
                            clip: true

                            MouseArea {
                                anchors.fill: parent
                                acceptedButtons: Qt.NoButton
                                hoverEnabled: true
                                ToolTip.visible: containsMouse
                                ToolTip.delay: 300
                                ToolTip.text: record ? record.referenceObjectName : ""
                            }
                        }
                        Text {
                            objectName: "logTrackLabel_" + index
                            anchors.left: parent.left
                            anchors.leftMargin: parent.width / 3
                            anchors.right: parent.right
                            anchors.rightMargin: 5
                            anchors.verticalCenter: parent.verticalCenter
                            horizontalAlignment: Text.AlignHCenter
                            text: LogTracks.trackLabel(record)
                            color: Theme.colorText
                            elide: Text.ElideMiddle
                        }
                    }
                }
            }
        }

        // The tracks, moved sideways by the ruler's scroll bar.
        Item {
            id: trackViewport
            x: logDlg.headerWidth + 5
            width: body.width - x - verticalBar.width
            height: body.contentHeight
            clip: true

            Item {
                id: trackContent
                objectName: "logTracks"
                x: -ruler.contentX
                width: ruler.contentWidth
                height: parent.height

                // The wheel with Ctrl zooms; without, it scrolls the tracks (left to the body).
                MouseArea {
                    objectName: "logTrackWheel"
                    anchors.fill: parent
                    acceptedButtons: Qt.NoButton
                    cursorShape: logDlg.ctrlHeld ? Qt.SizeHorCursor : Qt.ArrowCursor
                    onWheel: {
                        if (!logDlg.ctrlHeld && !(wheel.modifiers & Qt.ControlModifier)) {
                            wheel.accepted = false
                            return
                        }
                        logDlg.zoom(wheel.angleDelta.y > 0)
                    }
                }

                Rectangle {
                    objectName: "logSlideRow"
                    width: parent.width
                    height: logDlg.rowHeight
                    color: Theme.colorEmptyTimelineBg

                    Repeater {
                        model: logDlg.slides

                        delegate: Item {
                            objectName: "logSlideBlock_" + index
                            x: modelData.effectiveStartTime / logDlg.timeLineResolution
                            width: modelData.effectiveDeltaTime / logDlg.timeLineResolution
                            height: logDlg.rowHeight
                            visible: modelData.effectiveStartTime >= 0 && modelData.effectiveDeltaTime >= 0

                            DropShadow {
                                anchors.fill: block
                                source: block
                                horizontalOffset: 1
                                verticalOffset: 3
                                radius: 8
                                samples: 17
                                color: Theme.colorShadow
                            }
                            Rectangle {
                                id: block
                                anchors.fill: parent
                                clip: true
                                gradient: Gradient {
                                    GradientStop { position: 0.0; color: Theme.colorSlideBlockTop }
                                    GradientStop { position: 1.0; color: Theme.colorSlideBlockBottom }
                                }

                                Image {
                                    anchors.fill: parent
                                    anchors.margins: 4
                                    source: LogTracks.slideThumbnail(modelData)
                                    fillMode: Image.PreserveAspectFit
                                    horizontalAlignment: Image.AlignLeft
                                    asynchronous: true
                                }
                            }
                            MouseArea {
                                objectName: "logSlideTip_" + index
                                anchors.fill: parent
                                acceptedButtons: Qt.NoButton
                                hoverEnabled: true
                                ToolTip.visible: containsMouse
                                ToolTip.delay: 300
                                ToolTip.text: LogTracks.slideTip(modelData)
                            }
                        }
                    }
                }

                Repeater {
                    model: logDlg.tracks

                    delegate: Rectangle {
                        id: trackRow

                        readonly property int trackIndex: index

                        objectName: "logTrackRow_" + index
                        y: (index + 1) * (logDlg.rowHeight + logDlg.rowSpacing)
                        width: parent.width
                        height: logDlg.rowHeight
                        color: Theme.colorEmptyTimelineBg

                        Repeater {
                            model: modelData.records

                            delegate: Item {
                                anchors.fill: parent

                                LogBar {
                                    objectName: "plannedBar_" + trackRow.trackIndex + "_" + index
                                    geometry: LogTracks.bar("planned", modelData, logDlg.timeLineResolution,
                                                            plannedBox.checked, effectiveBox.checked, logDlg.rowHeight)
                                    color: Theme.colorPlannedBar
                                    tip: LogTracks.plannedTip(modelData)
                                }
                                LogBar {
                                    objectName: "effectiveBar_" + trackRow.trackIndex + "_" + index
                                    geometry: LogTracks.bar("effective", modelData, logDlg.timeLineResolution,
                                                            plannedBox.checked, effectiveBox.checked, logDlg.rowHeight)
                                    color: Theme.colorEffectiveBar
                                    tip: LogTracks.effectiveTip(modelData)
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    // The ruler under the tracks; its scroll bar moves the tracks sideways. Only the scroll
    // bar moves it, and the wheel over it zooms.
    Flickable {
        id: ruler
        objectName: "logRuler"
        anchors.left: parent.left
        anchors.leftMargin: logDlg.headerWidth + 5
        anchors.right: parent.right
        anchors.rightMargin: verticalBar.width
        anchors.bottom: parent.bottom
        height: 40 + horizontalBar.height
        contentWidth: Math.max(logDlg.axisWidth, width)
        contentHeight: 40
        interactive: false
        clip: true

        ScrollBar.horizontal: ScrollBar {
            id: horizontalBar
            policy: ruler.contentWidth > ruler.width ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
        }

        Rectangle {
            x: ruler.contentX
            width: ruler.width
            height: 40
            color: Theme.colorEmptyTimelineBg

            TimeRuler {
                objectName: "logTimeRuler"
                anchors.fill: parent
                resolution: logDlg.timeLineResolution
                offset: ruler.contentX
            }
            MouseArea {
                objectName: "logRulerWheel"
                anchors.fill: parent
                acceptedButtons: Qt.NoButton
                onWheel: logDlg.zoom(wheel.angleDelta.y > 0)
            }
        }
    }

    // Where the last export went.
    FileNotice {
        id: exportNotice
        objectName: "logExportNotice"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: ruler.top
        anchors.margins: 10
        z: 10
    }

    Connections {
        target: appCore.logManager

        function onExported(files) {
            exportNotice.files = files
        }
    }

    // The labs dialog, unlike QtQuick.Dialogs', hands its default suffix to the dialog, which
    // then also asks before replacing a file of the suffixed name.
    Platform.FileDialog {
        id: exportDialog
        objectName: "logExportDialog"
        title: "Export to Xlsx"
        fileMode: Platform.FileDialog.SaveFile
        nameFilters: ["xlsx files (*.xlsx)", "All files (*)"]
        // A name typed without a suffix gets ".xlsx".
        defaultSuffix: "xlsx"
        onAccepted: appCore.logManager.exportText(file.toString())
    }

    // The name chosen here gets "_events.tsv" and "_events.json".
    Platform.FileDialog {
        id: bidsDialog
        objectName: "bidsExportDialog"
        title: "Export to BIDS events"
        fileMode: Platform.FileDialog.SaveFile
        nameFilters: ["BIDS events (*_events.tsv)", "All files (*)"]
        onAccepted: appCore.logManager.exportBidsEvents(file.toString())
    }

    // The files every run leaves, one "_log.json" each.
    Platform.FileDialog {
        id: earlierRunDialog
        objectName: "earlierRunDialog"
        title: "Open an Earlier Run"
        fileMode: Platform.FileDialog.OpenFile
        nameFilters: ["Run logs (*_log.json)", "All files (*)"]
        onAccepted: {
            const run = appCore.run.readRunLog(file.toString())
            if (run.name !== undefined)
                logDlg.earlierRun = run
        }
    }

    function chooseEarlierRun() {
        earlierRunDialog.folder = appCore.run.runLogFolder()
        earlierRunDialog.open()
    }

    function zoom(forward) {
        timeLineResolution = TimeRuler.zoomed(timeLineResolution, forward)
    }

    function chooseExportFile() {
        exportDialog.folder = appCore.preferences.lastUsedPath
        exportDialog.open()
    }

    function chooseBidsFile() {
        bidsDialog.folder = appCore.preferences.lastUsedPath
        bidsDialog.open()
    }
}
