import QtQuick 2.12
import "qrc:/logic/SlidePanels.js" as SlidePanels

// A whole number of a range, showing a value of the model. What is typed is written back
// (valueEntered) when the editing finishes and the number lies in the range; until then the
// model keeps its value and `acceptable` tells whether the field may be taken.
CustomTextField {
    id: numberField

    property int minimum: 0
    property int maximum: 0
    // The model's value shown; undefined shows nothing.
    property var value
    // Written when the field is left empty; undefined writes nothing.
    property var emptyValue
    readonly property bool acceptable: SlidePanels.numberInRange(text, { bottom: minimum, top: maximum }) !== null

    signal valueEntered(int value)

    text: value === undefined || value === null ? "" : String(value)
    validator: IntValidator {
        bottom: numberField.minimum
        top: numberField.maximum
    }

    // An empty field finishes no editing (it is not acceptable input), so it is caught as it
    // loses the focus.
    onActiveFocusChanged: {
        if (!activeFocus && text.length === 0 && emptyValue !== undefined)
            valueEntered(emptyValue)
    }
    onEditingFinished: {
        const entered = SlidePanels.numberInRange(text, { bottom: minimum, top: maximum })
        if (entered !== null)
            valueEntered(entered)
    }
}
