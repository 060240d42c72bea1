import QtQuick 2.12
import "qrc:/logic/Tags.js" as Tags

// One tag in the tag editor: a coloured label with a trash icon (none for "All"); a
// draggable chip is carried with the drag key "addTag" and data {type: "tag", newTag}.
Rectangle {
    id: chip

    property string tag
    property color topColor
    property color bottomColor
    property bool draggable: false
    property Item dragProxy

    signal trashClicked(string tag)

    width: label.implicitWidth + 10 + (trash.visible ? trash.width + 3 : 0)
    height: 20
    radius: 2
    gradient: Gradient {
        GradientStop { position: 0.0; color: chip.topColor }
        GradientStop { position: 1.0; color: chip.bottomColor }
    }

    Text {
        id: label
        x: 5
        anchors.verticalCenter: parent.verticalCenter
        text: chip.tag
        color: Theme.colorText
    }

    MouseArea {
        id: dragArea
        objectName: chip.objectName + "_dragArea"
        anchors.fill: parent
        enabled: chip.draggable
        drag.target: chip.draggable ? chip.dragProxy : null
        drag.smoothed: false
        cursorShape: pressed ? Qt.ClosedHandCursor : Qt.OpenHandCursor

        onPressed: chip.dragProxy.prepare(dragArea, chip, mouse.x, mouse.y, { "type": "tag", "newTag": chip.tag }, ["addTag"])
        onReleased: chip.dragProxy.finish()
        onCanceled: chip.dragProxy.cancel()
    }

    // A light icon on the light yellow and green chips needs a darker ground to be seen.
    Rectangle {
        anchors.fill: trash
        anchors.margins: -1
        radius: 2
        visible: trash.visible
        color: Theme.colorIconBackdrop
    }

    Image {
        id: trash
        objectName: chip.objectName + "_trash"
        anchors.right: parent.right
        anchors.rightMargin: 3
        anchors.verticalCenter: parent.verticalCenter
        width: 14
        height: 14
        visible: Tags.hasTrash(chip.tag)
        source: "qrc:/images/trash.png"
        sourceSize: Qt.size(width, height)
        mipmap: true

        MouseArea {
            anchors.fill: parent
            onClicked: chip.trashClicked(chip.tag)
        }
    }
}
