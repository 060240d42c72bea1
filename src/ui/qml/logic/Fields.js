.pragma library
.import "Preferences.js" as Preferences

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

// Why a dialog refuses OK: the first of its number fields ({ label, text, range, shown }) that
// holds no whole number of its range, named with the range; "" when every field may be taken.
// A field that is not shown (shown false) does not count.
function rangeProblem(fields) {
    for (const field of fields) {
        if (field.shown === false)
            continue
        if (Preferences.numberInRange(field.text, field.range) === null)
            return field.label + " takes a whole number from " + field.range.bottom + " to " + field.range.top + "."
    }
    return ""
}
