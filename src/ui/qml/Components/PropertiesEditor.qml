import QtQuick 2.12
import QtQuick.Controls 2.12
import QtQuick.Dialogs 1.2
import QtQuick.Layouts 1.3
import "qrc:/Dialogs"
import "qrc:/logic/Fields.js" as Fields
import "qrc:/logic/SlidePanels.js" as SlidePanels

// The slide editor's property pane: the slide's page while no container is selected, else
// the panel of the selected container's kind. Every control writes straight into the working
// slide; alignment and stacking go to the canvas; `acceptable` (reported by inputOk) tells
// whether every number shown may be taken, and `problem` why not.
Rectangle {
    id: propertiesEditor

    objectName: "propertiesEditor"

    // Width over height of the canvas, for the background preview.
    property real aspectRatio: 1
    readonly property QtObject slide: appCore.library.tempSlide
    readonly property QtObject currentElement: slide ? slide.selectedElement : null
    readonly property int curObjType: currentElement ? currentElement.subType : -1
    readonly property int currentElementIndex: currentElement ? currentElement.index : -1
    readonly property string panel: SlidePanels.panelFor(currentElement)
    // Why the editor refuses OK: the first number shown that lies outside its range.
    readonly property string problem: Fields.rangeProblem(slidePage.numberFields.concat(containerPanel.numberFields)
        .map(field => ({ label: field.label, text: field.text, range: { bottom: field.minimum, top: field.maximum },
                         shown: field.visible && field.enabled })))
    readonly property bool acceptable: problem.length === 0

    // 0 vertical centre, 1 horizontal centre, 2 both.
    signal align(int position)
    // -1 one level down, 1 one level up.
    signal bringTo(int position)
    signal inputOk(bool acceptableInput)
    // The image chooser's browser asks to edit tags or to filter the archive.
    signal editTags(var media, bool isModel)
    signal filterArchive(bool filterSlides)

    color: Theme.colorEditorPane
    clip: true

    onAcceptableChanged: inputOk(acceptable)

    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: width
        contentHeight: pages.height
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: pages
            width: flick.width
            spacing: 0

            SlidePropertiesPage {
                id: slidePage
                Layout.fillWidth: true
                Layout.margins: 10
                visible: propertiesEditor.panel === "slide"
                slide: propertiesEditor.slide
                availableWidth: flick.width - Layout.leftMargin - Layout.rightMargin
                aspectRatio: propertiesEditor.aspectRatio
                onColorRequested: colorPicker.pick(title, current, apply)
                onImageRequested: imageChooser.present()
            }

            ContainerPanel {
                id: containerPanel
                Layout.fillWidth: true
                visible: kind.length > 0 && propertiesEditor.panel === kind
                container: propertiesEditor.currentElement
                slide: propertiesEditor.slide
                onAlign: propertiesEditor.align(position)
                onBringTo: propertiesEditor.bringTo(position)
                onColorRequested: colorPicker.pick(title, current, apply)
            }
        }
    }

    ColorDialog {
        id: colorPicker
        objectName: "slideColorDialog"

        // Stores the chosen colour.
        property var apply: null

        modality: Qt.WindowModal
        onAccepted: {
            if (apply)
                apply(color.toString())
        }

        function pick(forTitle, current, store) {
            title = forTitle.length > 0 ? forTitle : "Please choose a color"
            color = current
            apply = store
            open()
        }
    }

    ImageChooserDlg {
        id: imageChooser
        objectName: "slideImageChooser"
        title: "Background Image"
        onEditTags: propertiesEditor.editTags(media, isModel)
        onFilterArchive: propertiesEditor.filterArchive(filterSlides)
        onItemChosen: {
            propertiesEditor.slide.backgroundImage = item.name
            propertiesEditor.slide.backgroundImageMd5 = item.md5
            propertiesEditor.slide.backgroundImageOriginalFileName = item.originalFileName
        }
    }
}
