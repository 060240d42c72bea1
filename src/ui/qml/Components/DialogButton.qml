import QtQuick 2.12
import QtQuick.Controls 2.12

// A push button of the interface's own dialogs, in their colours.
Button {
    focusPolicy: Qt.NoFocus
    opacity: enabled ? 1.0 : 0.3
    palette.button: Theme.colorUnselectedTabButtonBg
    palette.buttonText: Theme.colorText
    palette.window: Theme.colorPanelsToolBar
}
