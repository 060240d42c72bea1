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
    // The archive item chosen.
    signal itemChosen(QtObject item)

    title: "Default Background Image"
    width: 400
    height: 400
    color: Theme.colorChooserBody

    onVisibleChanged: {
        if (visible)
            pictures.currentIndex = -1
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 10
        spacing: 10

        GridView {
            id: pictures
            objectName: "imageChooserGrid"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            cellWidth: 90
            cellHeight: 90
            currentIndex: -1
            model: appCore.archiveImages
            ScrollBar.vertical: ScrollBar {}

            delegate: Rectangle {
                objectName: imageChooserDlg.objectName + "_choice_" + index
                width: 86
                height: 86
                color: GridView.isCurrentItem ? Theme.multiSelectionColor : "transparent"
                border.width: GridView.isCurrentItem ? 2 : 0
                border.color: Theme.colorSelectedTabButtonBg

                Image {
                    anchors.fill: parent
                    anchors.margins: 4
                    source: Preferences.pictureUrl(modelData.sourcePath)
                    sourceSize: Qt.size(156, 156)
                    fillMode: Image.PreserveAspectFit
                    asynchronous: true
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: pictures.currentIndex = index
                    onDoubleClicked: imageChooserDlg.accept()
                }
            }
        }

        DialogButtons {
            Layout.alignment: Qt.AlignRight
            namePrefix: imageChooserDlg.objectName
            acceptEnabled: pictures.currentIndex >= 0
            onAccepted: imageChooserDlg.accept()
            onRejected: imageChooserDlg.close()
        }
    }

    function accept() {
        const item = appCore.archiveImages[pictures.currentIndex]
        if (!item)
            return
        close()
        imageChosen(Preferences.chosenImage(item.name, item.sourcePath))
        itemChosen(item)
    }
}
