import QtQuick 2.12
import QtQuick.Controls 2.12

// A titled white panel of tag chips in the tag editor; it may take tags dropped on it.
// Items declared inside it follow the chips.
Rectangle {
    id: panel

    property string title
    property var tags: []
    property color chipTopColor
    property color chipBottomColor
    property bool chipsDraggable: false
    property bool acceptsTags: false
    property Item dragProxy
    // Prefix of the chips' objectNames ("<prefix>_<tag>").
    property string chipPrefix: objectName

    default property alias extraChips: chips.data

    signal trashClicked(string tag)
    signal tagDropped(string tag)

    color: Theme.colorTagPanel

    Rectangle {
        id: titleBar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: 20
        color: Theme.colorDialogBody

        Text {
            anchors.centerIn: parent
            text: panel.title
            color: Theme.colorText
        }
    }

    Flickable {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: titleBar.bottom
        anchors.bottom: parent.bottom
        anchors.margins: 5
        clip: true
        contentWidth: width
        contentHeight: chips.height
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Flow {
            id: chips
            width: parent.width
            spacing: 5

            Repeater {
                model: panel.tags

                TagChip {
                    objectName: panel.chipPrefix + "_" + modelData
                    tag: modelData
                    topColor: panel.chipTopColor
                    bottomColor: panel.chipBottomColor
                    draggable: panel.chipsDraggable
                    dragProxy: panel.dragProxy
                    onTrashClicked: panel.trashClicked(tag)
                }
            }
        }
    }

    DropArea {
        objectName: panel.objectName + "_dropArea"
        anchors.fill: parent
        enabled: panel.acceptsTags
        keys: ["addTag"]
        onDropped: {
            panel.tagDropped(drop.source.dragData.newTag)
            drop.accept()
        }
    }
}
