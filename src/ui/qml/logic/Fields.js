.pragma library

// What a styled text field does when its validator's verdict changes: whether its background
// now shows the verdict, and the verdict to report (null reports nothing). An empty field
// never counts as acceptable input, whatever the validator says of it.
function verdictChange(text, visible, acceptable) {
    if (text.length === 0)
        return { showVerdict: true, report: false }
    if (!visible)
        return { showVerdict: false, report: null }
    return { showVerdict: true, report: acceptable }
}
