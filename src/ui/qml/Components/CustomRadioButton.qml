import QtQuick 2.12
import QtQuick.Controls 2.12

RadioButton {
    id: radioButton

    focusPolicy: Qt.NoFocus

    indicator: Rectangle {
        implicitWidth: 20
        implicitHeight: 20
        x: radioButton.leftPadding
        y: (radioButton.height - height) / 2
        radius: width / 2
        border.color: Theme.colorIndicator

        Rectangle {
            objectName: "radioMark"
            width: parent.width / 2
            height: parent.height / 2
            radius: width / 2
            anchors.centerIn: parent
            color: radioButton.pressed ? Theme.colorIndicatorDimmed : Theme.colorIndicator
            visible: radioButton.checked
        }
    }

    contentItem: Text {
        text: radioButton.text
        font: radioButton.font
        opacity: radioButton.enabled ? 1.0 : 0.3
        color: Theme.colorText
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.WordWrap
        leftPadding: radioButton.indicator.width + radioButton.spacing
    }
}
