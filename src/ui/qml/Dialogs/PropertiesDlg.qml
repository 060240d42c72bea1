import QtQuick 2.12
import QtQuick.Controls 2.12
import QtQuick.Dialogs 1.2
import QtQuick.Layouts 1.3
import "qrc:/Components"
import "qrc:/logic/Fields.js" as Fields
import "qrc:/logic/Preferences.js" as Preferences

// The preferences. Every control shows its setting when the dialog opens; what is changed
// stays here until OK stores it. Devices are added and removed at once.
DialogWindow {
    id: propertiesDlg

    objectName: "propertiesDlg"

    // Pending values of the settings that no text field or box holds.
    property int pendingWaitKey: 0
    property string pendingWindowBgColor
    property string pendingSlideBgColor
    property string pendingSlideColorFrom
    property string pendingSlideColorTo
    property string pendingBgImage
    // The device row chosen on the "User Input" page.
    property string currentDevice

    // The size fields count even while the second screen disables them, since what they hold
    // is stored all the same.
    readonly property string problem: Fields.rangeProblem([
        { label: "Default Dynamic Duration (msecs)", text: durationField.text, range: Preferences.durationRange },
        { label: "Editing window width", text: widthField.text, range: Preferences.editSizeRange },
        { label: "Editing window height", text: heightField.text, range: Preferences.editSizeRange },
        { label: "Dummy Scan Cycles", text: dummyScanField.text, range: Preferences.dummyScanRange }
    ])
    readonly property bool acceptable: problem.length === 0

    // The image chooser's browser asks to edit tags or to filter the archive.
    signal editTags(var media, bool isModel)
    signal filterArchive(bool filterSlides)

    title: "Properties"
    width: 450
    // As tall as the general page needs (the serial trigger's settings add rows), so that no
    // row runs under the buttons; never less than the other pages take.
    height: Math.max(500, tabs.implicitHeight + generalGrid.implicitHeight + 20
                          + dialogButtons.implicitHeight + 20)

    onVisibleChanged: {
        if (visible)
            load()
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        CustomTabBar {
            id: tabs
            objectName: "propertiesTabs"
            Layout.fillWidth: true

            Repeater {
                model: ["General", "Slides", "User Input"]
                CustomTabButton {
                    objectName: "propertiesTab" + modelData.replace(" ", "")
                    text: modelData
                }
            }
        }

        StackLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: tabs.currentIndex

            // General
            Item {
                GridLayout {
                    id: generalGrid
                    anchors.fill: parent
                    anchors.margins: 10
                    columns: 2
                    columnSpacing: 10
                    rowSpacing: 10

                    FormLabel { text: "Default Dynamic Duration (msecs)" }
                    CustomTextField {
                        id: durationField
                        objectName: "defaultDurationField"
                        Layout.fillWidth: true
                        validator: IntValidator {
                            bottom: Preferences.durationRange.bottom
                            top: Preferences.durationRange.top
                        }
                    }

                    GroupBox {
                        Layout.columnSpan: 2
                        Layout.fillWidth: true

                        label: CustomCheckBox {
                            id: expandBox
                            objectName: "expandSecondScreenBox"
                            x: 8
                            text: "Expand on second screen (if available)"
                        }

                        RowLayout {
                            anchors.left: parent.left
                            anchors.right: parent.right
                            enabled: !expandBox.checked
                            spacing: 6

                            FormLabel {
                                Layout.fillWidth: true
                                text: "Default Editing Window size"
                                opacity: parent.enabled ? 1.0 : 0.3
                                elide: Text.ElideRight
                            }
                            CustomTextField {
                                id: widthField
                                objectName: "editingWidthField"
                                Layout.preferredWidth: 100
                                validator: IntValidator {
                                    bottom: Preferences.editSizeRange.bottom
                                    top: Preferences.editSizeRange.top
                                }
                            }
                            FormLabel {
                                text: "X"
                                opacity: parent.enabled ? 1.0 : 0.3
                            }
                            CustomTextField {
                                id: heightField
                                objectName: "editingHeightField"
                                Layout.preferredWidth: 100
                                validator: IntValidator {
                                    bottom: Preferences.editSizeRange.bottom
                                    top: Preferences.editSizeRange.top
                                }
                            }
                        }
                    }

                    GroupBox {
                        Layout.columnSpan: 2
                        Layout.fillWidth: true
                        title: "Start Option"

                        GridLayout {
                            anchors.left: parent.left
                            anchors.right: parent.right
                            columns: 2
                            columnSpacing: 10
                            rowSpacing: 6

                            FormLabel { text: "Dummy Scan Cycles" }
                            CustomTextField {
                                id: dummyScanField
                                objectName: "dummyScanField"
                                Layout.fillWidth: true
                                validator: IntValidator {
                                    bottom: Preferences.dummyScanRange.bottom
                                    top: Preferences.dummyScanRange.top
                                }
                            }

                            FormLabel { text: "Start Key" }
                            // Records the next key pressed while it has the focus.
                            CustomTextField {
                                objectName: "startKeyField"
                                Layout.fillWidth: true
                                readOnly: true
                                text: propertiesDlg.pendingWaitKey > 0 ? appCore.run.getStringKey(propertiesDlg.pendingWaitKey) : ""

                                Keys.onPressed: {
                                    event.accepted = true
                                    if (event.key > 0 && event.key !== Qt.Key_unknown)
                                        propertiesDlg.pendingWaitKey = event.key
                                }
                            }

                            // The scanner's pulses as key presses, or as bytes on a serial port.
                            FormLabel { text: "Start With" }
                            CustomComboBox {
                                id: startOptionBox
                                objectName: "startOptionBox"
                                Layout.fillWidth: true
                                model: ["Start key", "Serial trigger"]
                            }
                            SerialPortFields {
                                id: triggerFields
                                namePrefix: "trigger"
                                Layout.columnSpan: 2
                                Layout.fillWidth: true
                                visible: startOptionBox.currentIndex === 1
                            }
                            FormLabel {
                                visible: startOptionBox.currentIndex === 1
                                text: "Pulse Character"
                            }
                            CustomTextField {
                                id: pulseField
                                objectName: "pulseCharacterField"
                                Layout.fillWidth: true
                                visible: startOptionBox.currentIndex === 1
                                placeholderText: "5, 53 or 0x35"
                            }
                            // A pilot run can send its emulated pulses out through a serial
                            // port looped back to the trigger's, to try the whole path.
                            FormLabel {
                                visible: startOptionBox.currentIndex === 1
                                text: "Emulator Port"
                            }
                            CustomTextField {
                                id: emulatorPortField
                                objectName: "emulatorPortField"
                                Layout.fillWidth: true
                                visible: startOptionBox.currentIndex === 1
                                placeholderText: "none"
                            }

                            // A pilot run without a scanner: the application gives the pulses.
                            CustomCheckBox {
                                id: emulatePulsesBox
                                objectName: "emulatePulsesBox"
                                Layout.columnSpan: 2
                                text: "Emulate scanner pulses"
                            }
                            CustomCheckBox {
                                id: keepInStepBox
                                objectName: "keepInStepBox"
                                Layout.columnSpan: 2
                                text: "Keep slides in step with the scanner"
                            }

                            // White on every slide onset, for a photodiode to check the onsets.
                            FormLabel { text: "Photodiode Square" }
                            CustomComboBox {
                                id: photodiodeBox
                                objectName: "photodiodeCornerBox"
                                Layout.fillWidth: true
                                model: Preferences.photodiodeCornerNames
                            }
                        }
                    }

                    FormLabel { text: "Window Background Color" }
                    ColorSwatch {
                        objectName: "windowBgColorSwatch"
                        color: propertiesDlg.pendingWindowBgColor
                        onClicked: colorPicker.pick("windowBgColor", color)
                    }

                    Item {
                        Layout.columnSpan: 2
                        Layout.fillHeight: true
                    }
                }
            }

            // Slides
            Item {
                GridLayout {
                    anchors.fill: parent
                    anchors.margins: 10
                    columns: 3
                    columnSpacing: 10
                    rowSpacing: 10

                    FormLabel { text: "Slide Background Color" }
                    ColorSwatch {
                        objectName: "slideBgColorSwatch"
                        color: propertiesDlg.pendingSlideBgColor
                        onClicked: colorPicker.pick("defaultSlideBgColor", color)
                    }
                    Item { Layout.fillWidth: true }

                    FormLabel { text: "Slide Gradient Color" }
                    Item {
                        implicitWidth: 60
                        implicitHeight: 60

                        ColorSwatch {
                            objectName: "slideColorFromSwatch"
                            width: 40
                            height: 40
                            color: propertiesDlg.pendingSlideColorFrom
                            onClicked: colorPicker.pick("defaultSlideColorFrom", color)
                        }
                        ColorSwatch {
                            objectName: "slideColorToSwatch"
                            x: 20
                            y: 20
                            width: 40
                            height: 40
                            color: propertiesDlg.pendingSlideColorTo
                            onClicked: colorPicker.pick("defaultSlideColorTo", color)
                        }
                    }
                    Item { Layout.fillWidth: true }

                    FormLabel { text: "Use Background Image" }
                    CustomCheckBox {
                        id: useBgImageBox
                        objectName: "useBgImageBox"
                    }
                    Item { Layout.fillWidth: true }

                    FormLabel { text: "Default Background Image" }
                    Rectangle {
                        objectName: "bgImageSwatch"
                        implicitWidth: 60
                        implicitHeight: 60
                        color: Theme.colorChooserBody
                        border.width: 1
                        border.color: Theme.colorIndicator

                        Image {
                            objectName: "bgImagePicture"
                            anchors.fill: parent
                            anchors.margins: 1
                            source: Preferences.imageSource(propertiesDlg.pendingBgImage,
                                                            appCore.preferences.imagesArchivePath)
                            sourceSize: Qt.size(120, 120)
                            fillMode: fillModeBox.currentIndex
                            asynchronous: true
                            clip: true
                        }
                        MouseArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: imageChooser.present()
                        }
                    }
                    Item { Layout.fillWidth: true }

                    FormLabel { text: "Default Background Fill Mode" }
                    CustomComboBox {
                        id: fillModeBox
                        objectName: "bgFillModeBox"
                        Layout.preferredWidth: 150
                        model: Preferences.fillModeNames
                    }
                    Item { Layout.fillWidth: true }

                    Item {
                        Layout.columnSpan: 3
                        Layout.fillHeight: true
                    }
                }
            }

            // User Input
            Item {
                GroupBox {
                    anchors.fill: parent
                    anchors.margins: 20
                    title: "Devices"

                    ColumnLayout {
                        anchors.fill: parent
                        spacing: 6

                        ListView {
                            id: deviceList
                            objectName: "propertiesDeviceList"
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            clip: true
                            spacing: 1
                            model: deviceNames.names

                            delegate: Rectangle {
                                objectName: "propertiesDevice_" + modelData
                                width: deviceList.width
                                height: 30
                                color: modelData === propertiesDlg.currentDevice ? Theme.colorCurrentRow : Theme.colorOtherRow

                                Text {
                                    anchors.fill: parent
                                    anchors.leftMargin: 8
                                    verticalAlignment: Text.AlignVCenter
                                    text: modelData
                                    font.pixelSize: 15
                                    color: Theme.colorFieldText
                                    elide: Text.ElideRight
                                }
                                MouseArea {
                                    anchors.fill: parent
                                    onClicked: {
                                        if (modelData !== Preferences.noDevice)
                                            propertiesDlg.currentDevice = modelData
                                    }
                                    onDoubleClicked: {
                                        if (modelData !== Preferences.noDevice)
                                            deviceDlg.edit(modelData)
                                    }
                                }
                            }
                        }

                        Row {
                            Layout.alignment: Qt.AlignRight
                            spacing: 4

                            CustomButton {
                                objectName: "addDeviceButton"
                                width: 30
                                height: 30
                                text: "+"
                                hoverEnabled: true
                                ToolTip.visible: hovered
                                ToolTip.delay: 300
                                ToolTip.text: "Add Device"
                                onClicked: deviceDlg.edit("")
                            }
                            CustomButton {
                                objectName: "removeDeviceButton"
                                width: 30
                                height: 30
                                text: "-"
                                hoverEnabled: true
                                enabled: deviceNames.names.indexOf(propertiesDlg.currentDevice) >= 0
                                         && propertiesDlg.currentDevice !== Preferences.noDevice
                                ToolTip.visible: hovered
                                ToolTip.delay: 300
                                ToolTip.text: "Remove Device"
                                onClicked: appCore.run.removeUserInputDevice(propertiesDlg.currentDevice)
                            }
                        }
                    }
                }
            }
        }

        DialogButtons {
            id: dialogButtons
            Layout.alignment: Qt.AlignRight
            Layout.margins: 10
            namePrefix: propertiesDlg.objectName
            acceptEnabled: propertiesDlg.acceptable
            problem: propertiesDlg.problem
            onAccepted: propertiesDlg.accept()
            onRejected: propertiesDlg.close()
        }
    }

    DeviceNames {
        id: deviceNames
    }

    ColorDialog {
        id: colorPicker

        // The setting the chosen colour is for.
        property string target

        modality: Qt.WindowModal
        onAccepted: propertiesDlg.setPendingColor(target, color.toString())

        function pick(forSetting, current) {
            target = forSetting
            color = current
            open()
        }
    }

    ImageChooserDlg {
        id: imageChooser
        onImageChosen: propertiesDlg.pendingBgImage = image
        onEditTags: propertiesDlg.editTags(media, isModel)
        onFilterArchive: propertiesDlg.filterArchive(filterSlides)
    }

    AddUserInputDeviceDlg {
        id: deviceDlg
    }

    // What the settings hold now, into the controls.
    function load() {
        const prefs = appCore.preferences
        durationField.text = prefs.defaultDuration
        expandBox.checked = prefs.expandSecondScreen
        widthField.text = prefs.editingDefaultSize.width
        heightField.text = prefs.editingDefaultSize.height
        dummyScanField.text = prefs.dummyScanCount
        pendingWaitKey = prefs.waitKey
        emulatePulsesBox.checked = prefs.emulateScannerPulses
        const trigger = prefs.serialTrigger
        startOptionBox.currentIndex = trigger.enabled ? 1 : 0
        triggerFields.load(trigger)
        pulseField.text = trigger.pulse !== undefined ? trigger.pulse : ""
        emulatorPortField.text = trigger.emulatorPort !== undefined ? trigger.emulatorPort : ""
        keepInStepBox.checked = prefs.keepSlidesInStep
        photodiodeBox.currentIndex = prefs.photodiodeCorner
        pendingWindowBgColor = prefs.windowBgColor
        pendingSlideBgColor = prefs.defaultSlideBgColor
        pendingSlideColorFrom = prefs.defaultSlideColorFrom
        pendingSlideColorTo = prefs.defaultSlideColorTo
        useBgImageBox.checked = prefs.defaultBgType
        pendingBgImage = prefs.defaultBgImage
        fillModeBox.currentIndex = prefs.defaultBgFillMode
        currentDevice = ""
    }

    function setPendingColor(setting, value) {
        if (setting === "windowBgColor")
            pendingWindowBgColor = value
        else if (setting === "defaultSlideBgColor")
            pendingSlideBgColor = value
        else if (setting === "defaultSlideColorFrom")
            pendingSlideColorFrom = value
        else if (setting === "defaultSlideColorTo")
            pendingSlideColorTo = value
    }

    // Stores every pending value, in the order the settings expect.
    function accept() {
        if (!acceptable)
            return
        close()
        const prefs = appCore.preferences
        prefs.windowBgColor = pendingWindowBgColor
        prefs.dummyScanCount = Preferences.numberInRange(dummyScanField.text, Preferences.dummyScanRange)
        prefs.waitKey = pendingWaitKey
        prefs.defaultDuration = Preferences.numberInRange(durationField.text, Preferences.durationRange)
        prefs.defaultSlideBgColor = pendingSlideBgColor
        prefs.defaultSlideColorFrom = pendingSlideColorFrom
        prefs.defaultSlideColorTo = pendingSlideColorTo
        prefs.expandSecondScreen = expandBox.checked
        prefs.editingDefaultSize = Qt.rect(0, 0,
                                           Preferences.numberInRange(widthField.text, Preferences.editSizeRange),
                                           Preferences.numberInRange(heightField.text, Preferences.editSizeRange))
        prefs.defaultBgType = useBgImageBox.checked
        prefs.defaultBgImage = pendingBgImage
        prefs.defaultBgFillMode = fillModeBox.currentIndex
        prefs.emulateScannerPulses = emulatePulsesBox.checked
        prefs.serialTrigger = Object.assign(triggerFields.value(), {
            enabled: startOptionBox.currentIndex === 1,
            pulse: pulseField.text.trim(),
            emulatorPort: emulatorPortField.text.trim()
        })
        prefs.keepSlidesInStep = keepInStepBox.checked
        prefs.photodiodeCorner = photodiodeBox.currentIndex
    }
}
