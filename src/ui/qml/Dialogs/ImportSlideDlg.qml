import QtQuick 2.12
import QtQuick.Controls 2.12
import QtQuick.Dialogs 1.2
import QtQuick.Layouts 1.3
import "qrc:/Components"

// Stores a timeline slide into the slide library under a name. A name the library already
// holds is replaced only after the user has confirmed it.
Dialog {
    id: importSlideDlg

    objectName: "importSlideDlg"

    // The timeline position of the slide to store.
    property int index: -1

    readonly property SlideEditorFileExistDiag fileExistDiag: SlideEditorFileExistDiag {
        objectName: "importSlideExistDiag"
        onAccepted: importSlideDlg.store(sourceName)
    }

    title: "Save Slide in the Archive"
    modality: Qt.WindowModal
    width: 300
    height: 200

    contentItem: Rectangle {
        implicitWidth: importSlideDlg.width
        implicitHeight: importSlideDlg.height
        color: Theme.colorPanelsToolBar

        GridLayout {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 10
            columns: 2

            Text {
                text: "Slide Name: "
                color: Theme.colorText
            }
            CustomTextField {
                id: nameField
                objectName: "importSlideName"
                Layout.fillWidth: true
                onAccepted: importSlideDlg.save()
            }
        }

        DialogButtonBox {
            id: buttonBox
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            standardButtons: DialogButtonBox.Ok | DialogButtonBox.Cancel
            palette.button: Theme.colorUnselectedTabButtonBg
            palette.buttonText: Theme.colorText

            background: Rectangle {
                color: Theme.colorPanelsToolBar
            }

            onAccepted: importSlideDlg.save()
            onRejected: importSlideDlg.close()
            Component.onCompleted: {
                standardButton(DialogButtonBox.Ok).objectName = "importSlideDlg_Ok"
                standardButton(DialogButtonBox.Cancel).objectName = "importSlideDlg_Cancel"
            }
        }
    }

    onVisibleChanged: {
        if (visible)
            nameField.text = ""
    }

    // An empty name does nothing; a taken one asks first (Cancel there returns to the name).
    function save() {
        const name = nameField.text
        if (name.length === 0)
            return
        if (appCore.library.fileNameExist(name)) {
            fileExistDiag.sourceName = name
            fileExistDiag.open()
            return
        }
        store(name)
    }

    function store(name) {
        appCore.library.asyncImportEditingSlide(index, name)
        close()
    }
}
