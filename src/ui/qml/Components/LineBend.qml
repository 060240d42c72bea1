import QtQuick 2.12
import "qrc:/logic/Timeline.js" as TimelineLogic

// One half of the curve by which a block's stimulus/rest line changes level at a boundary
// with a slide of the other kind. The whole curve runs from 20 pixels before the boundary to
// 20 after it, with its control points on the boundary at the old and the new level; each
// of the two blocks draws its own half. "first" is the half before the boundary (which lies
// at this item's right edge), "second" the half after it (at its left edge).
Canvas {
    id: bend

    property real fromLevel: 0
    property real toLevel: 0
    property string half: "first"

    width: 20
    height: parent ? parent.height : 0

    onFromLevelChanged: requestPaint()
    onToLevelChanged: requestPaint()
    onVisibleChanged: requestPaint()

    onPaint: {
        const ctx = getContext("2d")
        ctx.reset()
        const boundary = half === "first" ? width : 0
        ctx.strokeStyle = Theme.colorText
        ctx.lineWidth = TimelineLogic.lineWidth
        ctx.beginPath()
        ctx.moveTo(boundary - 20, fromLevel)
        ctx.bezierCurveTo(boundary, fromLevel, boundary, toLevel, boundary + 20, toLevel)
        ctx.stroke()
    }
}
