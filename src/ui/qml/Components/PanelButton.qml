import QtQuick 2.12
import QtQuick.Controls 2.12

// A button of the property panels: a picture (or a short text) on grey, or on the colour
// given, with a tool tip.
Button {
    id: panelButton

    property url iconSource
    property string tooltipText
    property color buttonColor: Theme.colorPanelButton

    implicitWidth: 30
    implicitHeight: 30
    padding: 4
    focusPolicy: Qt.NoFocus
    hoverEnabled: true
    opacity: enabled ? 1.0 : Theme.disabledOpacity

    ToolTip.visible: hovered && tooltipText.length > 0
    ToolTip.delay: 300
    ToolTip.text: tooltipText

    background: Rectangle {
        radius: 2
        color: panelButton.buttonColor
        opacity: panelButton.pressed ? 0.7 : 1.0
    }

    contentItem: Item {
        Image {
            anchors.centerIn: parent
            width: Math.min(parent.width, parent.height)
            height: width
            visible: panelButton.iconSource.toString().length > 0
            source: panelButton.iconSource
            fillMode: Image.PreserveAspectFit
            mipmap: true
        }
        Text {
            anchors.centerIn: parent
            visible: panelButton.iconSource.toString().length === 0
            text: panelButton.text
            color: Theme.colorText
        }
    }
}
