import QtQuick 2.12
import QtQuick.Layouts 1.3

// A centred line of text whose links open in the desktop's handler.
Text {
    Layout.alignment: Qt.AlignHCenter
    color: Theme.colorText
    linkColor: Theme.colorSelectedTabButtonBg
    textFormat: Text.StyledText
    onLinkActivated: appCore.gotoAboutUrl(link)

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.NoButton
        cursorShape: parent.hoveredLink ? Qt.PointingHandCursor : Qt.ArrowCursor
    }
}
