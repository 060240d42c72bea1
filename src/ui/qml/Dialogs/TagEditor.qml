import QtQuick 2.12
import QtQuick.Controls 2.12
import QtQuick.Layouts 1.3
import "qrc:/Components"
import "qrc:/logic/Tags.js" as Tags

// Edits the tags of one item or of the multi-selection. Every change is applied at once:
// a tag dropped on "Common Tags" or typed into a new chip is given to every item, the trash
// of a common chip takes it from every item, and the trash of an available or partial chip
// removes the tag from the whole library of its kind.
//
// Callers set isModel and isSlide, then model.
DialogWindow {
    id: tagEditor

    objectName: "tagEditor"

    // One item, or (isModel) a list of items.
    property var model: null
    property bool isModel: false
    // Slide tags rather than media tags.
    property bool isSlide: false

    readonly property var items: modelItems()
    // Read through the items' tags, so that the lists follow every change.
    readonly property var split: Tags.partition(items.filter(item => item && item.tags !== undefined)
                                                     .map(item => item.tags))
    readonly property var commonTags: split.common
    readonly property var partialTags: isModel ? split.partial : []
    readonly property var availableTags: model ? (isSlide ? appCore.tags.avaialableSlideTags : appCore.tags.avaialableMediaTags) : []
    // A reload of the slide library replaces its entries: the slides edited are found again
    // by their files.
    property var slidePaths: []

    title: "Vorelian - Tag Editor"
    width: 400
    height: 300
    color: Theme.colorDialogBody

    Item {
        id: body
        anchors.fill: parent

        RowLayout {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.bottom: buttons.top
            anchors.margins: 10
            spacing: 10

            TagPanel {
                objectName: "tagEditor_available"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredWidth: 1
                title: "Available Tags"
                tags: tagEditor.availableTags
                chipTopColor: Theme.colorTagAvailableTop
                chipBottomColor: Theme.colorTagAvailableBottom
                chipsDraggable: true
                dragProxy: chipDragProxy
                onTrashClicked: tagEditor.removeEverywhere(tag)
            }

            TagPanel {
                objectName: "tagEditor_partial"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredWidth: 1
                visible: tagEditor.isModel && tagEditor.partialTags.length > 0
                title: "Partial Tags"
                tags: tagEditor.partialTags
                chipTopColor: Theme.colorTagPartialTop
                chipBottomColor: Theme.colorTagPartialBottom
                chipsDraggable: true
                dragProxy: chipDragProxy
                onTrashClicked: tagEditor.removeEverywhere(tag)
            }

            TagPanel {
                objectName: "tagEditor_common"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredWidth: 1
                title: "Common Tags"
                tags: tagEditor.commonTags
                chipTopColor: Theme.colorTagCommonTop
                chipBottomColor: Theme.colorTagCommonBottom
                acceptsTags: true
                onTrashClicked: tagEditor.removeFromItems(tag)
                onTagDropped: tagEditor.addToItems(tag)

                Rectangle {
                    id: newTagChip
                    objectName: "tagEditor_newTag"
                    width: 120
                    height: 25
                    radius: 2
                    visible: false
                    gradient: Gradient {
                        GradientStop { position: 0.0; color: Theme.colorTagCommonTop }
                        GradientStop { position: 1.0; color: Theme.colorTagCommonBottom }
                    }

                    TextField {
                        id: newTagField
                        objectName: "tagEditor_newTagField"
                        anchors.fill: parent
                        placeholderText: "Insert Tag"
                        color: Theme.colorText
                        selectByMouse: true
                        background: null

                        onEditingFinished: tagEditor.finishNewTag()
                    }
                }
            }
        }

        Row {
            id: buttons
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 10
            spacing: 5

            CustomButton {
                objectName: "tagEditor_addNewTag"
                text: "Add New Tag"
                onClicked: tagEditor.startNewTag()
            }
            CustomButton {
                objectName: "tagEditor_Ok"
                text: "Ok"
                onClicked: tagEditor.close()
            }
        }

        DragProxy {
            id: chipDragProxy
            objectName: "tagEditor_dragProxy"
            host: body
        }
    }

    onModelChanged: {
        newTagChip.visible = false
        slidePaths = isSlide ? modelItems().map(item => item.sourcePath) : []
    }

    // There is no cancel: closing keeps every change, and the slide library reloads to show
    // the slides' new tags.
    onVisibleChanged: {
        if (!visible && isSlide)
            appCore.library.asyncLoadTemplateSlides()
    }

    Connections {
        target: appCore.library
        enabled: tagEditor.isSlide && tagEditor.slidePaths.length > 0

        function onTemplateSlidesChanged() {
            const found = Tags.itemsByPath(tagEditor.slidePaths, appCore.library.templateSlides())
            const paths = tagEditor.slidePaths
            tagEditor.model = tagEditor.isModel ? found : (found.length > 0 ? found[0] : null)
            // Entries hidden by a filter come back with the next reload.
            tagEditor.slidePaths = paths
        }
    }

    // The items edited, as a list: model itself or model alone.
    function modelItems() {
        if (!model)
            return []
        return isModel ? Array.from(model) : [model]
    }

    function addToItems(tag) {
        if (tag.length === 0)
            return
        for (const item of items)
            appCore.tags.editTags(item, tag)
    }

    function removeFromItems(tag) {
        for (const item of items)
            appCore.tags.editTags(item, tag, true)
    }

    function removeEverywhere(tag) {
        if (isSlide)
            appCore.tags.removeAllTagSlide(tag)
        else
            appCore.tags.removeAllTagMedia(tag)
    }

    function startNewTag() {
        newTagField.text = ""
        newTagChip.visible = true
        newTagField.forceActiveFocus()
    }

    function finishNewTag() {
        if (!newTagChip.visible)
            return
        const tag = newTagField.text
        newTagField.text = ""
        newTagChip.visible = false
        addToItems(tag)
    }
}
