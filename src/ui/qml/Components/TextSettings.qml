import QtQuick 2.12
import VorelianCore 1.0
import QtQuick.Controls 2.12
import QtQuick.Layouts 1.3
import "qrc:/logic/SlidePanels.js" as SlidePanels

// How a text element looks: colour, size, wrapping, alignment, font and weight. Every
// control writes straight into the element; the combos take their entry from it whenever
// they are shown, and write only while shown for a text container.
GridLayout {
    id: textSettings

    // The text element set; another kind of element counts as none (the panel's kind and its
    // element change one after the other).
    property QtObject element
    readonly property QtObject text: element && element.type === ObjectType.Text ? element : null
    // Whether the selected container holds texts; a combo writes nothing otherwise.
    property bool forText: false
    readonly property bool writable: visible && forText && !!text
    readonly property var fontFamilies: Qt.fontFamilies()

    signal colorRequested(string title, string current, var apply)

    columns: 2
    columnSpacing: 6
    rowSpacing: 6

    FormLabel { text: "Text color" }
    ColorSwatch {
        objectName: "textColorSwatch"
        color: textSettings.text ? textSettings.text.colorText : "transparent"
        onClicked: textSettings.colorRequested("", textSettings.text.colorText,
                                               chosen => textSettings.text.colorText = chosen)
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
            value: textSettings.text ? textSettings.text.pixelSizeP : from
            onMoved: {
                if (textSettings.text)
                    textSettings.text.pixelSizeP = SlidePanels.pixelSizeFromSlider(value)
            }
        }
    }

    FormLabel { text: "Wrap Mode" }
    CustomComboBox {
        objectName: "wrapModeBox"
        Layout.fillWidth: true
        model: SlidePanels.wrapModes.names
        currentIndex: textSettings.text ? SlidePanels.entryOf(SlidePanels.wrapModes, textSettings.text.wrapMode) : 0
        onActivated: {
            if (textSettings.writable)
                textSettings.text.wrapMode = SlidePanels.valueOf(SlidePanels.wrapModes, index)
        }
    }

    FormLabel { text: "Horizontal Align" }
    CustomComboBox {
        objectName: "horizontalAlignBox"
        Layout.fillWidth: true
        model: SlidePanels.horizontalAligns.names
        currentIndex: textSettings.text ? SlidePanels.entryOf(SlidePanels.horizontalAligns, textSettings.text.textHAlign) : 0
        onActivated: {
            if (textSettings.writable)
                textSettings.text.textHAlign = SlidePanels.valueOf(SlidePanels.horizontalAligns, index)
        }
    }

    FormLabel { text: "Vertical Align" }
    CustomComboBox {
        objectName: "verticalAlignBox"
        Layout.fillWidth: true
        model: SlidePanels.verticalAligns.names
        currentIndex: textSettings.text ? SlidePanels.entryOf(SlidePanels.verticalAligns, textSettings.text.textVAlign) : 0
        onActivated: {
            if (textSettings.writable)
                textSettings.text.textVAlign = SlidePanels.valueOf(SlidePanels.verticalAligns, index)
        }
    }

    FormLabel {
        objectName: "fontFamilyLabel"
        text: "Font Family"
    }
    CustomComboBox {
        objectName: "fontFamilyBox"
        Layout.fillWidth: true
        model: textSettings.fontFamilies
        currentIndex: textSettings.text ? textSettings.fontFamilies.indexOf(textSettings.text.fontFamily) : -1
        // A family this system lacks is still named: the run shows it where it is installed.
        displayText: textSettings.text ? textSettings.text.fontFamily : ""
        onActivated: {
            if (textSettings.writable)
                textSettings.text.fontFamily = textSettings.fontFamilies[index]
        }
    }

    CustomCheckBox {
        objectName: "boldBox"
        Layout.columnSpan: 2
        text: "Bold"
        checked: !!textSettings.text && textSettings.text.isBold
        onClicked: textSettings.text.isBold = !textSettings.text.isBold
    }
}
