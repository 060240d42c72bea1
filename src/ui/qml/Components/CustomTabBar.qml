import QtQuick 2.12
import QtQuick.Controls 2.12

TabBar {
    id: tabBar

    focusPolicy: Qt.NoFocus

    background: Rectangle {
        color: Theme.colorPanelsBackGround
    }
}
