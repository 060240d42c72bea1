import QtQuick 2.12
import QtQuick.Controls 2.12
import QtQuick.Layouts 1.3
import QtGraphicalEffects 1.0
import QtCharts 2.3
import "qrc:/logic/RunViews.js" as RunViews
import "qrc:/logic/TimeRuler.js" as TimeRuler

// The project in figures: its TR (editable), lengths and counts, the way to the run's log,
// and the balance of rest and stimulus slides and of the kinds of elements.
Rectangle {
    id: statsArea

    objectName: "statsArea"

    // "View Log" was pressed.
    signal viewLog()

    readonly property var slideBalance: RunViews.slideBalance(appCore.timeline.currSlideCount, appCore.timeline.currRestCount)
    // The last run measured what its participant saw (a preview measures nothing).
    readonly property bool runMeasured: appCore.logManager.frameIntervalMs > 0

    component InfoLabel: Text {
        color: Theme.colorText
        font.pointSize: 10
    }
    component InfoField: CustomTextField {
        implicitWidth: 150
        readOnly: true
    }

    color: Theme.colorPanelsBackGround
    clip: true
    enabled: !appCore.run.running

    CustomTabBar {
        id: statsTabs
        objectName: "statsTabs"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        currentIndex: 0

        CustomTabButton {
            objectName: "statsTabInfo"
            text: "Info"
        }
        CustomTabButton {
            objectName: "statsTabBalance"
            text: "Balance View"
        }
    }

    StackLayout {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: statsTabs.bottom
        anchors.bottom: toolBar.top
        currentIndex: statsTabs.currentIndex

        Item {
            DropShadow {
                anchors.fill: infoPanel
                source: infoPanel
                horizontalOffset: 1
                verticalOffset: 3
                radius: 8
                samples: 17
                cached: true
                color: Theme.colorShadow
            }

            Rectangle {
                id: infoPanel
                objectName: "infoPanel"
                anchors.fill: parent
                anchors.margins: 10
                color: Theme.colorEmptyTimelineBg

                Flickable {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.bottom: viewLogButton.top
                    anchors.margins: 10
                    clip: true
                    contentWidth: width
                    contentHeight: infoColumn.height
                    boundsBehavior: Flickable.StopAtBounds
                    ScrollBar.vertical: ScrollBar {}

                    Column {
                        id: infoColumn
                        width: parent.width
                        spacing: 10

                        GridLayout {
                            width: parent.width
                            columns: 2
                            columnSpacing: 10
                            rowSpacing: 4

                            InfoLabel { text: "TR Duration" }
                            CustomTextField {
                                id: trDurationField
                                objectName: "trDurationField"
                                implicitWidth: 150
                                validator: IntValidator { bottom: 100; top: 50000 }
                                text: String(appCore.timeline.currentProjectTRDuration)
                                onEditingFinished: appCore.timeline.editCurrentProjectTRDuration(parseInt(text))
                                // Left with a refused value, the field shows the TR in force again.
                                onActiveFocusChanged: {
                                    if (!activeFocus && !acceptableInput)
                                        text = Qt.binding(function() { return String(appCore.timeline.currentProjectTRDuration) })
                                }
                            }

                            InfoLabel { text: "Total Duration" }
                            InfoField {
                                objectName: "totalDurationField"
                                text: TimeRuler.clock(appCore.timeline.currTotalDuration)
                            }

                            InfoLabel { text: "Total Tr Count" }
                            InfoField {
                                objectName: "totalTrCountField"
                                text: RunViews.trCountText(appCore.timeline.currTotalDuration, appCore.timeline.currentProjectTRDuration)
                            }

                            InfoLabel { text: "Total Images" }
                            InfoField {
                                objectName: "totalImagesField"
                                text: String(appCore.timeline.currImagesCount)
                            }

                            InfoLabel { text: "Total Audio" }
                            InfoField {
                                objectName: "totalAudioField"
                                text: String(appCore.timeline.currAudioCount)
                            }

                            InfoLabel { text: "Total Text" }
                            InfoField {
                                objectName: "totalTextField"
                                text: String(appCore.timeline.currTextCount)
                            }

                            InfoLabel { text: "Total Video" }
                            InfoField {
                                objectName: "totalVideoField"
                                text: "0"
                            }

                            InfoLabel { text: "Total Stimulus" }
                            InfoField {
                                objectName: "totalStimulusField"
                                text: String(appCore.timeline.currSlideCount - appCore.timeline.currRestCount)
                            }

                            InfoLabel { text: "Total Rest" }
                            InfoField {
                                objectName: "totalRestField"
                                text: String(appCore.timeline.currRestCount)
                            }

                            // The device's name has the panel's whole width, and its tool tip.
                            InfoLabel {
                                Layout.columnSpan: 2
                                text: "Input Device"
                            }
                            InfoField {
                                objectName: "inputDeviceField"
                                Layout.columnSpan: 2
                                Layout.fillWidth: true
                                text: appCore.run.currentUserDevice
                                hoverEnabled: true
                                ToolTip.visible: hovered && text.length > 0
                                ToolTip.delay: 300
                                ToolTip.text: text
                            }

                            // What the last run's participant missed, once a run measured
                            // its screen; red where anything was off.
                            InfoLabel { text: "Dropped Frames"; visible: statsArea.runMeasured }
                            InfoField {
                                objectName: "droppedFramesField"
                                visible: statsArea.runMeasured
                                text: String(appCore.logManager.droppedFrames)
                                color: appCore.logManager.droppedFrames > 0 ? Theme.colorFieldRefused : Theme.colorFieldText
                            }

                            InfoLabel { text: "Max Lateness"; visible: statsArea.runMeasured }
                            InfoField {
                                objectName: "onsetLatenessField"
                                visible: statsArea.runMeasured
                                text: appCore.logManager.largestOnsetLateness + " ms"
                                color: RunViews.onsetLatenessOff(appCore.logManager.largestOnsetLateness,
                                                                 appCore.logManager.frameIntervalMs)
                                       ? Theme.colorFieldRefused : Theme.colorFieldText
                            }

                            InfoLabel { text: "Never Shown"; visible: statsArea.runMeasured }
                            InfoField {
                                objectName: "neverShownField"
                                visible: statsArea.runMeasured
                                text: String(appCore.logManager.recordsNeverShown)
                                color: appCore.logManager.recordsNeverShown > 0 ? Theme.colorFieldRefused : Theme.colorFieldText
                            }
                        }

                        Text {
                            objectName: "noResponseNotice"
                            width: parent.width
                            visible: text.length > 0
                            text: RunViews.responseNotice(appCore.run.currentUserDevice, appCore.run.userDevices)
                            color: Theme.colorWarningText
                            wrapMode: Text.WordWrap
                            font.pointSize: 10
                        }
                    }
                }

                // Available once a run has left a log; below the figures, so that it is
                // always in sight however many of them show.
                Button {
                    id: viewLogButton
                    objectName: "viewLogButton"
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    anchors.margins: 10
                    height: 30
                    focusPolicy: Qt.NoFocus
                    enabled: appCore.logManager.totalDuration > 0
                    onClicked: statsArea.viewLog()

                    contentItem: Item {
                        Image {
                            id: viewLogIcon
                            anchors.left: parent.left
                            anchors.verticalCenter: parent.verticalCenter
                            height: parent.height
                            width: height
                            source: "qrc:/images/growth.png"
                            fillMode: Image.PreserveAspectFit
                            mipmap: true
                        }
                        Text {
                            anchors.centerIn: parent
                            text: "View Log"
                            color: Theme.colorText
                        }
                    }
                    background: Rectangle {
                        radius: 2
                        color: viewLogButton.pressed ? Theme.colorTimelineBg : Theme.colorPanelsBackGround
                    }
                    opacity: enabled ? 1.0 : 0.3
                }
            }
        }

        Item {
            ColumnLayout {
                anchors.fill: parent
                spacing: 0

                BalanceChart {
                    objectName: "slideBalanceChart"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    title: "Slide balance"
                    labels: ["Rest", "Stimulus"]
                    values: [statsArea.slideBalance.rest, statsArea.slideBalance.stimulus]
                }
                BalanceChart {
                    objectName: "elementsBalanceChart"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    title: "Elements balance"
                    labels: ["Images", "Videos", "Text", "Audio"]
                    values: [RunViews.elementShare(appCore.timeline.currImagesCount, appCore.timeline.currElementsCount), 0,
                             RunViews.elementShare(appCore.timeline.currTextCount, appCore.timeline.currElementsCount),
                             RunViews.elementShare(appCore.timeline.currAudioCount, appCore.timeline.currElementsCount)]
                }
            }
        }
    }

    Rectangle {
        id: toolBar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 30
        color: Theme.colorPanelsToolBar
    }
}
