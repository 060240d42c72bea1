import QtQuick 2.12
import VorelianCore 1.0
import QtQuick.Controls 2.12
import QtQuick.Layouts 1.3
import "qrc:/logic/Preferences.js" as Preferences
import "qrc:/logic/SlidePanels.js" as SlidePanels

// The panel of a selected container of images, sounds or texts: the page strip, the
// container's page (its times, level, alignment and removal) and the page of the selected
// element (its duration, look and removal). The rows shown depend on the container's kind.
ColumnLayout {
    id: containerPanel

    objectName: "containerPanel"

    property QtObject container
    property QtObject slide
    readonly property string kind: container ? SlidePanels.panelFor(container) : ""
    readonly property bool images: kind === "images"
    readonly property bool audio: kind === "audio"
    readonly property bool texts: kind === "text"
    readonly property int elementCount: container ? container.elements.length : 0
    readonly property QtObject onlyElement: elementCount === 1 ? container.elements[0] : null
    readonly property QtObject selectedElement: container ? container.selectedElement : null
    readonly property int currentPage: SlidePanels.currentPage(elementCount, selectedElement ? selectedElement.index : -1)
    readonly property QtObject pageElement: currentPage > 0 ? selectedElement : null
    // The page's element as a picture, else null. The container and its selected element
    // change one after the other, so the kind is asked of the element itself.
    readonly property QtObject pageImage: pageElement && pageElement.type === ObjectType.Image ? pageElement : null
    readonly property int slideDuration: slide ? slide.duration : 0
    readonly property var timeRange: SlidePanels.timeRange(slideDuration)
    readonly property var stopRange: SlidePanels.stopRange(container ? container.startPresentationTime : 0, slideDuration)
    // The fields whose numbers decide whether the editor may accept.
    readonly property var numberFields: [startField, stopField, elementDurationField]

    signal align(int position)
    signal bringTo(int position)
    signal colorRequested(string title, string current, var apply)

    spacing: 0

    PageStrip {
        Layout.fillWidth: true
        container: containerPanel.container
        currentPage: containerPanel.currentPage
    }

    // The container's page.
    GridLayout {
        objectName: "containerPage"
        Layout.fillWidth: true
        Layout.margins: 10
        visible: containerPanel.currentPage === 0
        columns: 2
        columnSpacing: 6
        rowSpacing: 6

        FormLabel { text: startField.label }
        NumberField {
            id: startField
            objectName: "startTimeField"
            label: "Start Time (msecs)"
            Layout.fillWidth: true
            minimum: containerPanel.timeRange.bottom
            maximum: containerPanel.timeRange.top
            subject: containerPanel.container
            value: containerPanel.container ? containerPanel.container.startPresentationTime : undefined
            // A picture container left empty starts with the slide.
            emptyValue: containerPanel.images ? 0 : undefined
            onValueEntered: containerPanel.container.startPresentationTime = value
        }

        FormLabel { text: stopField.label }
        NumberField {
            id: stopField
            objectName: "stopTimeField"
            label: "Stop Time (msecs)"
            Layout.fillWidth: true
            minimum: containerPanel.stopRange.bottom
            maximum: containerPanel.stopRange.top
            subject: containerPanel.container
            value: containerPanel.container ? containerPanel.container.duration : undefined
            onValueEntered: containerPanel.container.duration = value
        }

        FormLabel {
            text: "Fixed Image Times"
            visible: containerPanel.images
        }
        CustomCheckBox {
            objectName: "fixedTimesBox"
            visible: containerPanel.images
            enabled: containerPanel.elementCount > 1
            checked: !!containerPanel.container && containerPanel.container.fixedTimes
            onToggled: containerPanel.container.fixedTimes = checked
        }

        FormLabel {
            text: "Random Images"
            visible: containerPanel.images
        }
        CustomCheckBox {
            objectName: "randomImagesBox"
            visible: containerPanel.images
            enabled: containerPanel.elementCount > 1
            checked: !!containerPanel.container && containerPanel.container.randomImages
            onToggled: containerPanel.container.randomImages = checked
        }

        FormLabel {
            text: "Apply Aspect"
            visible: containerPanel.images
        }
        RowLayout {
            Layout.fillWidth: true
            visible: containerPanel.images
            spacing: 6

            CustomComboBox {
                id: applyAspectBox
                objectName: "applyAspectBox"
                Layout.fillWidth: true
                model: Preferences.fillModeNames
                currentIndex: 0
            }
            PanelButton {
                objectName: "applyAspectButton"
                implicitWidth: 40
                text: "Ok"
                tooltipText: "Apply to all"
                onClicked: containerPanel.applyFillMode(applyAspectBox.currentIndex)
            }
        }

        FormLabel {
            text: "File Name"
            visible: containerPanel.audio && !!containerPanel.onlyElement
        }
        CustomTextField {
            objectName: "containerFileNameField"
            Layout.fillWidth: true
            visible: containerPanel.audio && !!containerPanel.onlyElement
            enabled: false
            readOnly: true
            text: containerPanel.onlyElement ? containerPanel.onlyElement.originalFileName : ""
        }

        FormLabel {
            objectName: "levelLabel"
            text: "Level (current: " + (containerPanel.container ? containerPanel.container.z : "") + ")"
        }
        Row {
            spacing: 6

            PanelButton {
                objectName: "bringToBackButton"
                iconSource: "qrc:/images/back.png"
                tooltipText: "Bring to Back"
                onClicked: containerPanel.bringTo(-1)
            }
            PanelButton {
                objectName: "bringToFrontButton"
                iconSource: "qrc:/images/front.png"
                tooltipText: "Bring to Front"
                onClicked: containerPanel.bringTo(1)
            }
        }

        FormLabel {
            text: "Alignment"
            visible: containerPanel.images
        }
        Row {
            visible: containerPanel.images
            spacing: 6

            PanelButton {
                objectName: "alignVerticalButton"
                iconSource: "qrc:/images/alignVertical.png"
                tooltipText: "Align Vertical Center"
                onClicked: containerPanel.align(0)
            }
            PanelButton {
                objectName: "alignHorizontalButton"
                iconSource: "qrc:/images/alignHorizontal.png"
                tooltipText: "Align Horizontal Center"
                onClicked: containerPanel.align(1)
            }
            PanelButton {
                objectName: "alignCenterButton"
                iconSource: "qrc:/images/alignCenter.png"
                tooltipText: "Align Center"
                onClicked: containerPanel.align(2)
            }
        }

        TextSettings {
            objectName: "containerTextSettings"
            Layout.columnSpan: 2
            Layout.fillWidth: true
            visible: containerPanel.texts && !!containerPanel.onlyElement
            element: containerPanel.texts ? containerPanel.onlyElement : null
            forText: containerPanel.texts
            onColorRequested: containerPanel.colorRequested(title, current, apply)
        }

        PanelButton {
            objectName: "removeContainerButton"
            Layout.columnSpan: 2
            Layout.fillWidth: true
            buttonColor: Theme.colorRemoveButton
            iconSource: "qrc:/images/trash.png"
            tooltipText: containerPanel.images ? "Remove Current Images Container"
                       : containerPanel.audio ? "Remove Current Audio Container" : "Remove Current Text Container"
            onClicked: appCore.library.tempSlide.removeElement(containerPanel.container.index)
        }
    }

    // The selected element's page.
    GridLayout {
        objectName: "elementPage"
        Layout.fillWidth: true
        Layout.margins: 10
        visible: !!containerPanel.pageElement
        columns: 2
        columnSpacing: 6
        rowSpacing: 6

        FormLabel {
            text: elementDurationField.label
            visible: !containerPanel.audio
        }
        NumberField {
            id: elementDurationField
            objectName: "elementDurationField"
            label: "Duration (msecs)"
            Layout.fillWidth: true
            visible: !containerPanel.audio
            // Fixed times share the container's window out among its pictures.
            enabled: !(containerPanel.images && containerPanel.container && containerPanel.container.fixedTimes)
            minimum: containerPanel.timeRange.bottom
            maximum: containerPanel.timeRange.top
            subject: containerPanel.pageElement
            value: containerPanel.pageElement ? containerPanel.pageElement.duration : undefined
            onValueEntered: containerPanel.pageElement.duration = value
        }

        FormLabel {
            text: "Aspect"
            visible: containerPanel.images
        }
        CustomComboBox {
            objectName: "elementAspectBox"
            Layout.fillWidth: true
            visible: containerPanel.images
            model: Preferences.fillModeNames
            currentIndex: containerPanel.pageImage ? containerPanel.pageImage.fillMode : 0
            onActivated: containerPanel.pageImage.fillMode = index
        }

        Image {
            objectName: "elementPreview"
            Layout.columnSpan: 2
            Layout.fillWidth: true
            Layout.preferredHeight: 100
            visible: containerPanel.images
            source: containerPanel.pageImage ? Preferences.pictureUrl(containerPanel.pageImage.image) : ""
            sourceSize.height: 200
            fillMode: containerPanel.pageImage ? containerPanel.pageImage.fillMode : Image.PreserveAspectFit
            mipmap: true
            clip: true
            asynchronous: true
        }

        FormLabel {
            text: "File Name"
            visible: !containerPanel.images
        }
        CustomTextField {
            objectName: "elementFileNameField"
            Layout.fillWidth: true
            visible: !containerPanel.images
            enabled: false
            readOnly: true
            text: containerPanel.pageElement ? containerPanel.pageElement.originalFileName : ""
        }

        TextSettings {
            objectName: "elementTextSettings"
            Layout.columnSpan: 2
            Layout.fillWidth: true
            visible: containerPanel.texts
            element: containerPanel.texts ? containerPanel.pageElement : null
            forText: containerPanel.texts
            onColorRequested: containerPanel.colorRequested(title, current, apply)
        }

        PanelButton {
            objectName: "removeElementButton"
            Layout.columnSpan: 2
            Layout.fillWidth: true
            buttonColor: Theme.colorRemoveButton
            iconSource: "qrc:/images/trash.png"
            tooltipText: containerPanel.images ? "Remove Image from Container"
                       : containerPanel.audio ? "Remove Audio from Container" : "Remove Text from Container"
            onClicked: appCore.library.tempSlide.removeElemSlideEditor(containerPanel.container.index,
                                                               containerPanel.pageElement.index)
        }
    }

    // "Apply to all": every picture of the container takes the fill mode.
    function applyFillMode(fillMode) {
        const elements = container ? container.elements : []
        for (let i = 0; i < elements.length; ++i)
            elements[i].fillMode = fillMode
    }
}
