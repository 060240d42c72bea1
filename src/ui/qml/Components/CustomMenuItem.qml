import QtQuick 2.12
import QtQuick.Controls 2.12

// A menu item that looks disabled when it is: the palette of Qt 5 cannot be set per state
// from QML, so the text fades as the other styled controls do.
MenuItem {
    opacity: enabled ? 1.0 : 0.3
}
