import QtQuick 2.12
import QtTest 1.12
import "qrc:/Components"
import "qrc:/Dialogs"

// Words the user reads, spelt as English spells them (the stored files and the spreadsheet's
// columns keep their own spellings).
TestCase {
    id: testCase
    name: "Labels"

    Component {
        id: logDlg
        LogDlg {}
    }
    Component {
        id: propertiesDlg
        PropertiesDlg {}
    }
    Component {
        id: textSettings
        TextSettings {}
    }
    Component {
        id: editWarningDlg
        EditWarningDlg {}
    }

    function test_text_data() {
        return [
            { tag: "log window", component: logDlg, name: "viewPlannedBox", text: "View Planned Time" },
            { tag: "preferences", component: propertiesDlg, name: "expandSecondScreenBox",
              text: "Expand on second screen (if available)" },
            { tag: "text settings", component: textSettings, name: "fontFamilyLabel", text: "Font Family" },
            { tag: "edit warning", component: editWarningDlg, name: "",
              text: "In order to Edit the current Project you have to import all the media in your archive.\nDo you want to continue?" }
        ]
    }
    function test_text(data) {
        const made = createTemporaryObject(data.component, testCase)
        verify(made)
        const item = data.name.length > 0 ? findChild(made, data.name) : made
        verify(item, data.name)
        compare(item.text, data.text)
    }
}
