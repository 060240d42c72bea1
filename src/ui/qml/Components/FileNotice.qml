import QtQuick 2.12
import QtQuick.Controls 2.12
import "qrc:/logic/ProjectFiles.js" as ProjectFiles

// A short message in a window after an export: which files were written where, with a button
// that shows their folder. It stays until it is closed or the next export replaces it. Its
// parts are named "<objectName>_text", "<objectName>_showFolder" and "<objectName>_close".
Rectangle {
    id: fileNotice

    // The files written, as local paths; none hides the notice.
    property var files: []
    readonly property var notice: ProjectFiles.savedNotice(files)

    visible: files.length > 0
    height: 40
    radius: 3
    color: Theme.colorNoticeBackground

    Text {
        objectName: fileNotice.objectName + "_text"
        anchors.left: parent.left
        anchors.right: showFolder.left
        anchors.margins: 10
        anchors.verticalCenter: parent.verticalCenter
        text: fileNotice.notice.text
        color: Theme.colorText
        // The end names the file; a long folder gives way in the middle.
        elide: Text.ElideMiddle
    }
    CustomButton {
        id: showFolder
        objectName: fileNotice.objectName + "_showFolder"
        anchors.right: closeButton.left
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        text: "Show Folder"
        onClicked: Qt.openUrlExternally(fileNotice.notice.folder)
    }
    CustomButton {
        id: closeButton
        objectName: fileNotice.objectName + "_close"
        anchors.right: parent.right
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        text: "Close"
        onClicked: fileNotice.files = []
    }
}
