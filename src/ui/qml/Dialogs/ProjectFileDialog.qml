import QtQuick 2.12
import QtQuick.Dialogs 1.2
import "qrc:/logic/ProjectFiles.js" as ProjectFiles

// The one file dialog for projects: "open", "save" or "export". It starts in the folder
// last used and writes the folder back on every accept.
FileDialog {
    id: projectFileDialog

    property string mode: "open"

    // The chosen file for the mode it was opened in, as the dialog's URL text.
    signal fileChosen(string mode, string url)
    signal cancelled(string mode)

    title: ProjectFiles.setup(mode).title
    nameFilters: ProjectFiles.setup(mode).nameFilters
    selectExisting: ProjectFiles.setup(mode).selectExisting
    selectFolder: false
    selectMultiple: false

    // The folder to start in next time is the chosen file's, wherever the name typed took it.
    onAccepted: {
        appCore.preferences.lastUsedPath = ProjectFiles.folderOf(fileUrl.toString())
        fileChosen(mode, fileUrl.toString())
    }
    onRejected: cancelled(mode)

    function openIn(newMode) {
        mode = newMode
        open()
        // Set once shown: Qt's widget dialog is only made on the first open() and would start
        // in the working folder.
        folder = appCore.preferences.lastUsedPath
    }
}
