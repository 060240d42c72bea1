import QtQuick 2.12
import "qrc:/logic/SerialPorts.js" as SerialPorts

// A cell for the byte a serial box sends, typed as a character or a number ("a", "97",
// "0x61"); red while what it holds is no byte.
TextInput {
    anchors.fill: parent
    anchors.leftMargin: 6
    anchors.rightMargin: 6
    verticalAlignment: TextInput.AlignVCenter
    horizontalAlignment: TextInput.AlignHCenter
    clip: true
    selectByMouse: true
    maximumLength: 4
    font.pixelSize: 15
    color: text.length === 0 || SerialPorts.codeValid(text) ? Theme.colorFieldText : Theme.colorWarningText
}
