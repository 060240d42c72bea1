import QtQuick 2.12
import QtQuick.Controls 2.12
import QtQuick.Layouts 1.3
import "qrc:/Components"
import "qrc:/logic/Fields.js" as Fields
import "qrc:/logic/Preferences.js" as Preferences

// The project's TR and its response device. The device changes at once; the TR on OK.
DialogWindow {
    id: projectDlg

    objectName: "projectDlg"

    readonly property string problem: Fields.rangeProblem([
        { label: "Dynamic Duration (msecs)", text: durationField.text, range: Preferences.durationRange }
    ])
    readonly property bool acceptable: problem.length === 0

    title: "Project Settings"
    width: 400
    height: 500

    onVisibleChanged: {
        if (visible)
            durationField.text = appCore.timeline.currentProjectTRDuration
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 10
        spacing: 10

        RowLayout {
            spacing: 10

            FormLabel { text: "Dynamic Duration (msecs)" }
            CustomTextField {
                id: durationField
                objectName: "projectDurationField"
                Layout.fillWidth: true
                validator: IntValidator {
                    bottom: Preferences.durationRange.bottom
                    top: Preferences.durationRange.top
                }
            }
        }

        GroupBox {
            Layout.fillWidth: true
            Layout.fillHeight: true
            title: "User Input Devices"

            ListView {
                id: deviceList
                objectName: "projectDeviceList"
                anchors.fill: parent
                clip: true
                spacing: 1
                model: deviceNames.names

                delegate: Rectangle {
                    width: deviceList.width
                    height: 30
                    color: Theme.colorOtherRow

                    CustomRadioButton {
                        id: radio
                        objectName: "projectDevice_" + modelData
                        anchors.left: parent.left
                        anchors.leftMargin: 6
                        anchors.verticalCenter: parent.verticalCenter
                        checked: modelData === appCore.run.currentUserDevice
                        onClicked: appCore.run.currentUserDevice = modelData
                    }
                    // Dark on the light row: the radio button's own label is white.
                    Text {
                        anchors.left: radio.right
                        anchors.right: parent.right
                        anchors.leftMargin: 4
                        anchors.verticalCenter: parent.verticalCenter
                        text: modelData
                        font.pixelSize: 15
                        color: Theme.colorFieldText
                        elide: Text.ElideRight

                        MouseArea {
                            anchors.fill: parent
                            onClicked: appCore.run.currentUserDevice = modelData
                        }
                    }
                }
            }
        }

        DialogButtons {
            Layout.alignment: Qt.AlignRight
            namePrefix: projectDlg.objectName
            acceptEnabled: projectDlg.acceptable
            problem: projectDlg.problem
            problemWidth: 200
            onAccepted: projectDlg.accept()
            onRejected: projectDlg.close()
        }
    }

    DeviceNames {
        id: deviceNames
    }

    // An empty or refused duration keeps the dialog open.
    function accept() {
        const duration = Preferences.numberInRange(durationField.text, Preferences.durationRange)
        if (duration === null)
            return
        close()
        appCore.timeline.editCurrentProjectTRDuration(duration)
    }
}
