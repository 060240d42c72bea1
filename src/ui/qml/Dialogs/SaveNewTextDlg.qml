import QtQuick 2.12
import QtQuick.Dialogs 1.2
import "qrc:/Components"
import "qrc:/logic/Texts.js" as Texts

// Names a new text and stores it; a name in use asks first whether to replace that text.
Dialog {
    id: saveNewTextDlg

    // The text to store.
    property string newText

    title: "Save Text"
    modality: Qt.WindowModal
    width: 320
    height: 240

    contentItem: Rectangle {
        implicitWidth: saveNewTextDlg.width
        implicitHeight: saveNewTextDlg.height
        color: Theme.colorDialogBody

        CustomTextField {
            id: nameField
            objectName: saveNewTextDlg.objectName + "_name"
            anchors.centerIn: parent
            width: parent.width - 20
            placeholderText: "Choose a name for the New text file"

            // Enter names the text, as OK does; the dialog must not take it as its own accept.
            Keys.onReturnPressed: saveNewTextDlg.save()
            Keys.onEnterPressed: saveNewTextDlg.save()
        }

        Row {
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 10
            spacing: 5

            DialogButton {
                objectName: saveNewTextDlg.objectName + "_Ok"
                text: "OK"
                onClicked: saveNewTextDlg.save()
            }
            DialogButton {
                objectName: saveNewTextDlg.objectName + "_Cancel"
                text: "Cancel"
                onClicked: saveNewTextDlg.close()
            }
        }

        SlideEditorFileExistDiag {
            id: fileExistDiag
            objectName: saveNewTextDlg.objectName + "_fileExist"

            onAccepted: appCore.changeTextByName(sourceName, saveNewTextDlg.newText)
        }
    }

    onVisibleChanged: {
        if (!visible)
            return
        nameField.text = ""
        nameField.forceActiveFocus()
    }

    function openFor(text) {
        newText = text
        open()
    }

    function save() {
        const name = nameField.text
        switch (Texts.nameAction(name, appCore.fileTextNameExist(name))) {
        case "ignore":
            return
        case "confirm":
            fileExistDiag.sourceName = name
            fileExistDiag.open()
            close()
            return
        default:
            appCore.createNewText(name, newText)
            close()
        }
    }
}
