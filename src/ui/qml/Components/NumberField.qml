import QtQuick 2.12
import "qrc:/logic/SlidePanels.js" as SlidePanels

// A whole number of a range, showing a value of the model. What is typed is written back
// (valueEntered) when the editing finishes and the number lies in the range; until then the
// model keeps its value and `acceptable` tells whether the field may be taken. The field
// shows the model again whenever the value or the object it belongs to changes, so a number
// typed for one container is never shown, or taken, for another.
CustomTextField {
    id: numberField

    // The field's name, for the message that says why a number is refused.
    property string label
    property int minimum: 0
    property int maximum: 0
    // The model's value shown; undefined shows nothing.
    property var value
    // The object the value belongs to.
    property QtObject subject
    // Written when the field is left empty; undefined writes nothing.
    property var emptyValue
    readonly property bool acceptable: SlidePanels.numberInRange(text, { bottom: minimum, top: maximum }) !== null

    signal valueEntered(int value)

    validator: IntValidator {
        bottom: numberField.minimum
        top: numberField.maximum
    }
    // Red whenever what the field holds cannot be taken, also after a range change or while
    // the field was hidden; grey while it takes nothing.
    background: Rectangle {
        objectName: "fieldBackground"
        implicitWidth: 120
        color: numberField.readOnly || !numberField.enabled ? Theme.colorFieldReadOnly
             : numberField.acceptable ? Theme.colorFieldBackground : Theme.colorFieldRefused
    }

    onValueChanged: showValue()
    onSubjectChanged: showValue()
    // A refused number left in a field that goes out of sight is dropped, not kept hidden.
    onVisibleChanged: {
        if (!visible)
            showValue()
    }
    Component.onCompleted: showValue()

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

    function showValue() {
        text = value === undefined || value === null ? "" : String(value)
    }
}
