import QtQuick 2.12
import QtQuick.Controls 2.12
import "qrc:/Components"
import "qrc:/logic/Tags.js" as Tags

// Narrows the slide library (filterSlides) or the media archives to the items carrying at
// least one checked tag. Each box applies at once and shows the filter in force.
DialogWindow {
    id: filterDialog

    objectName: "filterDialog"

    property bool filterSlides: false

    readonly property var tags: filterSlides ? appCore.tags.avaialableSlideTags : appCore.tags.avaialableMediaTags
    readonly property var filter: filterSlides ? appCore.tags.currentSlideFilter : appCore.tags.currentMediaFilter

    title: filterSlides ? "Filter Slide Archive" : "Filter Media Archive"
    width: 300
    height: 300
    color: Theme.colorBackground

    Flickable {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: okButton.top
        anchors.margins: 10
        clip: true
        contentWidth: width
        contentHeight: boxes.height
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Grid {
            id: boxes
            width: parent.width
            columns: 2
            columnSpacing: 10

            Repeater {
                model: filterDialog.tags

                CustomCheckBox {
                    objectName: "filterDialog_" + modelData
                    width: boxes.width / 2 - 5
                    text: modelData
                    checked: filterDialog.filter.indexOf(modelData) >= 0
                    onClicked: filterDialog.setTag(modelData, checked)
                }
            }
        }
    }

    CustomButton {
        id: okButton
        objectName: "filterDialog_Ok"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 10
        text: "OK"
        onClicked: filterDialog.close()
    }

    function setTag(tag, checked) {
        const next = Tags.toggledFilter(filter, tag, checked)
        if (filterSlides)
            appCore.tags.currentSlideFilter = next
        else
            appCore.tags.currentMediaFilter = next
    }
}
