import QtQuick 2.12
import QtQuick.Controls 2.12

CheckBox {
    id: checkBox

    readonly property color markColor: checkBox.pressed || !checkBox.enabled ? Theme.colorIndicatorDimmed : Theme.colorIndicator

    focusPolicy: Qt.NoFocus

    indicator: Rectangle {
        implicitWidth: 20
        implicitHeight: 20
        x: checkBox.leftPadding
        y: (checkBox.height - height) / 2
        radius: 3
        border.color: Theme.colorIndicator

        Rectangle {
            objectName: "checkMark"
            width: parent.width / 2
            height: parent.height / 2
            anchors.centerIn: parent
            color: checkBox.markColor
            visible: checkBox.checked
        }
    }

    contentItem: Text {
        text: checkBox.text
        font: checkBox.font
        opacity: checkBox.enabled ? 1.0 : 0.3
        color: checkBox.pressed || !checkBox.enabled ? Theme.colorTextDimmed : Theme.colorText
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.WordWrap
        leftPadding: checkBox.indicator.width + checkBox.spacing
    }
}
