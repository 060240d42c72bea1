.pragma library

var separator = "@@-@@"

// Keys that move through or leave the table rather than name a button.
var passedKeys = [Qt.Key_Escape, Qt.Key_Enter, Qt.Key_Return, Qt.Key_Tab, Qt.Key_Backtab]

// A button is the text its key types. Keys without text (arrows, function keys) and control
// characters (Delete, Ctrl with a letter) type nothing a cell could show.
function assignable(text) {
    return text.length > 0 && !/[\u0000-\u001f\u007f]/.test(text)
}

// What a key pressed in a "Button ID" cell does: "pass" (left to the window), "clear",
// "assign" or "refuse". ids are the IDs of every row; a text already in use is refused.
function keyAction(key, text, ids) {
    if (passedKeys.indexOf(key) >= 0)
        return "pass"
    if (key === Qt.Key_Backspace)
        return "clear"
    if (!assignable(text) || ids.indexOf(text) >= 0)
        return "refuse"
    return "assign"
}

// The buttons of a device as the controller takes them: ID, separator, friendly name, in row
// order; rows without an ID are left out. A serial device's rows with a release byte go on
// with a separator and that byte.
function buttonList(rows, serial) {
    const list = []
    for (const row of rows) {
        if (row.buttonId.length === 0)
            continue
        let entry = row.buttonId + separator + row.friendlyName
        if (serial && row.release && row.release.length > 0)
            entry += separator + row.release
        list.push(entry)
    }
    return list
}

// The rows of a stored device (a map from ID to friendly name), in the map's order, with the
// release bytes of a serial device.
function rowsOf(buttons, releases) {
    return Object.keys(buttons || {}).sort().map(function (id) {
        return { buttonId: id, friendlyName: String(buttons[id]),
                 release: releases && releases[id] ? String(releases[id]) : "" }
    })
}

// The name under which the dialog may add a device: not empty, and not the placeholder that
// stands for no device.
function nameAcceptable(name, placeholder) {
    const trimmed = name.trim()
    return trimmed.length > 0 && trimmed !== placeholder
}
