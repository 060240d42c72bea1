import QtQuick 2.12
import QtTest 1.12
import "qrc:/logic/Timeline.js" as TimelineLogic
import "qrc:/logic/RunViews.js" as RunViews

// The timeline's, the run views' and the statistics' rules, as tables.
TestCase {
    name: "RunViewsLogic"

    function test_blockWidth_data() {
        return [
            { tag: "4000 ms at the start", duration: 4000, resolution: 80, width: 50 },
            { tag: "one notch forward", duration: 4000, resolution: 70, width: 4000 / 70 },
            { tag: "finest", duration: 2000, resolution: 10, width: 200 }
        ]
    }
    function test_blockWidth(data) {
        compare(TimelineLogic.blockWidth(data.duration, data.resolution), data.width)
    }

    function test_dropZone_data() {
        return [
            { tag: "left edge", x: 0, zone: "none" },
            { tag: "last inert pixel", x: 9.5, zone: "none" },
            { tag: "first replacing pixel", x: 10, zone: "replace" },
            { tag: "middle", x: 40, zone: "replace" }
        ]
    }
    function test_dropZone(data) {
        compare(TimelineLogic.dropZone(data.x), data.zone)
    }

    function test_autoScrollBy_data() {
        return [
            { tag: "well inside", x: 500, by: 0 },
            { tag: "just before the margin", x: 979.5, by: 0 },
            { tag: "at the margin", x: 980, by: 0 },
            { tag: "in the margin", x: 990, by: 10 },
            { tag: "last pixel", x: 999, by: 19 },
            { tag: "past the panel", x: 1000, by: 0 }
        ]
    }
    function test_autoScrollBy(data) {
        compare(TimelineLogic.autoScrollBy(data.x, 1000), data.by)
    }

    function test_waitingText_data() {
        return [
            { tag: "start key", countDown: "", dummies: 3, text: "Waiting for RM to start" },
            { tag: "dummy scans", countDown: "00:07.532", dummies: 3, text: "Waiting for Dummy Scan to end: 00:07.532" },
            { tag: "countdown without dummy scans", countDown: "00:00.004", dummies: 0, text: "Waiting..." }
        ]
    }
    function test_waitingText(data) {
        compare(TimelineLogic.waitingText(data.countDown, data.dummies), data.text)
    }

    function test_thumbnailX_data() {
        return [
            { tag: "wide block", body: 200, thumbnail: 119, x: 10 },
            { tag: "just wide enough", body: 139, thumbnail: 119, x: 10 },
            { tag: "narrow block shows the middle", body: 50, thumbnail: 119, x: -34.5 },
            { tag: "block of nothing", body: 0, thumbnail: 119, x: -59.5 }
        ]
    }
    function test_thumbnailX(data) {
        compare(TimelineLogic.thumbnailX(data.body, data.thumbnail), data.x)
    }

    function test_lineLevel() {
        compare(TimelineLogic.lineLevel(true, 50), 11.5)
        compare(TimelineLogic.lineLevel(false, 50), 38.5)
    }

    function test_fitAspect_data() {
        return [
            { tag: "wide pane", w: 800, h: 300, ratio: 16 / 9, fw: 300 * 16 / 9, fh: 300 },
            { tag: "tall pane", w: 400, h: 600, ratio: 16 / 9, fw: 400, fh: 225 },
            { tag: "exact", w: 1366, h: 768, ratio: 1366 / 768, fw: 1366, fh: 768 }
        ]
    }
    function test_fitAspect(data) {
        const size = RunViews.fitAspect(data.w, data.h, data.ratio)
        fuzzyCompare(size.width, data.fw, 1e-9)
        fuzzyCompare(size.height, data.fh, 1e-9)
    }

    function test_presentationRatio() {
        const second = Qt.rect(1920, 0, 1280, 1024)
        const editing = Qt.rect(0, 0, 1366, 768)
        compare(RunViews.presentationRatio(true, second, editing), 1280 / 1024)
        compare(RunViews.presentationRatio(false, second, editing), 1366 / 768)
    }

    function test_runWindowGeometry_data() {
        const second = Qt.rect(1920, 0, 1280, 1024)
        const centred = Qt.rect(277, 156, 1366, 768)
        const editing = Qt.rect(0, 0, 1366, 768)
        return [
            { tag: "two screens, setting on", screens: 2, expand: true, second: second, full: true, g: [1920, 0, 1280, 1024] },
            { tag: "setting off: one screen reported", screens: 1, expand: false, second: centred, full: false, g: [277, 156, 1266, 668] },
            { tag: "setting on, one screen", screens: 1, expand: true, second: centred, full: false, g: [277, 156, 1266, 668] },
            { tag: "two screens, setting off", screens: 2, expand: false, second: centred, full: false, g: [277, 156, 1266, 668] }
        ].map(row => Object.assign(row, { editing: editing }))
    }
    function test_runWindowGeometry(data) {
        const g = RunViews.runWindowGeometry(data.screens, data.expand, data.second, data.editing)
        compare(g.fullScreen, data.full)
        compare([g.x, g.y, g.width, g.height], data.g)
    }

    function test_runWindowCoversMain_data() {
        const main = Qt.rect(0, 0, 1920, 1080)
        const second = Qt.rect(1920, 0, 1280, 1024)
        const centred = Qt.rect(277, 156, 1266, 668)
        return [
            { tag: "one screen", screens: 1, expand: false, run: centred, main: main, covers: true },
            { tag: "setting on, one screen", screens: 1, expand: true, run: centred, main: main, covers: true },
            // Whatever the windows' places: a window manager may move either.
            { tag: "one screen, apart", screens: 1, expand: false, run: Qt.rect(3000, 0, 10, 10), main: main, covers: true },
            { tag: "second screen", screens: 2, expand: true, run: second, main: main, covers: false },
            { tag: "second screen, edges touching", screens: 2, expand: true, run: second, main: Qt.rect(0, 0, 1920, 1080), covers: false },
            { tag: "main window moved onto the second screen", screens: 2, expand: true, run: second, main: Qt.rect(1900, 100, 800, 600), covers: true },
            { tag: "two screens, setting off", screens: 2, expand: false, run: centred, main: main, covers: true }
        ]
    }
    function test_runWindowCoversMain(data) {
        compare(RunViews.runWindowCoversMain(data.screens, data.expand, data.run, data.main), data.covers)
    }

    function test_trCountText_data() {
        return [
            { tag: "a fraction", total: 5000, tr: 2000, text: "2.5" },
            { tag: "whole", total: 20000, tr: 2000, text: "10" },
            { tag: "empty timeline", total: 0, tr: 2000, text: "0" },
            { tag: "no TR yet", total: 4000, tr: -1, text: "0" }
        ]
    }
    function test_trCountText(data) {
        compare(RunViews.trCountText(data.total, data.tr), data.text)
    }

    function test_photodiodeSquare_data() {
        return [
            { tag: "top left", corner: 1, x: 0, y: 0 },
            { tag: "top right", corner: 2, x: 1240, y: 0 },
            { tag: "bottom left", corner: 3, x: 0, y: 984 },
            { tag: "bottom right", corner: 4, x: 1240, y: 984 }
        ]
    }
    function test_photodiodeSquare(data) {
        const at = RunViews.photodiodeSquare(data.corner, 1280, 1024, 40)
        compare(at.x, data.x)
        compare(at.y, data.y)
    }

    function test_preparedRange_data() {
        const even = RunViews.plannedStarts([1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000])
        return [
            { tag: "first slide: five seconds ahead", starts: even, current: 0, first: 0, last: 4 },
            { tag: "keeps the one before", starts: even, current: 3, first: 2, last: 7 },
            { tag: "near the end", starts: even, current: 9, first: 8, last: 9 },
            { tag: "long slides: still the next two", starts: RunViews.plannedStarts([20000, 20000, 20000, 20000]),
              current: 0, first: 0, last: 2 },
            { tag: "short slides: all within the window", starts: RunViews.plannedStarts([20, 20, 20, 20, 20, 20]),
              current: 1, first: 0, last: 5 },
            { tag: "no slides", starts: [], current: 0, first: 0, last: -1 }
        ]
    }
    function test_preparedRange(data) {
        const range = RunViews.preparedRange(data.starts, data.current, 5000)
        compare(range.first, data.first)
        compare(range.last, data.last)
    }

    function test_onsetLatenessOff_data() {
        return [
            { tag: "within a refresh", lateness: 16, interval: 1000 / 60, off: false },
            { tag: "a refresh and the clock's rounding", lateness: 17, interval: 1000 / 60, off: false },
            { tag: "a frame late", lateness: 34, interval: 1000 / 60, off: true },
            { tag: "no screen measured", lateness: 400, interval: 0, off: false }
        ]
    }
    function test_onsetLatenessOff(data) {
        compare(RunViews.onsetLatenessOff(data.lateness, data.interval), data.off)
    }

    function test_slideBalance_data() {
        return [
            { tag: "no slides", slides: 0, rest: 0, r: 0, s: 0 },
            { tag: "one of four at rest", slides: 4, rest: 1, r: 25, s: 75 },
            { tag: "all at rest", slides: 3, rest: 3, r: 100, s: 0 }
        ]
    }
    function test_slideBalance(data) {
        const balance = RunViews.slideBalance(data.slides, data.rest)
        compare(balance.rest, data.r)
        compare(balance.stimulus, data.s)
    }

    function test_elementShare() {
        compare(RunViews.elementShare(2, 8), 25)
        compare(RunViews.elementShare(0, 8), 0)
        compare(RunViews.elementShare(3, 0), 0)
    }

    function test_responseNotice_data() {
        const devices = { "No User Input Device": {}, "Keyboard": { "1": "", "2": "" }, "Empty": {} }
        const notice = "Button presses will not be logged: no response device is chosen (Project > Settings)."
        return [
            { tag: "a device with buttons", device: "Keyboard", devices: devices, notice: "" },
            { tag: "the placeholder", device: "No User Input Device", devices: devices, notice: notice },
            { tag: "a device without buttons", device: "Empty", devices: devices, notice: notice },
            { tag: "a device no longer there", device: "Box", devices: devices, notice: notice },
            { tag: "none chosen yet", device: "", devices: devices, notice: notice },
            { tag: "no table yet", device: "Keyboard", devices: undefined, notice: notice }
        ]
    }
    function test_responseNotice(data) {
        compare(RunViews.responseNotice(data.device, data.devices), data.notice)
    }
}
