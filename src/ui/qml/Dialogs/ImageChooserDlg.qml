import QtQuick 2.12
import QtQuick.Controls 2.12
import QtQuick.Layouts 1.3
import "qrc:/Components"
import "qrc:/logic/Preferences.js" as Preferences

// Picks a picture of the image archive: the default slide background of the preferences, or
// a slide's background in the slide editor.
DialogWindow {
    id: imageChooserDlg

    objectName: "imageChooserDlg"

    // The setting the chosen picture becomes (see Preferences.chosenImage).
    signal imageChosen(string image)
    // The archive item chosen: the one clicked last.
    signal itemChosen(QtObject item)
    // The browser asks to edit tags or to filter the archive.
    signal editTags(var media, bool isModel)
    signal filterArchive(bool filterSlides)

    title: "Default Background Image"
    width: 400
    height: 400
    color: Theme.colorChooserBody

    // Each opening starts with nothing chosen.
    onVisibleChanged: {
        if (visible)
            pictures.selectedImage = null
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 10
        spacing: 10

        // The image archive's own browser: its tiles, filter, tags and import.
        ImageArchive {
            id: pictures
            objectName: imageChooserDlg.objectName + "_archive"
            Layout.fillWidth: true
            Layout.fillHeight: true
            dragEnabled: false

            onEditTags: imageChooserDlg.editTags(media, isModel)
            onFilterArchive: imageChooserDlg.filterArchive(filterSlides)
        }

        DialogButtons {
            Layout.alignment: Qt.AlignRight
            namePrefix: imageChooserDlg.objectName
            acceptEnabled: pictures.selectedImage !== null
            onAccepted: imageChooserDlg.accept()
            onRejected: imageChooserDlg.close()
        }
    }

    function accept() {
        const item = pictures.selectedImage
        if (!item)
            return
        close()
        imageChosen(Preferences.chosenImage(item.name, item.sourcePath))
        itemChosen(item)
    }
}
