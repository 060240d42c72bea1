import QtQuick 2.12
import QtQuick.Dialogs 1.2
import "qrc:/Components"

// Asks before a file of that name is replaced; OK replaces it.
TemplateDialog {
    id: fileExistDiag

    property string sourceName

    title: "Save File: " + sourceName
    text: sourceName
    modality: Qt.WindowModal
    width: 300
    height: 300
}
