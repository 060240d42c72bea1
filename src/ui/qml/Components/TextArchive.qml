import QtQuick 2.12
import "qrc:/Dialogs"

// The text archive, which also writes new texts: "Create Text" asks for the text, then for
// its name, then, for a name in use, whether to replace that text.
GenericArchive {
    id: textArchive

    typeElem: 3
    archive: appCore.texts
    offersTextCreation: true

    onCreateText: createNewTextDlg.present()

    CreateNewTextDlg {
        id: createNewTextDlg
        objectName: textArchive.objectName + "_createNewTextDlg"

        onTextWritten: saveNewTextDlg.openFor(text)
    }

    SaveNewTextDlg {
        id: saveNewTextDlg
        objectName: textArchive.objectName + "_saveNewTextDlg"

        onReplaceAsked: {
            fileExistDiag.sourceName = name
            fileExistDiag.newText = text
            fileExistDiag.open()
        }
    }

    SlideEditorFileExistDiag {
        id: fileExistDiag
        objectName: textArchive.objectName + "_saveNewTextDlg_fileExist"

        property string newText

        onAccepted: appCore.texts.changeText(sourceName, newText)
    }
}
