import QtQuick 2.12
import QtQuick.Controls 2.12

ComboBox {
    id: comboBox

    implicitHeight: 25
    focusPolicy: Qt.NoFocus

    // The style's entry, named so that a test or a screenshot can click it.
    delegate: MenuItem {
        objectName: comboBox.objectName + "Entry_" + index
        width: ListView.view.width
        text: comboBox.textRole ? (Array.isArray(comboBox.model) ? modelData[comboBox.textRole] : model[comboBox.textRole]) : modelData
        font.weight: comboBox.currentIndex === index ? Font.DemiBold : Font.Normal
        highlighted: comboBox.highlightedIndex === index
        hoverEnabled: comboBox.hoverEnabled
    }

    // In a narrow pane the entry ends in an ellipsis rather than being cut off.
    contentItem: Text {
        // The box's own padding keeps the text clear of the arrow.
        leftPadding: 6
        rightPadding: 1
        text: comboBox.displayText
        font: comboBox.font
        color: comboBox.palette.buttonText
        opacity: comboBox.enabled ? 1.0 : 0.3
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
}
