import QtQuick 2.12

// A label of a dialog's form.
Text {
    color: Theme.colorText
    verticalAlignment: Text.AlignVCenter
    // Given less than its length (a narrow pane), the label takes two lines.
    wrapMode: Text.WordWrap
}
