import QtQuick 2.12
import QtQuick.Dialogs 1.2
import "qrc:/Components"

// Asks before library slides are deleted. OK deletes every selected slide, in selection
// order (the slide asked about is one of them), or the slide asked about alone when nothing
// is selected.
TemplateDialog {
    id: deleteFromSlideOrDiag

    objectName: "deleteFromSlideOrDiag"

    property QtObject slide: null

    title: "Delete Slide"
    text: "Delete Slide: " + (slide ? slide.name : "")
    modality: Qt.WindowModal
    width: 300
    height: 300

    onAccepted: {
        const selection = appCore.selection.items
        const doomed = selection.length > 0 ? selection : (slide ? [slide] : [])
        for (const item of doomed)
            appCore.library.deleteSlide(item.sourcePath)
        slide = null
    }
}
