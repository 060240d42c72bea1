import QtQuick 2.12
import "qrc:/logic/Preferences.js" as Preferences

// The names of the response devices, filled when made and rebuilt whenever the controller's
// table changes. A missing device selection falls to the first device.
Item {
    id: deviceNames

    property var names: []

    visible: false

    Component.onCompleted: rebuild()

    Connections {
        target: appCore.run

        function onUserDevicesChanged() {
            deviceNames.rebuild()
        }
    }

    function rebuild() {
        names = Preferences.deviceNames(appCore.run.userDevices)
        if (appCore.run.currentUserDevice.length === 0 && names.length > 0)
            appCore.run.currentUserDevice = names[0]
    }
}
