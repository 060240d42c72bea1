import QtQuick 2.12
import QtQuick.Controls 2.12
import QtQuick.Dialogs 1.2

// A message dialog in the interface's colours. Each button of the box gets the objectName
// "<dialog objectName>_<button>" (for example "projectSaveDlg_Yes").
Dialog {
    id: templateDialog

    property string text
    property int stdButtons: StandardButton.Ok | StandardButton.Cancel

    // The standard buttons a box may hold, with the names used in objectNames.
    readonly property var buttonNames: [
        [StandardButton.Ok, "Ok"], [StandardButton.Save, "Save"], [StandardButton.SaveAll, "SaveAll"],
        [StandardButton.Open, "Open"], [StandardButton.Yes, "Yes"], [StandardButton.YesToAll, "YesToAll"],
        [StandardButton.No, "No"], [StandardButton.NoToAll, "NoToAll"], [StandardButton.Abort, "Abort"],
        [StandardButton.Retry, "Retry"], [StandardButton.Ignore, "Ignore"], [StandardButton.Close, "Close"],
        [StandardButton.Cancel, "Cancel"], [StandardButton.Discard, "Discard"], [StandardButton.Help, "Help"],
        [StandardButton.Apply, "Apply"], [StandardButton.Reset, "Reset"],
        [StandardButton.RestoreDefaults, "RestoreDefaults"]
    ]

    width: 300
    height: 300

    contentItem: Rectangle {
        objectName: templateDialog.objectName + "_body"
        implicitWidth: templateDialog.width
        implicitHeight: templateDialog.height
        color: Theme.colorPanelsToolBar

        Text {
            objectName: templateDialog.objectName + "_text"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.bottom: buttonBox.top
            anchors.margins: 10
            text: templateDialog.text
            color: Theme.colorText
            font.pixelSize: Theme.messageFontPixelSize
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }

        DialogButtonBox {
            id: buttonBox
            anchors.bottom: parent.bottom
            anchors.horizontalCenter: parent.horizontalCenter
            standardButtons: templateDialog.stdButtons
            alignment: Qt.AlignHCenter
            palette.button: Theme.colorUnselectedTabButtonBg
            palette.buttonText: Theme.colorText
            palette.window: Theme.colorPanelsToolBar

            background: Rectangle {
                color: Theme.colorPanelsToolBar
            }

            onStandardButtonsChanged: templateDialog.nameButtons()
            Component.onCompleted: templateDialog.nameButtons()
            // The dialog's own click() emits the signal of the button's role and closes it.
            onClicked: {
                for (const entry of templateDialog.buttonNames) {
                    if (standardButton(entry[0]) === button) {
                        templateDialog.click(entry[0])
                        return
                    }
                }
            }
        }
    }

    function nameButtons() {
        for (const entry of buttonNames) {
            const button = buttonBox.standardButton(entry[0])
            if (button)
                button.objectName = objectName + "_" + entry[1]
        }
    }
}
