.pragma library

// What a styled text field does when its validator's verdict changes: the background
// colour to take ("" keeps the current one) and the verdict to report (null reports nothing).
// An empty field never counts as acceptable input, whatever the validator says of it.
function verdictChange(text, visible, acceptable) {
    if (text.length === 0)
        return { background: acceptable ? "white" : "red", report: false }
    if (!visible)
        return { background: "", report: null }
    return { background: acceptable ? "white" : "red", report: acceptable }
}
