import QtQuick 2.12
import QtQuick.Controls 2.12
import "qrc:/Components"
import "qrc:/logic/Texts.js" as Texts

// Takes the text of a new text item; naming it is the next dialog's work. Buttons:
// "<objectName>_Ok" ("Add New Text") and "<objectName>_Cancel".
DialogWindow {
    id: createNewTextDlg

    // The written text, for the naming dialog.
    signal textWritten(string text)

    title: "Create Text"
    width: 320
    height: 240
    color: Theme.colorPanelsToolBar

    onVisibleChanged: {
        if (!visible)
            return
        textArea.text = ""
        textArea.forceActiveFocus()
    }

    ScrollView {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: buttons.top
        anchors.margins: 10
        background: Rectangle {
            color: Theme.colorFieldBackground
        }

        TextArea {
            id: textArea
            objectName: createNewTextDlg.objectName + "_text"
            placeholderText: "Write text"
            color: Theme.colorFieldText
            wrapMode: TextEdit.Wrap
            selectByMouse: true
            background: null
        }
    }

    DialogButtons {
        id: buttons
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 10
        namePrefix: createNewTextDlg.objectName
        acceptText: "Add New Text"
        acceptEnabled: Texts.canAddText(textArea.text)
        onAccepted: createNewTextDlg.handOver()
        onRejected: createNewTextDlg.close()
    }

    function handOver() {
        if (!Texts.canAddText(textArea.text))
            return
        const text = textArea.text
        // Closed first: the naming dialog, modal too, would otherwise block the close.
        close()
        textWritten(text)
    }
}
