import QtQuick 2.12
import QtQuick.Controls 2.12

// The accept and reject buttons at the bottom right of a dialog, and to their left why the
// accept button is disabled. Their objectNames are "<namePrefix>_Ok", "<namePrefix>_Cancel"
// and "<namePrefix>_problem".
Row {
    id: dialogButtons

    property string namePrefix
    property string acceptText: "OK"
    property string rejectText: "Cancel"
    property bool acceptEnabled: true
    // Why accepting is refused, shown beside the buttons; "" shows nothing.
    property string problem
    // The problem's line wraps beyond this width.
    property real problemWidth: 240

    signal accepted()
    signal rejected()

    spacing: 8
    layoutDirection: Qt.RightToLeft

    CustomButton {
        objectName: dialogButtons.namePrefix + "_Cancel"
        anchors.verticalCenter: parent.verticalCenter
        text: dialogButtons.rejectText
        onClicked: dialogButtons.rejected()
    }
    CustomButton {
        objectName: dialogButtons.namePrefix + "_Ok"
        anchors.verticalCenter: parent.verticalCenter
        text: dialogButtons.acceptText
        enabled: dialogButtons.acceptEnabled
        onClicked: dialogButtons.accepted()
    }
    Text {
        objectName: dialogButtons.namePrefix + "_problem"
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(implicitWidth, dialogButtons.problemWidth)
        visible: dialogButtons.problem.length > 0
        text: dialogButtons.problem
        color: Theme.colorWarningText
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignRight
    }
}
