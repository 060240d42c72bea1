import QtQuick 2.12
import QtQuick.Controls 2.12

// A bar of the log window: where a record lies in time, with its times as a tool tip.
Rectangle {
    id: logBar

    // { visible, x, y, width, height } as LogTracks.bar gives it.
    property var geometry
    property string tip

    visible: geometry.visible
    x: geometry.x
    y: geometry.y
    width: geometry.width
    height: geometry.height

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.NoButton
        hoverEnabled: true
        ToolTip.visible: containsMouse
        ToolTip.delay: 300
        ToolTip.text: logBar.tip
    }
}
