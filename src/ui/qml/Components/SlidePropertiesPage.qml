import QtQuick 2.12
import QtQuick.Controls 2.12
import QtQuick.Layouts 1.3
import "qrc:/logic/Preferences.js" as Preferences
import "qrc:/logic/SlidePanels.js" as SlidePanels

// The working slide's own properties: its length in TRs, stimulus or rest, and its
// background. Shown while no container is selected.
GridLayout {
    id: slidePage

    objectName: "slidePage"

    property QtObject slide
    // Width over height of the canvas, for the background preview.
    property real aspectRatio: 1
    // The width the page is given. The labels' column leaves the controls room in a narrow
    // pane (longer labels wrap); it is taken from the pane, not from the page's own width,
    // which the labels would change.
    property real availableWidth: 300
    readonly property real labelWidth: Math.max(0, (availableWidth - columnSpacing) * 0.5)
    // The fields whose numbers decide whether the editor may accept.
    readonly property var numberFields: [trCountField]

    // A colour is to be chosen for title, starting at current; apply(colour) stores it.
    signal colorRequested(string title, string current, var apply)
    signal imageRequested()

    columns: 2
    columnSpacing: 6
    rowSpacing: 6

    ButtonGroup {
        id: kindGroup
    }
    ButtonGroup {
        id: backgroundGroup
    }

    FormLabel {
        Layout.maximumWidth: slidePage.labelWidth
        text: trCountField.label
    }
    NumberField {
        id: trCountField
        objectName: "trCountField"
        label: "Dynamics Count (TR)"
        Layout.fillWidth: true
        minimum: SlidePanels.trCountRange.bottom
        maximum: SlidePanels.trCountRange.top
        value: slidePage.slide ? slidePage.slide.trCount : undefined
        onValueEntered: slidePage.slide.changeTrCount(value)
    }

    FormLabel {
        Layout.maximumWidth: slidePage.labelWidth
        text: "Duration (msecs)"
    }
    CustomTextField {
        objectName: "slideDurationField"
        Layout.fillWidth: true
        readOnly: true
        text: slidePage.slide ? slidePage.slide.trCount * appCore.timeline.currentProjectTRDuration : ""
    }

    CustomRadioButton {
        objectName: "stimulusRadio"
        Layout.maximumWidth: slidePage.labelWidth
        text: "Stimulus"
        ButtonGroup.group: kindGroup
        checked: !!slidePage.slide && slidePage.slide.stimulus
        onClicked: slidePage.slide.stimulus = true
    }
    CustomRadioButton {
        objectName: "restRadio"
        text: "Rest"
        ButtonGroup.group: kindGroup
        checked: !!slidePage.slide && !slidePage.slide.stimulus
        onClicked: slidePage.slide.stimulus = false
    }

    CustomRadioButton {
        objectName: "backgroundColorRadio"
        Layout.maximumWidth: slidePage.labelWidth
        text: "Background color"
        ButtonGroup.group: backgroundGroup
        checked: !!slidePage.slide && slidePage.slide.backgroundType === 0
        onClicked: slidePage.slide.backgroundType = 0
    }
    ColorSwatch {
        objectName: "backgroundColorSwatch"
        color: slidePage.slide ? slidePage.slide.backGroundColor : "transparent"
        onClicked: slidePage.colorRequested("", slidePage.slide.backGroundColor,
                                            chosen => slidePage.slide.backGroundColor = chosen)
    }

    CustomRadioButton {
        objectName: "backgroundGradientRadio"
        Layout.maximumWidth: slidePage.labelWidth
        text: "Background gradient"
        ButtonGroup.group: backgroundGroup
        checked: !!slidePage.slide && slidePage.slide.backgroundType === 1
        onClicked: slidePage.slide.backgroundType = 1
    }
    Item {
        implicitWidth: 60
        implicitHeight: 60

        ColorSwatch {
            objectName: "gradientFromSwatch"
            width: 40
            height: 40
            color: slidePage.slide ? slidePage.slide.gradientColorFrom : "transparent"
            onClicked: slidePage.colorRequested("Color Start", slidePage.slide.gradientColorFrom,
                                                chosen => slidePage.slide.gradientColorFrom = chosen)
        }
        ColorSwatch {
            objectName: "gradientToSwatch"
            x: 20
            y: 20
            width: 40
            height: 40
            color: slidePage.slide ? slidePage.slide.gradientColorTo : "transparent"
            onClicked: slidePage.colorRequested("Color End", slidePage.slide.gradientColorTo,
                                                chosen => slidePage.slide.gradientColorTo = chosen)
        }
    }

    CustomCheckBox {
        id: backgroundImageBox
        objectName: "backgroundImageBox"
        Layout.maximumWidth: slidePage.labelWidth
        text: "Background image"
        checked: !!slidePage.slide && slidePage.slide.useBackgoundImage
        onToggled: slidePage.slide.useBackgoundImage = checked
    }
    // The slide's background as the canvas shows it; a click chooses the picture.
    Rectangle {
        objectName: "backgroundPreview"
        implicitWidth: 60
        implicitHeight: 60 / Math.max(0.01, slidePage.aspectRatio)
        enabled: backgroundImageBox.checked
        opacity: enabled ? 1.0 : 0.3
        color: "transparent"
        border.width: 2
        border.color: Theme.colorIndicator

        SlideBackground {
            anchors.fill: parent
            anchors.margins: 2
            slide: slidePage.slide
            clip: true
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: slidePage.imageRequested()
        }
    }

    FormLabel {
        Layout.maximumWidth: slidePage.labelWidth
        text: "Background Aspect"
    }
    CustomComboBox {
        objectName: "backgroundAspectBox"
        Layout.fillWidth: true
        model: Preferences.fillModeNames
        enabled: backgroundImageBox.checked
        currentIndex: slidePage.slide ? slidePage.slide.backgroundImageFillMode : 0
        onActivated: slidePage.slide.backgroundImageFillMode = index
    }
}
