import QtQuick 2.12
import QtQuick.Controls 2.12

// The accept and reject buttons at the bottom right of a dialog. Their objectNames are
// "<namePrefix>_Ok" and "<namePrefix>_Cancel".
Row {
    id: dialogButtons

    property string namePrefix
    property string acceptText: "OK"
    property string rejectText: "Cancel"
    property bool acceptEnabled: true

    signal accepted()
    signal rejected()

    spacing: 8
    layoutDirection: Qt.RightToLeft

    Button {
        objectName: dialogButtons.namePrefix + "_Cancel"
        text: dialogButtons.rejectText
        focusPolicy: Qt.NoFocus
        onClicked: dialogButtons.rejected()
    }
    Button {
        objectName: dialogButtons.namePrefix + "_Ok"
        text: dialogButtons.acceptText
        enabled: dialogButtons.acceptEnabled
        focusPolicy: Qt.NoFocus
        onClicked: dialogButtons.accepted()
    }
}
