import QtQuick 2.12

// A label of a dialog's form.
Text {
    color: Theme.colorText
    verticalAlignment: Text.AlignVCenter
}
