import QtQuick 2.12
import QtQuick.Controls 2.12
import QtQuick.Dialogs 1.2
import "qrc:/Components"
import "qrc:/logic/Texts.js" as Texts

// Takes the text of a new text item; naming it is the next dialog's work.
Dialog {
    id: createNewTextDlg

    // The written text, for the naming dialog.
    signal textWritten(string text)

    title: "Create Text"
    modality: Qt.WindowModal
    width: 320
    height: 240

    contentItem: Rectangle {
        implicitWidth: createNewTextDlg.width
        implicitHeight: createNewTextDlg.height
        color: Theme.colorPanelsToolBar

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

        Row {
            id: buttons
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 10
            spacing: 5

            DialogButton {
                objectName: createNewTextDlg.objectName + "_addNewText"
                text: "Add New Text"
                enabled: Texts.canAddText(textArea.text)
                onClicked: createNewTextDlg.handOver()
            }
            DialogButton {
                objectName: createNewTextDlg.objectName + "_cancel"
                text: "Cancel"
                onClicked: createNewTextDlg.close()
            }
        }
    }

    onVisibleChanged: {
        if (!visible)
            return
        textArea.text = ""
        textArea.forceActiveFocus()
    }

    function handOver() {
        if (!Texts.canAddText(textArea.text))
            return
        textWritten(textArea.text)
        close()
    }
}
