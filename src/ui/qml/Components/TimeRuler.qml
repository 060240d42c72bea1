import QtQuick 2.12
import "qrc:/logic/TimeRuler.js" as TimeRuler

// The time ruler of a time axis: one tick per TR, with long, labelled ticks as often as the
// zoom allows. It paints the stretch of the axis that begins at offset and is as wide as
// itself, so a long run never needs a canvas as long as the run.
Canvas {
    id: timeRuler

    // Milliseconds per pixel.
    property real resolution: 80
    property real trDuration: appCore.timeline.currentProjectTRDuration
    // The axis pixel shown at the ruler's left edge.
    property real offset: 0

    onResolutionChanged: requestPaint()
    onTrDurationChanged: requestPaint()
    onOffsetChanged: requestPaint()
    onWidthChanged: requestPaint()
    onHeightChanged: requestPaint()

    onPaint: {
        const ctx = getContext("2d")
        ctx.reset()
        ctx.strokeStyle = Theme.colorText
        ctx.fillStyle = Theme.colorText
        ctx.lineWidth = 1
        ctx.font = "10px sans-serif"
        ctx.beginPath()
        const ticks = TimeRuler.ticks(trDuration, resolution, offset, offset + width)
        for (const tick of ticks) {
            const x = Math.round(tick.x - offset) + 0.5
            ctx.moveTo(x, 0)
            ctx.lineTo(x, height - (tick.long ? 12 : 20))
        }
        ctx.stroke()
        for (const tick of ticks) {
            if (!tick.long)
                continue
            const x = Math.round(tick.x - offset)
            ctx.fillText(TimeRuler.label(tick.ms), TimeRuler.labelX(tick.ms, x), height - 3)
        }
    }
}
