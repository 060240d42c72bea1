import QtQuick 2.12
import QtQuick.Controls 2.12
import QtQuick.Layouts 1.3
import "qrc:/logic/SlidePanels.js" as SlidePanels

// How a text element looks: colour, size, wrapping, alignment, font and weight. Every
// control writes straight into the element; the combos take their entry from it whenever
// they are shown, and write only while shown for a text container.
GridLayout {
    id: textSettings

    // The text element set.
    property QtObject element
    // Whether the selected container holds texts; a combo writes nothing otherwise.
    property bool forText: false
    readonly property bool writable: visible && forText && !!element
    readonly property var fontFamilies: Qt.fontFamilies()

    signal colorRequested(string title, string current, var apply)

    columns: 2
    columnSpacing: 6
    rowSpacing: 6

    FormLabel { text: "Text color" }
    ColorSwatch {
        objectName: "textColorSwatch"
        color: textSettings.element ? textSettings.element.colorText : "transparent"
        onClicked: textSettings.colorRequested("", textSettings.element.colorText,
                                               chosen => textSettings.element.colorText = chosen)
    }

    FormLabel { text: "PixelSize" }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            FormLabel { text: "Max" }
            Item { Layout.fillWidth: true }
            FormLabel { text: "min" }
        }
        Slider {
            objectName: "pixelSizeSlider"
            Layout.fillWidth: true
            from: SlidePanels.pixelSizeRange.from
            to: SlidePanels.pixelSizeRange.to
            stepSize: 1
            snapMode: Slider.SnapAlways
            focusPolicy: Qt.NoFocus
            value: textSettings.element ? textSettings.element.pixelSizeP : from
            onMoved: {
                if (textSettings.element)
                    textSettings.element.pixelSizeP = SlidePanels.pixelSizeFromSlider(value)
            }
        }
    }

    FormLabel { text: "Wrap Mode" }
    CustomComboBox {
        objectName: "wrapModeBox"
        Layout.fillWidth: true
        model: SlidePanels.wrapModes.names
        currentIndex: textSettings.element ? SlidePanels.entryOf(SlidePanels.wrapModes, textSettings.element.wrapMode) : 0
        onActivated: {
            if (textSettings.writable)
                textSettings.element.wrapMode = SlidePanels.valueOf(SlidePanels.wrapModes, index)
        }
    }

    FormLabel { text: "Horizontal Align" }
    CustomComboBox {
        objectName: "horizontalAlignBox"
        Layout.fillWidth: true
        model: SlidePanels.horizontalAligns.names
        currentIndex: textSettings.element ? SlidePanels.entryOf(SlidePanels.horizontalAligns, textSettings.element.textHAlign) : 0
        onActivated: {
            if (textSettings.writable)
                textSettings.element.textHAlign = SlidePanels.valueOf(SlidePanels.horizontalAligns, index)
        }
    }

    FormLabel { text: "Vertical Align" }
    CustomComboBox {
        objectName: "verticalAlignBox"
        Layout.fillWidth: true
        model: SlidePanels.verticalAligns.names
        currentIndex: textSettings.element ? SlidePanels.entryOf(SlidePanels.verticalAligns, textSettings.element.textVAlign) : 0
        onActivated: {
            if (textSettings.writable)
                textSettings.element.textVAlign = SlidePanels.valueOf(SlidePanels.verticalAligns, index)
        }
    }

    FormLabel { text: "Font FamilY" }
    CustomComboBox {
        objectName: "fontFamilyBox"
        Layout.fillWidth: true
        model: textSettings.fontFamilies
        currentIndex: textSettings.element ? textSettings.fontFamilies.indexOf(textSettings.element.fontFamily) : -1
        onActivated: {
            if (textSettings.writable)
                textSettings.element.fontFamily = textSettings.fontFamilies[index]
        }
    }

    CustomCheckBox {
        objectName: "boldBox"
        Layout.columnSpan: 2
        text: "Bold"
        checked: !!textSettings.element && textSettings.element.isBold
        onClicked: textSettings.element.isBold = !textSettings.element.isBold
    }
}
