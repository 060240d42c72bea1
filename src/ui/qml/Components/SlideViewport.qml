import QtQuick 2.12

// Shows the run copies of the timeline over the presentation's background colour: one item
// per copy, made when the controller announces the copies and destroyed when the run ends.
// The run engine makes one copy visible at a time; each item follows its copy.
Rectangle {
    id: viewport

    // The run window's viewport: it shows real runs only (a preview stays in the preview
    // panel), and its items report when slides and elements actually became visible.
    property bool runWindow: false
    // The items shown, in run order (a copy whose document was refused has none).
    property var slideItems: []

    // A slide item became visible; handled in the same turn, so that whatever it changes
    // reaches the same frame as the slide.
    signal slideShown()

    color: appCore.windowBgColor
    clip: true

    Connections {
        target: appCore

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
        if (runWindow && appCore.preview)
            return
        const made = []
        const copies = appCore.runtimeSlides
        for (let i = 0; i < copies.length; ++i) {
            // A copy that cannot be shown leaves the background showing; the run's timing
            // goes on without it.
            const item = appCore.instantiateRuntimeSlide(copies[i], viewport, runWindow)
            if (!item)
                continue
            if (runWindow)
                item.visibleChanged.connect(function() {
                    if (item.visible)
                        viewport.slideShown()
                })
            made.push(item)
        }
        slideItems = made
    }

    function release() {
        for (const item of slideItems)
            item.destroy()
        slideItems = []
    }
}
