import QtQuick 2.12
import QtQuick.Controls 2.12

TabButton {
    id: tabButton

    focusPolicy: Qt.NoFocus
    opacity: enabled ? 1.0 : 0.3

    contentItem: Text {
        text: tabButton.text
        font: tabButton.font
        color: Theme.colorText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    background: Rectangle {
        objectName: "tabButtonBody"
        implicitHeight: 30
        color: tabButton.checked ? Theme.colorSelectedTabButtonBg : Theme.colorUnselectedTabButtonBg

        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            height: 3
            gradient: Gradient {
                GradientStop { position: 0.0; color: "#534b0a" }
                GradientStop { position: 0.5; color: "#c8bc70" }
                GradientStop { position: 1.0; color: "#524c2a" }
            }
        }
    }
}
