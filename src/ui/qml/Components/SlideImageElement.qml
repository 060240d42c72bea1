import QtQuick 2.12
import "qrc:/logic/Preferences.js" as Preferences
import "qrc:/logic/SlideCanvas.js" as SlideCanvas

// A container of images: each cell shows its picture with the element's fill mode.
SlideElement {
    cellContent: Component {
        Image {
            readonly property QtObject element: parent ? parent.element : null
            readonly property string tip: element ? "Duration: " + element.duration : ""
            // Where the picture is painted, for the selection frame.
            readonly property var paintedArea: SlideCanvas.paintedRect(fillMode, width, height, paintedWidth, paintedHeight)

            source: element ? Preferences.pictureUrl(element.image) : ""
            sourceSize: {
                const size = SlideCanvas.decodeSize(width, height)
                return Qt.size(size.width, size.height)
            }
            fillMode: element ? SlideCanvas.imageFillMode(element.fillMode) : Image.PreserveAspectFit
            mipmap: true
            clip: true
        }
    }
}
