import QtQuick 2.12
import "qrc:/logic/SlideCanvas.js" as SlideCanvas

// A container of texts: each cell shows its text as the slide presents it, the glyphs as high
// as the cell divided by the element's size divisor.
SlideElement {
    cellContent: Component {
        Rectangle {
            readonly property QtObject element: parent ? parent.element : null
            readonly property Item view: parent ? parent.view : null
            readonly property string tip: element ? "Duration: " + element.duration + "\nText: " + element.textSource : ""

            color: view && view.selected && !view.grabbing ? Theme.colorTextCellSelected : "transparent"
            clip: true

            Text {
                anchors.fill: parent
                text: parent.element ? parent.element.textSource : ""
                color: parent.element ? parent.element.colorText : "black"
                font.family: parent.element ? parent.element.fontFamily : ""
                font.bold: !!parent.element && parent.element.isBold
                font.pixelSize: Math.max(1, parent.element ? SlideCanvas.textPixelSize(parent.height, parent.element.pixelSizeP) : 1)
                horizontalAlignment: parent.element ? parent.element.textHAlign : Text.AlignHCenter
                verticalAlignment: parent.element ? parent.element.textVAlign : Text.AlignVCenter
                wrapMode: parent.element ? parent.element.wrapMode : Text.WrapAnywhere
            }
        }
    }
}
