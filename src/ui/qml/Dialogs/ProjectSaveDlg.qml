import QtQuick 2.12
import QtQuick.Dialogs 1.2
import "qrc:/Components"

// The unsaved-changes question asked before closing, opening or starting another project;
// Cancel (or closing it) gives the action up.
TemplateDialog {
    id: projectSaveDlg

    objectName: "projectSaveDlg"
    title: "Project Not saved"
    text: "Do you want to save the project?"
    stdButtons: StandardButton.Yes | StandardButton.No | StandardButton.Cancel
    modality: Qt.WindowModal
    width: 300
    height: 200
}
