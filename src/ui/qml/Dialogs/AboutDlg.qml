import QtQuick 2.12
import QtQuick.Controls 2.12
import QtQuick.Layouts 1.3
import "qrc:/Components"
import "qrc:/logic/About.js" as About
import "qrc:/logic/BuildInfo.js" as BuildInfo
import "qrc:/logic/Preferences.js" as Preferences

// The product, its version, its maker and the licence. Links open in the desktop's handler.
DialogWindow {
    id: aboutDlg

    objectName: "aboutDlg"

    title: "About"
    width: 500
    height: 400

    ColumnLayout {
        anchors.fill: parent
        spacing: 8

        Image {
            objectName: "aboutLogo"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.margins: 20
            source: "qrc:/images/logo.png"
            fillMode: Image.PreserveAspectFit
            mipmap: true
        }

        LinkLine {
            objectName: "aboutVersion"
            text: "Vorelian fmri  --  " + appCore.version
            // Plain, so that the blanks around the dashes stay.
            textFormat: Text.PlainText
            font.bold: true
            font.pixelSize: 15
        }
        LinkLine {
            objectName: "aboutMaker"
            text: About.linkLine(Qt.application.organization, BuildInfo.makerUrl)
        }
        LinkLine {
            objectName: "aboutProduct"
            text: About.linkLine(Qt.application.name, BuildInfo.productUrl)
        }
        LinkLine {
            objectName: "aboutLicense"
            text: About.linkLine("User License", Preferences.fileUrl(appCore.applicationPath + "/UserLicense.pdf"))
        }

        CustomButton {
            objectName: "aboutDlg_Ok"
            Layout.fillWidth: true
            Layout.topMargin: 12
            text: "Ok"
            onClicked: aboutDlg.close()
        }
    }
}
