import QtQuick 2.12
import QtQuick.Controls 2.12
import QtQuick.Window 2.12

// A dialog in a window of its own, modal to the window that declares it, in the interface's
// colours: a plain window would give its controls the style's light palette.
ApplicationWindow {
    id: dialogWindow

    flags: Qt.Dialog
    modality: Qt.WindowModal
    visible: false
    color: Theme.colorPanelsToolBar

    palette.window: Theme.colorPanelsToolBar
    palette.windowText: Theme.colorText
    palette.base: Theme.colorTimelineBg
    palette.text: Theme.colorText
    palette.button: Theme.colorUnselectedTabButtonBg
    palette.buttonText: Theme.colorText
    palette.highlight: Theme.colorSelectedTabButtonBg
    palette.highlightedText: Theme.colorFieldText
    palette.toolTipBase: Theme.colorPanelsToolBar
    palette.toolTipText: Theme.colorText

    // Shows the dialog in front, with the keyboard.
    function present() {
        show()
        requestActivate()
    }
}
