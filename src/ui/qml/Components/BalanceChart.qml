import QtQuick 2.12
import QtCharts 2.3

// A pie of percentages, one slice per label, in the panels' colours.
ChartView {
    id: chart

    property var labels: []
    property var values: []

    titleColor: Theme.colorText
    titleFont.bold: true
    titleFont.pointSize: 12
    backgroundColor: Theme.colorEmptyTimelineBg
    legend.labelColor: Theme.colorText
    // Beside the pie, one entry a line: the panel is narrow, and a row of four would be cut.
    legend.alignment: Qt.AlignRight
    antialiasing: true
    dropShadowEnabled: true
    margins.top: 2
    margins.bottom: 2
    margins.left: 2
    margins.right: 2

    PieSeries {
        id: pie
        size: 0.9
    }

    onValuesChanged: showValues()
    Component.onCompleted: showValues()

    // The slices, made once, then given the new values.
    function showValues() {
        for (let i = 0; i < labels.length; ++i) {
            let slice = i < pie.count ? pie.at(i) : null
            if (!slice) {
                slice = pie.append(labels[i], 0)
                slice.labelPosition = PieSlice.LabelInsideHorizontal
                slice.labelColor = Theme.colorText
                slice.borderWidth = 2
            }
            slice.value = values.length > i ? values[i] : 0
            // An empty slice's label would lie on its neighbour's.
            slice.labelVisible = slice.value > 0
        }
    }

    // The value of a slice, for tests.
    function sliceValue(label) {
        return pie.find(label) ? pie.find(label).value : -1
    }
}
