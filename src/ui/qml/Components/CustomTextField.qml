import QtQuick 2.12
import QtQuick.Controls 2.12
import "qrc:/logic/Fields.js" as Fields

// A text field that shows its validator's verdict: red while the typed text is refused.
TextField {
    id: textField

    // The verdict on each change of the validator's verdict; empty text reports false.
    signal inputOkText(bool acceptableInput)

    property color verdictColor: Theme.colorFieldBackground

    implicitHeight: 25
    selectByMouse: true
    color: Theme.colorFieldText
    selectionColor: "#3daee9"
    selectedTextColor: Theme.colorText
    leftPadding: 4
    rightPadding: 4
    topPadding: 2
    bottomPadding: 2

    background: Rectangle {
        objectName: "fieldBackground"
        implicitWidth: 120
        color: textField.readOnly ? Theme.colorFieldReadOnly : textField.verdictColor
    }

    onAcceptableInputChanged: {
        const change = Fields.verdictChange(text, visible, acceptableInput)
        if (change.showVerdict)
            verdictColor = acceptableInput ? Theme.colorFieldBackground : Theme.colorFieldRefused
        if (change.report !== null)
            inputOkText(change.report)
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.NoButton
        cursorShape: Qt.IBeamCursor
    }
}
