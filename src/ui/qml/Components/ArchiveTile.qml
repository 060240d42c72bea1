import QtQuick 2.12
import QtQuick.Controls 2.12
import QtGraphicalEffects 1.0
import "qrc:/logic/Archive.js" as Archive

// One cell of an archive browser: the item's tile, centred, with its picture, its name line
// and its tool tip. Presses and clicks go to the browser, which owns the selection; with
// dragging enabled a press also readies the drag picture.
Item {
    id: cell

    property QtObject item
    property int typeElem: 1
    // Selected tiles are highlighted only while their browser is shown.
    property bool browserShown: true
    property bool dragEnabled: false
    // Off until the browser has been on screen.
    property bool picturesWanted: true
    property Item dragProxy

    signal tilePressed(int button, int modifiers)
    signal tileClicked(int button, int modifiers, Item tile, real mouseX, real mouseY)

    readonly property var kind: Archive.kind(typeElem)
    readonly property string tileState: item ? Archive.tileState(typeElem, item, item.isSelected, browserShown) : "plain"

    DropShadow {
        anchors.fill: tile
        source: tile
        horizontalOffset: 3
        verticalOffset: 3
        radius: 8
        samples: 17
        color: Theme.colorShadow
    }

    Rectangle {
        id: tile
        objectName: cell.objectName + "_body"
        width: cell.kind.tileWidth
        height: cell.kind.tileHeight
        anchors.centerIn: parent
        clip: true
        color: cell.tileState === "selected" ? Theme.multiSelectionColor
             : cell.tileState === "light" ? Theme.colorTileWithoutPicture : "transparent"

        // Decoded at the size shown and off the GUI thread: a folder of camera photos stays
        // quick to open and small in memory.
        Image {
            id: picture
            objectName: cell.objectName + "_picture"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            height: parent.height - Archive.nameLineHeight
            source: cell.picturesWanted ? Archive.picture(cell.typeElem, cell.item) : ""
            sourceSize.width: width
            sourceSize.height: height
            fillMode: Image.PreserveAspectFit
            asynchronous: true
            cache: false
            mipmap: true
        }

        // Files told apart by their ends ("tone_440Hz.wav", "tone_1000Hz.wav") stay apart: a
        // name longer than two lines gives way in the middle, keeping its end and suffix.
        TextMetrics {
            id: nameMetrics
            font: nameLine.font
            text: Archive.caption(cell.typeElem, cell.item)
            elide: Text.ElideMiddle
            // Two lines, less what breaking inside a word may leave unused on the first.
            elideWidth: 2 * nameLine.width - font.pixelSize
        }
        Text {
            id: nameLine
            objectName: cell.objectName + "_name"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.leftMargin: 2
            anchors.rightMargin: 2
            height: Archive.nameLineHeight
            text: Archive.breakBeforeSuffix(nameMetrics.elidedText)
            color: Archive.captionOnLight(cell.typeElem, cell.item) ? Theme.colorTextOnLight : Theme.colorText
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            // Broken at a space or the suffix where one is on the line, else anywhere.
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font.pixelSize: 11
            lineHeight: 0.9
        }

        MouseArea {
            id: tileArea
            objectName: cell.objectName + "_mouseArea"
            anchors.fill: parent
            acceptedButtons: Qt.LeftButton | Qt.RightButton
            hoverEnabled: true
            // A drag out of the grid must not turn into a scroll of the grid.
            preventStealing: cell.dragEnabled
            drag.target: cell.dragEnabled ? cell.dragProxy : null
            // The picture keeps its place under the mouse from the first move.
            drag.smoothed: false
            cursorShape: pressed && cell.dragEnabled ? Qt.ClosedHandCursor : Qt.ArrowCursor

            ToolTip.visible: containsMouse && !pressed
            ToolTip.delay: 300
            ToolTip.text: Archive.tooltip(cell.typeElem, cell.item)

            onPressed: {
                cell.tilePressed(mouse.button, mouse.modifiers)
                if (cell.dragEnabled && mouse.button === Qt.LeftButton && cell.item)
                    cell.dragProxy.prepare(tileArea, tile, mouse.x, mouse.y, Archive.dragData(cell.typeElem, cell.item))
            }
            onClicked: cell.tileClicked(mouse.button, mouse.modifiers, tile, mouse.x, mouse.y)
            onReleased: {
                if (cell.dragProxy && cell.dragProxy.dragArea === tileArea)
                    cell.dragProxy.finish()
            }
            onCanceled: {
                if (cell.dragProxy && cell.dragProxy.dragArea === tileArea)
                    cell.dragProxy.cancel()
            }
        }
    }
}
