import QtQuick 2.12
import QtQuick.Controls 2.12

ComboBox {
    id: comboBox

    implicitHeight: 25
    focusPolicy: Qt.NoFocus
}
