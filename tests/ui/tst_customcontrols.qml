import QtQuick 2.12
import QtQuick.Controls 2.12
import QtTest 1.12
import "qrc:/Components"

// The styled controls, each on its own.
TestCase {
    id: testCase
    name: "CustomControls"
    width: 400
    height: 300
    visible: true
    when: windowShown

    Component {
        id: rangeField
        CustomTextField {
            width: 150
            validator: IntValidator { bottom: 100; top: 50000 }
        }
    }

    Component {
        id: signalSpy
        SignalSpy {}
    }

    function fieldWithSpy() {
        const field = createTemporaryObject(rangeField, testCase)
        const spy = createTemporaryObject(signalSpy, testCase, { target: field, signalName: "inputOkText" })
        return [field, spy]
    }

    function background(field) {
        return field.background.color
    }

    function type(text) {
        for (const c of text)
            keyClick(c)
    }

    function test_verdictsWhileTyping() {
        const [field, spy] = fieldWithSpy()
        field.forceActiveFocus()
        // Empty text is refused by the range, and the background follows that verdict.
        verify(Qt.colorEqual(background(field), "red"))
        spy.clear()

        type("10")
        compare(spy.count, 0, "no verdict change yet: empty and \"10\" are both refused")
        type("0")
        compare(spy.count, 1)
        compare(spy.signalArguments[0][0], true)
        verify(Qt.colorEqual(background(field), "white"))

        keyClick(Qt.Key_Backspace)
        compare(field.text, "10")
        compare(spy.count, 2)
        compare(spy.signalArguments[1][0], false)
        verify(Qt.colorEqual(background(field), "red"))
    }

    function test_emptiedFieldReportsFalse() {
        const [field, spy] = fieldWithSpy()
        field.text = "250"
        compare(spy.count, 1)
        compare(spy.signalArguments[0][0], true)
        field.text = ""
        compare(spy.count, 2)
        compare(spy.signalArguments[1][0], false)
        verify(Qt.colorEqual(background(field), "red"))
    }

    function test_hiddenFieldKeepsItsLook() {
        const [field, spy] = fieldWithSpy()
        field.text = "250"
        field.visible = false
        field.text = "25"
        compare(spy.count, 1, "a hidden field reports nothing")
        verify(Qt.colorEqual(background(field), "white"))
    }

    function test_readOnlyFieldIsGrey() {
        const [field] = fieldWithSpy()
        field.readOnly = true
        verify(Qt.colorEqual(background(field), "lightgrey"))
    }

    Component {
        id: buttons
        Column {
            property alias field: field
            CustomTextField { id: field; objectName: "field" }
            CustomCheckBox { objectName: "checkBox"; text: "Check" }
            CustomRadioButton { objectName: "radioButton"; text: "Radio" }
            CustomToolbarButton { objectName: "toolbarButton"; height: 30; iconSource: "qrc:/images/eye.png" }
            CustomTabBar {
                width: 200
                CustomTabButton { objectName: "tabButton"; text: "Tab" }
            }
        }
    }

    // The keys of a run go to whoever holds the focus: clicking a control must not take it.
    function test_controlsLeaveTheFocusWhereItIs_data() {
        return [{ tag: "checkBox" }, { tag: "radioButton" }, { tag: "toolbarButton" }, { tag: "tabButton" }]
    }
    function test_controlsLeaveTheFocusWhereItIs(data) {
        const column = createTemporaryObject(buttons, testCase)
        column.field.forceActiveFocus()
        const control = findChild(column, data.tag)
        verify(control)
        mouseClick(control)
        verify(column.field.activeFocus)
    }
}
