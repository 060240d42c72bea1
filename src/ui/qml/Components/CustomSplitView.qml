import QtQuick 2.12
import QtQuick.Controls 1.4 as Controls1

// A split view whose handles take their room but draw nothing: the panels' own margins
// separate them, and the handle can still be dragged.
Controls1.SplitView {
    id: splitView

    handleDelegate: Item {
        width: 4
        height: 4
    }
}
