.pragma library

// The timeline's rules that need no pixels: block widths, drop zones, the play head's
// scrolling and the waiting text. Zoom and ruler are the time axes' (TimeRuler.js).

// Milliseconds per pixel when the application starts.
var initialResolution = 80

// Width of a block's left edge that takes drops without acting on them.
var inertDropWidth = 10
// Distance from the panel's right edge at which the play head starts pushing the view.
var playHeadMargin = 20

function blockWidth(duration, resolution) {
    return resolution > 0 ? duration / resolution : 0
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

// Where a block's thumbnail starts: 10 pixels into a body wide enough for it, else centred,
// so that a narrow block shows the middle of its slide (where the stimulus is) rather than
// the slide's left margin.
var thumbnailMargin = 10
function thumbnailX(bodyWidth, thumbnailWidth) {
    return Math.min(thumbnailMargin, (bodyWidth - thumbnailWidth) / 2)
}
