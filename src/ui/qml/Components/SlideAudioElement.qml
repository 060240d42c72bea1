import QtQuick 2.12
import "qrc:/logic/SlidePanels.js" as SlidePanels

// A container of sounds: each cell shows a speaker.
SlideElement {
    cellContent: Component {
        Image {
            readonly property QtObject element: parent ? parent.element : null
            readonly property string tip: element ? "Duration: " + element.duration : ""

            source: SlidePanels.speakerPicture
            fillMode: Image.PreserveAspectFit
            mipmap: true
        }
    }
}
