.pragma library

// Rules of the dialogs that write a new text item.

function canAddText(text) {
    return text.length > 0
}

// What the naming dialog does with a name: "ignore" (nothing typed but blanks), "confirm"
// (a text of that name exists: ask before replacing it) or "create".
function nameAction(name, exists) {
    if (name.trim().length === 0)
        return "ignore"
    return exists ? "confirm" : "create"
}
