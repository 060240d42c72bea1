import QtQuick 2.12
import QtQuick.Dialogs 1.2
import "qrc:/Components"

// Asked before a slide of an exported project is edited: its media live in the temporary
// archive until they are imported. OK imports them and lets the editing go on.
TemplateDialog {
    id: editWarningDlg

    objectName: "editWarningDlg"

    // The slide to edit (null for a new library slide) and whether it lies on the timeline.
    property QtObject model: null
    property bool timeLineSlide: false

    // The media are being imported: the slide may be opened in the editor.
    signal editingAllowed(QtObject model, bool timeLineSlide)

    title: "Edit Project"
    text: "In order to Edit the current Project you have to import all the media in your archive.\nDo you want to continue?"
    modality: Qt.WindowModal
    width: 300
    height: 300

    onAccepted: {
        appCore.project.importTempArchive()
        editingAllowed(model, timeLineSlide)
    }

    function ask(slide, onTimeline) {
        model = slide
        timeLineSlide = onTimeline
        open()
    }
}
