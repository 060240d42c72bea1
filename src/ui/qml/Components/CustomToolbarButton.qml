import QtQuick 2.12
import QtQuick.Controls 2.12
import QtGraphicalEffects 1.0

// A square icon button as high as the tool bar that holds it.
Button {
    id: toolbarButton

    property url iconSource
    property string tooltipText

    implicitWidth: 30
    implicitHeight: 30
    height: parent ? parent.height : implicitHeight
    width: height
    padding: 3
    focusPolicy: Qt.NoFocus
    hoverEnabled: true
    // Where effects are unavailable (software rendering) the colourised icon is not drawn.
    opacity: enabled ? 1.0 : Theme.disabledOpacity

    ToolTip.visible: hovered && tooltipText.length > 0
    ToolTip.delay: 300
    ToolTip.text: tooltipText

    background: Item {}

    contentItem: Item {
        Image {
            id: icon
            objectName: "toolbarButtonIcon"
            anchors.fill: parent
            source: toolbarButton.iconSource
            fillMode: Image.PreserveAspectFit
            mipmap: true
        }
        // Drawn over the icon, which still shows where effects are unavailable (software
        // rendering).
        Colorize {
            anchors.fill: icon
            source: icon
            hue: 0.0
            saturation: 0.5
            lightness: -0.4
            visible: !toolbarButton.enabled
        }
        InnerShadow {
            anchors.fill: icon
            source: icon
            color: Theme.colorPressedShadow
            radius: 4
            samples: 16
            spread: 0.2
            visible: toolbarButton.enabled && toolbarButton.pressed
        }
    }
}
