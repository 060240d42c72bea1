import QtQuick 2.12

// Holds a panel's place in the layout, named, until the panel itself is built.
Rectangle {
    id: placeholder

    property string panelName

    color: Theme.colorPanelsBackGround

    Text {
        anchors.centerIn: parent
        text: placeholder.panelName
        color: Theme.colorText
        opacity: 0.6
        font.pixelSize: 16
    }
}
