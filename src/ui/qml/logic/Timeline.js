.pragma library

// The timeline's rules that need no pixels: zoom, block widths, the ruler's ticks, drop
// zones, the play head's scrolling and the clock texts.

// Milliseconds per pixel when the application starts, and the finest zoom.
var initialResolution = 80
var finestResolution = 10

// Width of a block's left edge that takes drops without acting on them.
var inertDropWidth = 10
// Distance from the panel's right edge at which the play head starts pushing the view.
var playHeadMargin = 20

// How far one wheel notch moves the resolution: coarse steps when zoomed out.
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

// The resolution after one wheel notch: forward zooms in, down to the finest resolution;
// backward zooms out without limit.
function zoom(resolution, forward) {
    const step = zoomStep(resolution)
    if (!forward)
        return resolution + step
    const finer = resolution - step
    return finer <= finestResolution ? finestResolution : finer
}

function blockWidth(duration, resolution) {
    return resolution > 0 ? duration / resolution : 0
}

// Every how many ticks one is long and labelled, for ticks tickWidth pixels apart.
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

// "mm:ss.zzz" of a time in milliseconds, minutes wrapping at the hour as the run's clock does.
function clockText(msec) {
    const total = Math.max(0, Math.floor(msec))
    const minutes = Math.floor(total / 60000) % 60
    const seconds = Math.floor(total / 1000) % 60
    const millis = total % 1000
    return (minutes < 10 ? "0" : "") + minutes + ":" + (seconds < 10 ? "0" : "") + seconds + "."
            + (millis < 100 ? "0" : "") + (millis < 10 ? "0" : "") + millis
}

// The ticks of one TR each that lie between fromX and toX (pixels of the ruler), as
// { index, x, long, label }; label is empty for short ticks.
function rulerTicks(trDuration, resolution, fromX, toX) {
    const ticks = []
    if (trDuration <= 0 || resolution <= 0)
        return ticks
    const width = trDuration / resolution
    const every = labelEvery(width)
    for (let i = Math.max(0, Math.ceil(fromX / width)); i * width <= toX; ++i) {
        const labelled = i % every === 0
        ticks.push({
            index: i,
            x: i * width,
            long: labelled,
            label: !labelled ? "" : (i === 0 ? "0" : clockText(i * trDuration))
        })
    }
    return ticks
}

// What a drop at x pixels from a block's left edge does: "none" on the edge, else "replace".
function dropZone(x) {
    return x < inertDropWidth ? "none" : "replace"
}

// How far to scroll right when the play head reaches x (pixels of the panel, whose width is
// given): only within the panel's last pixels, so that it stays in view.
function autoScrollBy(x, width) {
    const edge = width - playHeadMargin
    return x >= edge && x < width ? x - edge : 0
}

// The text over the timeline while a run waits for the scanner.
function waitingText(countDown, dummyScanCount) {
    if (countDown.length === 0)
        return "Waiting for RM to start"
    return dummyScanCount > 0 ? "Waiting for Dummy Scan to end: " + countDown : "Waiting..."
}

// Width of the stimulus/rest line, and the height at which its middle runs in a block's
// upper lane: 10 pixels from the lane's top for a stimulus slide, from its bottom for rest.
var lineWidth = 3
function lineLevel(stimulus, laneHeight) {
    return stimulus ? 10 + lineWidth / 2 : laneHeight - 10 - lineWidth / 2
}

// Drag key of a picked-up timeline block, which reorders instead of dropping a slide.
var blockDragKey = "timelineBlock"
