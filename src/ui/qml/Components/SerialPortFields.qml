import QtQuick 2.12
import QtQuick.Controls 2.12
import QtQuick.Layouts 1.3
import "qrc:/logic/SerialPorts.js" as SerialPorts

// The settings of a serial port as its box documents them: the port (from the system's list,
// or typed), baud rate, data bits, parity and stop bits.
GridLayout {
    id: serialPortFields

    objectName: "serialPortFields"

    // Prefixes the objectName of each field, so that two forms in one window stay apart.
    property string namePrefix: "serial"

    columns: 2
    columnSpacing: 10
    rowSpacing: 6

    FormLabel { text: "Port" }
    // Typed when the system does not list it (a link, a port plugged in later).
    ComboBox {
        id: portBox
        objectName: serialPortFields.namePrefix + "PortBox"
        Layout.fillWidth: true
        implicitHeight: 25
        editable: true
        model: appCore.run.serialPortNames()
    }
    FormLabel { text: "Baud Rate" }
    CustomComboBox {
        id: baudBox
        objectName: serialPortFields.namePrefix + "BaudBox"
        Layout.fillWidth: true
        model: SerialPorts.baudRates
    }
    FormLabel { text: "Data Bits" }
    CustomComboBox {
        id: dataBitsBox
        objectName: serialPortFields.namePrefix + "DataBitsBox"
        Layout.fillWidth: true
        model: SerialPorts.dataBits
    }
    FormLabel { text: "Parity" }
    CustomComboBox {
        id: parityBox
        objectName: serialPortFields.namePrefix + "ParityBox"
        Layout.fillWidth: true
        model: SerialPorts.parities
    }
    FormLabel { text: "Stop Bits" }
    CustomComboBox {
        id: stopBitsBox
        objectName: serialPortFields.namePrefix + "StopBitsBox"
        Layout.fillWidth: true
        model: SerialPorts.stopBits
    }

    // Shows stored settings; what is missing takes the common 9600 8N1.
    function load(settings) {
        portBox.model = appCore.run.serialPortNames()
        const s = SerialPorts.withDefaults(settings)
        portBox.editText = s.port
        baudBox.currentIndex = Math.max(0, SerialPorts.baudRates.indexOf(s.baudRate))
        dataBitsBox.currentIndex = Math.max(0, SerialPorts.dataBits.indexOf(s.dataBits))
        parityBox.currentIndex = Math.max(0, SerialPorts.parities.indexOf(s.parity))
        stopBitsBox.currentIndex = Math.max(0, SerialPorts.stopBits.indexOf(s.stopBits))
    }

    function value() {
        return {
            port: portBox.editText.trim(),
            baudRate: SerialPorts.baudRates[baudBox.currentIndex],
            dataBits: SerialPorts.dataBits[dataBitsBox.currentIndex],
            parity: SerialPorts.parities[parityBox.currentIndex],
            stopBits: SerialPorts.stopBits[stopBitsBox.currentIndex]
        }
    }
}
