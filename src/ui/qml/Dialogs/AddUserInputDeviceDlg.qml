import QtQuick 2.12
import QtQuick.Controls 2.12
import QtQuick.Layouts 1.3
import "qrc:/Components"
import "qrc:/logic/DeviceButtons.js" as DeviceButtons
import "qrc:/logic/Preferences.js" as Preferences
import "qrc:/logic/SerialPorts.js" as SerialPorts

// Declares a response device: its name, whether it is the keyboard or a serial port (with the
// port's settings) and, per button, a friendly name and what identifies the button: the text
// its key types (pressed into the "Button ID" cell), or for a serial box the byte it sends,
// typed as a character or a number ("a", "97", "0x61"), and the byte it sends on release when
// it sends one. "Add" stores it, replacing a device of the same name.
DialogWindow {
    id: addUserInputDeviceDlg

    objectName: "addUserInputDeviceDlg"

    // The device being edited; empty for a new one.
    property string deviceName
    readonly property bool serial: kindBox.currentIndex === 1

    title: deviceName.length > 0 ? "Edit Device" : "Add Device"
    width: serial ? 400 : 320
    height: serial ? 680 : 540

    onVisibleChanged: {
        if (visible)
            load()
        else
            deviceName = ""
    }

    ListModel {
        id: buttons
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 20
        spacing: 10

        FormLabel { text: "Device Name" }
        CustomTextField {
            id: nameField
            objectName: "deviceNameField"
            Layout.fillWidth: true
        }

        FormLabel { text: "Device Type" }
        CustomComboBox {
            id: kindBox
            objectName: "deviceKindBox"
            Layout.fillWidth: true
            model: ["Keyboard", "Serial port"]
        }
        SerialPortFields {
            id: portFields
            namePrefix: "device"
            Layout.fillWidth: true
            visible: addUserInputDeviceDlg.serial
        }

        GroupBox {
            Layout.fillWidth: true
            Layout.fillHeight: true
            title: "Device Buttons"

            ColumnLayout {
                anchors.fill: parent
                spacing: 0

                Row {
                    FormLabel {
                        width: 80
                        height: 24
                        text: "Button ID"
                    }
                    FormLabel {
                        width: 150
                        height: 24
                        text: "Name"
                    }
                    FormLabel {
                        width: 80
                        height: 24
                        visible: addUserInputDeviceDlg.serial
                        text: "Release"
                    }
                }

                ListView {
                    id: buttonTable
                    objectName: "deviceButtonTable"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    clip: true
                    model: buttons
                    ScrollBar.vertical: ScrollBar {}

                    delegate: Row {
                        height: 30

                        // Takes the text of the next key pressed while it has the focus.
                        Rectangle {
                            objectName: "buttonIdCell_" + index
                            width: 80
                            height: 30
                            color: Theme.colorFieldBackground
                            border.width: activeFocus ? 2 : 1
                            border.color: activeFocus ? Theme.colorSelectedTabButtonBg : Theme.colorIndicator
                            activeFocusOnTab: true

                            Keys.onPressed: addUserInputDeviceDlg.buttonKey(index, event)

                            Text {
                                objectName: "buttonIdText_" + index
                                anchors.centerIn: parent
                                visible: !addUserInputDeviceDlg.serial
                                text: model.buttonId
                                font.pixelSize: 15
                                color: Theme.colorFieldText
                            }
                            MouseArea {
                                anchors.fill: parent
                                visible: !addUserInputDeviceDlg.serial
                                onClicked: parent.forceActiveFocus()
                            }
                            // A serial box's byte is typed, not pressed.
                            ByteInput {
                                objectName: "buttonCodeCell_" + index
                                visible: addUserInputDeviceDlg.serial
                                text: model.buttonId
                                onTextEdited: addUserInputDeviceDlg.setCode(index, "buttonId", text)
                            }
                        }
                        Rectangle {
                            width: 150
                            height: 30
                            color: Theme.colorFieldBackground
                            border.width: 1
                            border.color: Theme.colorIndicator

                            TextInput {
                                objectName: "buttonNameCell_" + index
                                anchors.fill: parent
                                anchors.leftMargin: 6
                                anchors.rightMargin: 6
                                verticalAlignment: TextInput.AlignVCenter
                                clip: true
                                selectByMouse: true
                                color: Theme.colorFieldText
                                text: model.friendlyName
                                onTextEdited: buttons.setProperty(index, "friendlyName", text)
                            }
                        }
                        Rectangle {
                            width: 80
                            height: 30
                            visible: addUserInputDeviceDlg.serial
                            color: Theme.colorFieldBackground
                            border.width: 1
                            border.color: Theme.colorIndicator

                            ByteInput {
                                objectName: "buttonReleaseCell_" + index
                                text: model.release
                                onTextEdited: addUserInputDeviceDlg.setCode(index, "release", text)
                            }
                        }
                    }
                }
            }
        }

        DialogButtons {
            Layout.alignment: Qt.AlignRight
            namePrefix: addUserInputDeviceDlg.objectName
            acceptText: "Add"
            acceptEnabled: DeviceButtons.nameAcceptable(nameField.text, Preferences.noDevice)
            onAccepted: addUserInputDeviceDlg.add()
            onRejected: addUserInputDeviceDlg.close()
        }
    }

    // Opens the dialog for a device of the table, or for a new one with an empty name.
    function edit(name) {
        deviceName = name
        if (visible)
            load()
        present()
    }

    function load() {
        buttons.clear()
        nameField.text = deviceName
        const port = deviceName.length > 0 ? appCore.run.serialDevice(deviceName) : {}
        kindBox.currentIndex = port.port !== undefined ? 1 : 0
        portFields.load(port)
        if (deviceName.length > 0)
            for (const row of DeviceButtons.rowsOf(appCore.run.userDevices[deviceName], port.releases))
                buttons.append(row)
        buttons.append({ buttonId: "", friendlyName: "", release: "" })
    }

    // A typed byte; typing into the last row opens the next.
    function setCode(row, role, text) {
        buttons.setProperty(row, role, text.trim())
        if (role === "buttonId" && text.length > 0 && row === buttons.count - 1)
            buttons.append({ buttonId: "", friendlyName: "", release: "" })
    }

    function rows() {
        const list = []
        for (let i = 0; i < buttons.count; ++i)
            list.push(buttons.get(i))
        return list
    }

    function buttonKey(row, event) {
        const ids = rows().map(function (r) { return r.buttonId })
        const action = DeviceButtons.keyAction(event.key, event.text, ids)
        if (action === "pass") {
            event.accepted = false
            return
        }
        event.accepted = true
        if (action === "clear") {
            buttons.setProperty(row, "buttonId", "")
        } else if (action === "assign") {
            buttons.setProperty(row, "buttonId", event.text)
            if (row === buttons.count - 1)
                buttons.append({ buttonId: "", friendlyName: "", release: "" })
        }
    }

    function add() {
        const name = nameField.text.trim()
        if (!DeviceButtons.nameAcceptable(name, Preferences.noDevice))
            return
        const list = DeviceButtons.buttonList(rows(), serial)
        const port = serial ? portFields.value() : {}
        close()
        appCore.run.addUserInputDevice(name, list, port)
    }
}
