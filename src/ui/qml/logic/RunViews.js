.pragma library

// Rules of the preview panel, the run window and the statistics panel that need no pixels.

// Width over height of the presentation: the second screen's when the run goes there, else
// the editing size's. Rectangles as a QRect reaches QML.
function presentationRatio(expandSecondScreen, secondScreen, editingSize) {
    const area = expandSecondScreen ? secondScreen : editingSize
    return area.height > 0 ? area.width / area.height : 1
}

// The largest size of that ratio that fits a pane, as the slide editor fits its canvas.
function fitAspect(paneWidth, paneHeight, ratio) {
    if (ratio <= 0)
        return { width: 0, height: 0 }
    if (paneHeight > paneWidth / ratio)
        return { width: paneWidth, height: paneWidth / ratio }
    return { width: paneHeight * ratio, height: paneHeight }
}

// The run goes full screen on the second screen only when there is one and the setting
// asks for it (with the setting off the controller reports a single screen).
function secondScreenMode(screenCount, expandSecondScreen) {
    return screenCount > 1 && expandSecondScreen
}

// Whether the run window lies over the main window, hiding its waiting text and its "View
// Log": always when the run shares the main window's screen, otherwise when the two
// rectangles overlap (the main window moved onto the run's screen). Rectangles as x, y,
// width, height.
function runWindowCoversMain(screenCount, expandSecondScreen, runRect, mainRect) {
    if (!secondScreenMode(screenCount, expandSecondScreen))
        return true
    return runRect.x < mainRect.x + mainRect.width && mainRect.x < runRect.x + runRect.width
        && runRect.y < mainRect.y + mainRect.height && mainRect.y < runRect.y + runRect.height
}

// Where the run window goes: full screen on the second screen, or an ordinary window of
// the editing size less 100 pixels each way at the presentation rectangle's corner.
function runWindowGeometry(screenCount, expandSecondScreen, secondScreen, editingSize) {
    if (secondScreenMode(screenCount, expandSecondScreen))
        return { fullScreen: true, x: secondScreen.x, y: secondScreen.y, width: secondScreen.width, height: secondScreen.height }
    return {
        fullScreen: false,
        x: secondScreen.x,
        y: secondScreen.y,
        width: Math.max(1, editingSize.width - 100),
        height: Math.max(1, editingSize.height - 100)
    }
}

// The project's length in TRs, a fraction when it is not a whole number of TRs.
function trCountText(totalDuration, trDuration) {
    return trDuration > 0 ? String(totalDuration / trDuration) : "0"
}

// Percentages of rest and stimulus slides; both 0 without slides.
function slideBalance(slideCount, restCount) {
    if (slideCount <= 0)
        return { rest: 0, stimulus: 0 }
    const rest = restCount * 100 / slideCount
    return { rest: rest, stimulus: 100 - rest }
}

// One kind's percentage of all elements on the timeline.
function elementShare(count, allElements) {
    return count > 0 && allElements > 0 ? count * 100 / allElements : 0
}

// How often the main window shows a run's progress and clock, which the engine advances
// every millisecond. Each redraw of the main window holds up the GUI thread, which brings the
// run window's slide changes to its next frame: during a real run it is redrawn four times a
// second (measured by bench_runwindow before frames were stamped); a preview stamps nothing and
// moves smoothly.
function runDisplayInterval(preview) {
    return preview ? 40 : 250
}

// What the statistics panel and a waiting run say when no button of the chosen device can be
// logged (the placeholder "No User Input Device", a device without buttons, or none at all);
// "" when presses are logged.
function responseNotice(currentUserDevice, userDevices) {
    const buttons = userDevices && currentUserDevice ? userDevices[currentUserDevice] : undefined
    if (buttons && Object.keys(buttons).length > 0)
        return ""
    return "Button presses will not be logged: no response device is chosen (Project > Settings)."
}

// Said in the run tool bar and by a waiting run while the application delivers the pulses.
var emulatedPulsesNotice = "Emulated pulses: not for scanning"

// Where the photodiode's square of size lies in a window of width x height, by the
// preference's corner (1 top left, 2 top right, 3 bottom left, 4 bottom right).
function photodiodeSquare(corner, width, height, size) {
    const right = corner === 2 || corner === 4
    const bottom = corner === 3 || corner === 4
    return { x: right ? width - size : 0, y: bottom ? height - size : 0 }
}

// The largest onset lateness of a run is off when it exceeds the one refresh any frame may
// take to show a switch (and a millisecond more for the clock's whole milliseconds). A run
// that measured no screen (frameIntervalMs 0) has nothing off.
function onsetLatenessOff(latenessMs, frameIntervalMs) {
    return frameIntervalMs > 0 && latenessMs > frameIntervalMs + 1
}

// Which slides of a run are made as items while slide current shows: the one before it (whose
// last frame is still to be drawn), it, and those that start less than lookaheadMs after it,
// at least the next two. starts holds each slide's planned start (ms). Gives {first, last},
// inclusive; empty (last < first) for no slides.
function preparedRange(starts, current, lookaheadMs) {
    const count = starts.length
    if (count === 0)
        return { first: 0, last: -1 }
    const at = Math.max(0, Math.min(current, count - 1))
    let last = Math.min(count - 1, at + 2)
    while (last + 1 < count && starts[last + 1] - starts[at] < lookaheadMs)
        ++last
    return { first: Math.max(0, at - 1), last: last }
}

// The planned starts of slides of the given lengths (ms), one after the other from 0.
function plannedStarts(durations) {
    const starts = []
    let at = 0
    for (let i = 0; i < durations.length; ++i) {
        starts.push(at)
        at += Math.max(0, durations[i])
    }
    return starts
}
