import QtQuick 2.12
import QtQuick.Window 2.12
import QtQuick.Controls 2.12

Window {
    id: mainWindow
    objectName: "mainWindow"
    width: 1280
    height: 768
    visible: true
    title: "Vorelian"

    // Covers the window while background work runs, so that nothing is edited meanwhile.
    Rectangle {
        id: busyOverlay
        objectName: "busyOverlay"
        anchors.fill: parent
        color: "black"
        opacity: 0.3
        visible: appCore.loading
        z: 1000

        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
            acceptedButtons: Qt.AllButtons
            onWheel: wheel.accepted = true
        }

        BusyIndicator {
            objectName: "busyIndicator"
            anchors.centerIn: parent
            running: busyOverlay.visible
        }
    }
}
