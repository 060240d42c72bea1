import QtQuick 2.12
import "qrc:/logic/RunViews.js" as RunViews

// Shows the run copies of the timeline over the presentation's background colour. The run
// engine makes one copy visible at a time; each item follows its copy. Items are made only
// for the slides about to show (a few seconds ahead) and let go once shown, so that a run of
// thousands of slides costs what a short one does.
Rectangle {
    id: viewport

    // The run window's viewport: it shows real runs only (a preview stays in the preview
    // panel), and its frames stamp when slides and elements reached the screen.
    property bool runWindow: false
    // How far ahead of the slide on screen items are made (ms).
    property int lookaheadMs: 5000
    // The items made now, in run order (a copy whose document was refused has none).
    property var slideItems: []

    // A slide item became visible; handled in the same turn, so that whatever it changes
    // reaches the same frame as the slide.
    signal slideShown()

    // The run's copies and their planned starts, and the items made, by copy index.
    property var copies: []
    property var starts: []
    property var itemAt: ({})
    property int shownIndex: 0

    color: appCore.preferences.windowBgColor
    clip: true

    Connections {
        target: appCore.run

        function onStartPrefetch() {
            viewport.showRunCopies()
        }
        function onRunningChanged(running) {
            if (!running)
                viewport.release()
        }
    }

    function showRunCopies() {
        release()
        if (runWindow && appCore.run.preview)
            return
        copies = appCore.runtimeSlides
        const durations = []
        for (let i = 0; i < copies.length; ++i) {
            durations.push(copies[i].duration)
            copies[i].visibleChanged.connect(advanceOn)
        }
        starts = RunViews.plannedStarts(durations)
        prepare(0)
        // Drawn once before the trigger, so that the first frames cost what later ones do.
        if (runWindow)
            appCore.views.prerenderRuntimeSlides(slideItems)
    }

    // A copy became visible or hidden: the window of items moves on with the run, which
    // only goes forward (looked for from the last slide shown, not through the whole run).
    function advanceOn() {
        for (let i = shownIndex; i < copies.length; ++i) {
            if (copies[i].visible) {
                shownIndex = i
                prepare(i)
                return
            }
        }
    }

    function prepare(current) {
        const range = RunViews.preparedRange(starts, current, lookaheadMs)
        const kept = {}
        for (const key in itemAt) {
            const index = Number(key)
            if (index >= range.first || !canRelease(index))
                kept[index] = itemAt[index]
            else if (itemAt[index])
                itemAt[index].destroy()
        }
        for (let i = range.first; i <= range.last; ++i) {
            if (kept[i] === undefined)
                make(i, kept)
        }
        itemAt = kept
        const made = []
        for (let j = 0; j < copies.length; ++j) {
            if (itemAt[j] !== undefined && itemAt[j] !== null)
                made.push(itemAt[j])
        }
        slideItems = made
    }

    function make(index, into) {
        // A copy that cannot be shown leaves the background showing; the run's timing goes
        // on without it (null: not tried again).
        const item = appCore.views.instantiateRuntimeSlide(copies[index], viewport, runWindow)
        into[index] = item
        if (item && runWindow)
            item.visibleChanged.connect(function() {
                if (item.visible)
                    viewport.slideShown()
            })
    }

    // An item goes once its slide is hidden on screen too: the run window's frame that hid it
    // has stamped its end, or it was never shown.
    function canRelease(index) {
        const item = itemAt[index]
        if (!item)
            return true
        if (item.visible)
            return false
        const record = copies[index].infoLog
        return !runWindow || !record || record.effectiveEndTime >= 0 || record.effectiveStartTime < 0
    }

    function release() {
        for (let i = 0; i < copies.length; ++i)
            copies[i].visibleChanged.disconnect(advanceOn)
        for (const key in itemAt) {
            if (itemAt[key])
                itemAt[key].destroy()
        }
        itemAt = {}
        shownIndex = 0
        copies = []
        starts = []
        slideItems = []
    }
}
