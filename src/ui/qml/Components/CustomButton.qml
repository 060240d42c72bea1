import QtQuick 2.12
import QtQuick.Controls 2.12

// A text button of the dialogs. It takes no keyboard focus, and fades while disabled.
Button {
    focusPolicy: Qt.NoFocus
    opacity: enabled ? 1.0 : Theme.disabledOpacity
}
