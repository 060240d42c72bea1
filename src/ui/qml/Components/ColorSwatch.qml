import QtQuick 2.12

// A colour to click on: the dialog that holds it opens a colour dialog.
Rectangle {
    id: colorSwatch

    signal clicked()

    implicitWidth: 60
    implicitHeight: 60
    border.width: 2
    border.color: Theme.colorIndicator

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: colorSwatch.clicked()
    }
}
