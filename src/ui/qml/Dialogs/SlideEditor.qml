import QtQuick 2.12
import QtQuick.Controls 2.12
import QtQuick.Controls 1.4 as Controls1
import QtQuick.Layouts 1.3
import "qrc:/Components"

// The slide editor: the media archives to drag from, the canvas of the working slide and its
// property pane. It always edits appCore.library.tempSlide, prepared by the caller; OK grabs the
// canvas as the thumbnail and hands the slide back to the controller, under a name asked for
// when it is a library slide.
DialogWindow {
    id: slideEditor

    objectName: "slideEditor"

    // The name proposed when a library slide is accepted.
    property string slideName

    // A media browser (or the image chooser's) asks to edit the tags of one item or (isModel) of the multi-selection.
    signal editTags(var media, bool isModel)
    // A media browser asks for its filter dialog.
    signal filterArchive(bool filterSlides)

    title: "Vorelian - Slide Editor"
    width: 1200
    height: 600
    color: Theme.colorDialogBody

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Controls1.SplitView {
            id: panes
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.leftMargin: 10
            Layout.rightMargin: 10
            Layout.topMargin: 10
            orientation: Qt.Horizontal

            Rectangle {
                id: mediaPane
                objectName: "editorMediaPane"
                width: Math.max(0, slideEditor.width / 4)
                color: Theme.colorEditorPane
                clip: true

                // Laid along the left edge, its tabs reading from bottom to top.
                CustomTabBar {
                    id: mediaTabs
                    objectName: "editorMediaTabs"
                    width: mediaPane.height
                    height: 30
                    x: (height - width) / 2
                    y: (width - height) / 2
                    rotation: -90
                    currentIndex: 4

                    Repeater {
                        model: ["User Input", "Text", "Video", "Audio", "Images"]
                        CustomTabButton {
                            objectName: "editorTab" + modelData.replace(" ", "")
                            text: modelData
                        }
                    }
                }

                Item {
                    id: browsers
                    anchors.fill: parent
                    anchors.leftMargin: mediaTabs.height

                    TextArchive {
                        objectName: "editorTextArchive"
                        anchors.fill: parent
                        visible: mediaTabs.currentIndex === 1
                        onEditTags: slideEditor.editTags(media, isModel)
                        onFilterArchive: slideEditor.filterArchive(filterSlides)
                    }
                    AudioArchive {
                        objectName: "editorAudioArchive"
                        anchors.fill: parent
                        visible: mediaTabs.currentIndex === 3
                        onEditTags: slideEditor.editTags(media, isModel)
                        onFilterArchive: slideEditor.filterArchive(filterSlides)
                    }
                    ImageArchive {
                        objectName: "editorImageArchive"
                        anchors.fill: parent
                        visible: mediaTabs.currentIndex === 4
                        onEditTags: slideEditor.editTags(media, isModel)
                        onFilterArchive: slideEditor.filterArchive(filterSlides)
                    }
                }
            }

            Rectangle {
                id: canvasPane
                objectName: "editorCanvasPane"
                width: Math.max(0, slideEditor.width / 2)
                color: Theme.colorEditorPane

                SlideArea {
                    id: slideArea
                    anchors.fill: parent
                    anchors.margins: 10

                    onThumbnailSaved: slideEditor.finishAccept(name)
                }
            }

            PropertiesEditor {
                id: propertiesEditor
                Layout.fillWidth: true
                aspectRatio: slideArea.aspectRatio

                onAlign: slideArea.align(position)
                onBringTo: slideArea.bringTo(position)
                onEditTags: slideEditor.editTags(media, isModel)
                onFilterArchive: slideEditor.filterArchive(filterSlides)
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 50
            color: Theme.colorDialogBody

            DialogButtons {
                anchors.right: parent.right
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                namePrefix: slideEditor.objectName
                acceptEnabled: propertiesEditor.acceptable
                problem: propertiesEditor.problem
                problemWidth: 400
                onAccepted: slideEditor.accept()
                onRejected: slideEditor.close()
            }
        }
    }

    // Asks the name of a library slide.
    DialogWindow {
        id: nameDialog
        objectName: "slideNameDialog"

        title: "Slide Name"
        width: 320
        height: 240
        color: Theme.colorDialogBody

        onVisibleChanged: {
            if (visible) {
                nameField.text = slideEditor.slideName
                nameField.forceActiveFocus()
            }
        }

        CustomTextField {
            id: nameField
            objectName: "slideNameField"
            anchors.centerIn: parent
            width: nameDialog.width - 20
            placeholderText: "Choose a name for the currentSlide"
            onAccepted: slideEditor.chooseName(text)
        }

        DialogButtons {
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 10
            namePrefix: nameDialog.objectName
            onAccepted: slideEditor.chooseName(nameField.text)
            onRejected: nameDialog.close()
        }

        // Cancel leaves the name dialog open for another name.
        SlideEditorFileExistDiag {
            id: fileExistDiag
            objectName: "slideEditorFileExistDiag"
            onAccepted: slideArea.saveThumbnail(sourceName)
        }
    }

    function clear() {
        slideName = ""
        slideArea.clear()
    }

    function initFromModel() {
        slideArea.initFromModel()
    }

    // OK: a library slide asks its name first; a timeline slide goes back to its place.
    function accept() {
        // A number still being typed is written first: its field finishes editing.
        contentItem.forceActiveFocus()
        if (!propertiesEditor.acceptable)
            return
        if (appCore.library.tempSlide.templateSlide)
            nameDialog.present()
        else
            slideArea.saveThumbnail("")
    }

    // An empty name keeps the dialog open; a name in use asks before it is replaced.
    function chooseName(name) {
        if (name.length === 0)
            return
        if (appCore.library.fileNameExist(name)) {
            fileExistDiag.sourceName = name
            fileExistDiag.open()
            return
        }
        slideArea.saveThumbnail(name)
    }

    // The thumbnail is grabbed (written or not): the slide is stored.
    function finishAccept(name) {
        nameDialog.close()
        close()
        appCore.library.acceptTempSlide(name)
    }
}
