.pragma library

// Zoom and ruler of the time axes (timeline and log window): resolution in milliseconds per
// pixel, one tick per TR.

var finestResolution = 10

// The zoom step at a resolution: coarser steps at coarser resolutions.
function zoomStep(resolution) {
    if (resolution > 200)
        return 50
    if (resolution > 100)
        return 20
    if (resolution > 50)
        return 10
    if (resolution > 30)
        return 5
    return 2
}

// The resolution after one wheel step: forward zooms in, down to exactly the finest
// resolution; backward zooms out without limit.
function zoomed(resolution, forward) {
    const step = zoomStep(resolution)
    if (!forward)
        return resolution + step
    return resolution - step <= finestResolution ? finestResolution : resolution - step
}

// Every how many ticks one is long and labelled, by the tick width in pixels.
function labelEvery(tickWidth) {
    if (tickWidth < 3)
        return 50
    if (tickWidth < 5)
        return 20
    if (tickWidth < 10)
        return 8
    if (tickWidth < 20)
        return 4
    if (tickWidth < 40)
        return 3
    if (tickWidth < 80)
        return 2
    return 1
}

// The ticks between fromX and toX (ruler pixels): { x, long, ms } with ms the time of the
// tick. A label reaches 20 pixels left of its tick, so ticks just before fromX are included.
function ticks(trDuration, resolution, fromX, toX) {
    const result = []
    if (!(trDuration > 0) || !(resolution > 0))
        return result
    const width = trDuration / resolution
    const every = labelEvery(width)
    const first = Math.max(0, Math.floor((fromX - 80) / width))
    for (let i = first; i * width <= toX; ++i)
        result.push({ x: i * width, long: i % every === 0, ms: i * trDuration })
    return result
}

// Where a long tick's label starts: "0" clear of the axis's first tick and edge, the others
// 20 pixels left of their tick.
function labelX(ms, tickX) {
    return ms === 0 ? tickX + 6 : tickX - 20
}

// A tick's label: "0" at the start, else its clock time ("00:06.000").
function label(ms) {
    return ms === 0 ? "0" : clock(ms)
}

// "mm:ss.zzz" of a time in milliseconds, minutes wrapping at the hour as the run's clock does.
function clock(ms) {
    const total = Math.max(0, Math.floor(ms))
    const minutes = Math.floor(total / 60000) % 60
    const seconds = Math.floor(total / 1000) % 60
    return pad(minutes, 2) + ":" + pad(seconds, 2) + "." + pad(total % 1000, 3)
}

function pad(value, digits) {
    let text = String(value)
    while (text.length < digits)
        text = "0" + text
    return text
}
