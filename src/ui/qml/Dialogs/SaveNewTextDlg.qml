import QtQuick 2.12
import "qrc:/Components"
import "qrc:/logic/Texts.js" as Texts

// Names a new text and stores it. A name in use closes this dialog and asks, through
// replaceAsked, whether to replace that text: the question belongs to the window below, as
// this one is gone by then. Buttons: "<objectName>_Ok" and "<objectName>_Cancel".
DialogWindow {
    id: saveNewTextDlg

    // The text to store.
    property string newText

    signal replaceAsked(string name, string text)

    title: "Save Text"
    width: 320
    height: 240
    color: Theme.colorDialogBody

    onVisibleChanged: {
        if (!visible)
            return
        nameField.text = ""
        nameField.forceActiveFocus()
    }

    CustomTextField {
        id: nameField
        objectName: saveNewTextDlg.objectName + "_name"
        anchors.centerIn: parent
        width: parent.width - 20
        placeholderText: "Choose a name for the New text file"
        onAccepted: saveNewTextDlg.save()
    }

    DialogButtons {
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 10
        namePrefix: saveNewTextDlg.objectName
        onAccepted: saveNewTextDlg.save()
        onRejected: saveNewTextDlg.close()
    }

    function openFor(text) {
        newText = text
        present()
    }

    function save() {
        const name = nameField.text
        switch (Texts.nameAction(name, appCore.texts.textNameExists(name))) {
        case "ignore":
            return
        case "confirm":
            close()
            replaceAsked(name, newText)
            return
        default:
            appCore.texts.createText(name, newText)
            close()
        }
    }
}
