import QtQuick 2.12
import QtTest 1.12
import "qrc:/logic/SlideCanvas.js" as SlideCanvas
import "qrc:/logic/SlidePanels.js" as SlidePanels

// The slide editor's rules without pixels, as tables.
TestCase {
    name: "SlideEditorLogic"

    readonly property var fullHd: ({ x: 0, y: 0, width: 1920, height: 1080 })
    readonly property var xga: ({ x: 0, y: 0, width: 1024, height: 768 })

    function test_aspectRatio_data() {
        return [
            { tag: "second screen", expand: true, ratio: 1920 / 1080 },
            { tag: "editing size", expand: false, ratio: 1024 / 768 }
        ]
    }
    function test_aspectRatio(data) {
        compare(SlideCanvas.aspectRatio(data.expand, fullHd, xga), data.ratio)
        compare(SlideCanvas.aspectRatio(true, { width: 0, height: 0 }, xga), 1, "no screen yet")
    }

    function test_fitCanvas_data() {
        return [
            { tag: "tall pane: as wide as the pane", w: 600, h: 800, ratio: 16 / 9, cw: 600, ch: 337.5 },
            { tag: "wide pane: as high as the pane", w: 1200, h: 540, ratio: 16 / 9, cw: 960, ch: 540 },
            { tag: "exact fit", w: 960, h: 540, ratio: 16 / 9, cw: 960, ch: 540 },
            { tag: "square pane, 4:3", w: 400, h: 400, ratio: 4 / 3, cw: 400, ch: 300 },
            { tag: "collapsed pane", w: 0, h: 300, ratio: 16 / 9, cw: 0, ch: 0 }
        ]
    }
    function test_fitCanvas(data) {
        const size = SlideCanvas.fitCanvas(data.w, data.h, data.ratio)
        compare(size.width, data.cw)
        compare(size.height, data.ch)
    }

    // Canvas 960 x 540 of a 1920 x 1080 presentation: half scale on both axes.
    function test_mapping_data() {
        return [
            { tag: "drop point", canvas: { x: 100, y: 50 }, stored: { x: 200, y: 100 } },
            { tag: "rounded to the nearest pixel", canvas: { x: 100.3, y: 50.8 }, stored: { x: 201, y: 102 } },
            { tag: "whole canvas", canvas: { x: 0, y: 0, width: 960, height: 540 }, stored: { x: 0, y: 0, width: 1920, height: 1080 } },
            { tag: "size only", canvas: { width: 160, height: 120 }, stored: { width: 320, height: 240 } }
        ]
    }
    function test_mapping(data) {
        const ratio = SlideCanvas.ratios(960, 540, fullHd)
        compare(ratio.x, 0.5)
        compare(ratio.y, 0.5)
        compare(SlideCanvas.toStored(data.canvas, ratio), data.stored)
    }

    function test_toCanvasRoundTrip() {
        // An awkward canvas: every stored value comes back after the trip canvas and back.
        const ratio = SlideCanvas.ratios(733, 412.3125, fullHd)
        const stored = { x: 1237, y: 381, width: 319, height: 241 }
        compare(SlideCanvas.toStored(SlideCanvas.toCanvas(stored, ratio), ratio), stored)
    }

    function test_moved_data() {
        const r = { x: 100, y: 100, width: 160, height: 120 }
        return [
            { tag: "inside", rect: r, dx: 20, dy: -30, x: 120, y: 70 },
            { tag: "past the left edge stops on it", rect: r, dx: -150, dy: 0, x: 0, y: 100 },
            { tag: "past the right edge stops on it", rect: r, dx: 900, dy: 0, x: 800, y: 100 },
            { tag: "past the bottom edge stops on it", rect: r, dx: 10, dy: 500, x: 110, y: 420 },
            { tag: "each axis on its own", rect: r, dx: -500, dy: 40, x: 0, y: 140 }
        ]
    }
    function test_moved(data) {
        const to = SlideCanvas.moved(data.rect, data.dx, data.dy, 960, 540)
        compare(to.x, data.x)
        compare(to.y, data.y)
        compare(to.width, data.rect.width)
        compare(to.height, data.rect.height)
    }

    function test_dropPosition_data() {
        const screen = { width: 1920, height: 1080 }
        return [
            { tag: "inside", at: { x: 200, y: 100 }, screen: screen, x: 200, y: 100 },
            { tag: "over the right edge", at: { x: 1700, y: 100 }, screen: screen, x: 1600, y: 100 },
            { tag: "over the bottom edge", at: { x: 200, y: 1000 }, screen: screen, x: 200, y: 840 },
            { tag: "over the corner", at: { x: 1919, y: 1079 }, screen: screen, x: 1600, y: 840 },
            { tag: "exactly fitting", at: { x: 1600, y: 840 }, screen: screen, x: 1600, y: 840 },
            { tag: "area smaller than a container", at: { x: 50, y: 50 }, screen: { width: 300, height: 200 }, x: 0, y: 0 }
        ]
    }
    function test_dropPosition(data) {
        const to = SlideCanvas.dropPosition(data.at, data.screen)
        compare(to.x, data.x)
        compare(to.y, data.y)
    }

    function test_resized_data() {
        const r = { x: 100, y: 100, width: 160, height: 120 }
        return [
            { tag: "right edge grows", handle: "right", dx: 40, dy: 99, to: { x: 100, y: 100, width: 200, height: 120 } },
            { tag: "left edge shifts and shrinks", handle: "left", dx: 30, dy: 0, to: { x: 130, y: 100, width: 130, height: 120 } },
            { tag: "top edge", handle: "top", dx: 50, dy: -20, to: { x: 100, y: 80, width: 160, height: 140 } },
            { tag: "corner moves two edges", handle: "bottomRight", dx: 10, dy: 20, to: { x: 100, y: 100, width: 170, height: 140 } },
            { tag: "down to 24 pixels", handle: "right", dx: -136, dy: 0, to: { x: 100, y: 100, width: 24, height: 120 } },
            { tag: "narrower than 24 refused", handle: "right", dx: -137, dy: 0, to: r },
            { tag: "left edge past the narrow limit refused", handle: "left", dx: 140, dy: 0, to: r },
            { tag: "left edge off the canvas refused", handle: "left", dx: -101, dy: 0, to: r },
            { tag: "right edge off the canvas refused", handle: "right", dx: 701, dy: 0, to: r },
            { tag: "bottom edge off the canvas refused", handle: "bottom", dx: 0, dy: 321, to: r },
            { tag: "bottom edge onto the canvas's edge", handle: "bottom", dx: 0, dy: 320, to: { x: 100, y: 100, width: 160, height: 440 } },
            { tag: "corner keeps the axis that fits", handle: "topLeft", dx: -101, dy: 10, to: { x: 100, y: 110, width: 160, height: 110 } },
            { tag: "unknown handle", handle: "middle", dx: 10, dy: 10, to: r }
        ]
    }
    function test_resized(data) {
        const r = { x: 100, y: 100, width: 160, height: 120 }
        compare(SlideCanvas.resized(data.handle, r, data.dx, data.dy, 960, 540), data.to)
    }

    function test_aligned_data() {
        const r = { x: 10, y: 20, width: 160, height: 120 }
        return [
            { tag: "vertical centre", position: 0, rect: r, place: { y: 210 } },
            { tag: "horizontal centre", position: 1, rect: r, place: { x: 400 } },
            { tag: "both", position: 2, rect: r, place: { x: 400, y: 210 } },
            { tag: "unknown request", position: 7, rect: r, place: {} }
        ]
    }
    function test_aligned(data) {
        compare(SlideCanvas.aligned(data.position, data.rect, 960, 540), data.place)
    }

    function test_gridColumns_data() {
        return [
            { n: 1, columns: 1 }, { n: 3, columns: 3 }, { n: 4, columns: 3 }, { n: 11, columns: 3 },
            { n: 12, columns: 4 }, { n: 15, columns: 4 }, { n: 16, columns: 5 }, { n: 19, columns: 5 },
            { n: 20, columns: 6 }, { n: 40, columns: 6 }
        ].map(row => Object.assign({ tag: row.n + " elements" }, row))
    }
    function test_gridColumns(data) {
        compare(SlideCanvas.gridColumns(data.n), data.columns)
    }

    function test_cellRect_data() {
        return [
            { tag: "one element fills the view", i: 0, n: 1, sub: 0, rect: { x: 0, y: 0, width: 300, height: 200 } },
            { tag: "second of two, side by side", i: 1, n: 2, sub: 0, rect: { x: 152.5, y: 5, width: 142.5, height: 190 } },
            { tag: "fourth of four: second row", i: 3, n: 4, sub: 0, rect: { x: 5, y: 102.5, width: 280 / 3, height: 92.5 } },
            { tag: "texts keep 20 pixels apart", i: 1, n: 2, sub: 3, rect: { x: 160, y: 5, width: 135, height: 190 } },
            { tag: "a single text has no margin", i: 0, n: 1, sub: 3, rect: { x: 0, y: 0, width: 300, height: 200 } }
        ]
    }
    function test_cellRect(data) {
        compare(SlideCanvas.cellRect(data.i, data.n, 300, 200, data.sub), data.rect)
    }

    function test_paintedRect() {
        compare(SlideCanvas.paintedRect(1, 100, 80, 60, 80), { x: 20, y: 0, width: 60, height: 80 }, "fit: centred")
        compare(SlideCanvas.paintedRect(0, 100, 80, 100, 80), { x: 0, y: 0, width: 100, height: 80 }, "stretch: the cell")
        compare(SlideCanvas.paintedRect(1, 100, 80, 0, 0), { x: 0, y: 0, width: 100, height: 80 }, "not loaded yet")
    }

    function test_thumbnailSize() {
        compare(SlideCanvas.thumbnailSize(1920 / 1080), { width: 300, height: 169 })
        compare(SlideCanvas.thumbnailSize(4 / 3), { width: 300, height: 225 })
    }

    function test_joins_data() {
        const images = { subType: 0 }
        return [
            { tag: "image on images", container: images, type: "image", joins: true },
            { tag: "sound on images gets its own", container: images, type: "audio", joins: false },
            { tag: "image on sounds gets its own", container: { subType: 2 }, type: "image", joins: false },
            { tag: "text on texts", container: { subType: 3 }, type: "text", joins: true },
            { tag: "empty container takes any kind", container: { subType: -1 }, type: "audio", joins: true },
            { tag: "no container", container: null, type: "image", joins: false },
            { tag: "unknown kind", container: images, type: "video", joins: false }
        ]
    }
    function test_joins(data) {
        compare(SlideCanvas.joins(data.container, data.type), data.joins)
    }

    function test_panelFor_data() {
        return [
            { tag: "nothing selected", container: null, panel: "slide" },
            { tag: "images", container: { type: 5, subType: 0 }, panel: "images" },
            { tag: "audio", container: { type: 5, subType: 2 }, panel: "audio" },
            { tag: "texts", container: { type: 5, subType: 3 }, panel: "text" },
            { tag: "empty container", container: { type: 5, subType: -1 }, panel: "" },
            { tag: "not a container", container: { type: 0, subType: 0 }, panel: "" }
        ]
    }
    function test_panelFor(data) {
        compare(SlidePanels.panelFor(data.container), data.panel)
    }

    function test_pageStrip_data() {
        return [
            { tag: "one element", n: 1, pages: 1, height: 30 },
            { tag: "two elements", n: 2, pages: 3, height: 30 },
            { tag: "six elements fill a row", n: 6, pages: 7, height: 30 },
            { tag: "seven elements", n: 7, pages: 8, height: 60 },
            { tag: "ten elements", n: 10, pages: 11, height: 60 },
            { tag: "fourteen elements", n: 14, pages: 15, height: 90 }
        ]
    }
    function test_pageStrip(data) {
        compare(SlidePanels.pageCount(data.n), data.pages)
        compare(SlidePanels.pageStripHeight(data.n), data.height)
    }

    function test_currentPage_data() {
        return [
            { tag: "one element, selected", n: 1, selected: 0, page: 0 },
            { tag: "several, none selected", n: 3, selected: -1, page: 0 },
            { tag: "several, third selected", n: 3, selected: 2, page: 3 }
        ]
    }
    function test_currentPage(data) {
        compare(SlidePanels.currentPage(data.n, data.selected), data.page)
    }

    function test_textChoices_data() {
        return [
            { tag: "Wrap Anywhere", choices: SlidePanels.wrapModes, entry: "Wrap Anywhere", value: 3 },
            { tag: "Wrap", choices: SlidePanels.wrapModes, entry: "Wrap", value: 4 },
            { tag: "No Wrap", choices: SlidePanels.wrapModes, entry: "No Wrap", value: 0 },
            { tag: "Left", choices: SlidePanels.horizontalAligns, entry: "Left", value: 1 },
            { tag: "Right", choices: SlidePanels.horizontalAligns, entry: "Right", value: 2 },
            { tag: "Centre across", choices: SlidePanels.horizontalAligns, entry: "Center", value: 4 },
            { tag: "Top", choices: SlidePanels.verticalAligns, entry: "Top", value: 32 },
            { tag: "Bottom", choices: SlidePanels.verticalAligns, entry: "Bottom", value: 64 },
            { tag: "Centre down", choices: SlidePanels.verticalAligns, entry: "Center", value: 128 }
        ]
    }
    function test_textChoices(data) {
        const index = data.choices.names.indexOf(data.entry)
        compare(SlidePanels.valueOf(data.choices, index), data.value)
        compare(SlidePanels.entryOf(data.choices, data.value), index)
    }

    function test_textChoiceWithoutEntry() {
        // As the slide document shows them: wrap mode 2 as no wrap, alignment 0 centred.
        compare(SlidePanels.wrapModes.names[SlidePanels.entryOf(SlidePanels.wrapModes, 2)], "No Wrap")
        compare(SlidePanels.verticalAligns.names[SlidePanels.entryOf(SlidePanels.verticalAligns, 0)], "Center")
    }

    function test_pixelSizeFromSlider_data() {
        return [
            { tag: "Max end", value: 1, size: 1 },
            { tag: "min end", value: 8, size: 8 },
            { tag: "whole part", value: 3.7, size: 3 },
            { tag: "below the range", value: 0.2, size: 1 }
        ]
    }
    function test_pixelSizeFromSlider(data) {
        compare(SlidePanels.pixelSizeFromSlider(data.value), data.size)
    }

    function test_textPixelSize() {
        compare(SlideCanvas.textPixelSize(100, 4), 25)
        compare(SlideCanvas.textPixelSize(100, 0), 100, "a divisor below 1 counts as 1")
    }

    function test_ranges_data() {
        return [
            { tag: "TR count 1", text: "1", range: SlidePanels.trCountRange, ok: true },
            { tag: "TR count 200", text: "200", range: SlidePanels.trCountRange, ok: true },
            { tag: "TR count 0", text: "0", range: SlidePanels.trCountRange, ok: false },
            { tag: "TR count 201", text: "201", range: SlidePanels.trCountRange, ok: false },
            { tag: "stop at the start", text: "1000", range: SlidePanels.stopRange(1000, 4000), ok: true },
            { tag: "stop before the start", text: "999", range: SlidePanels.stopRange(1000, 4000), ok: false },
            { tag: "stop after the slide", text: "4001", range: SlidePanels.stopRange(1000, 4000), ok: false },
            { tag: "start at the slide's end", text: "4000", range: SlidePanels.timeRange(4000), ok: true }
        ]
    }
    function test_ranges(data) {
        compare(SlidePanels.numberInRange(data.text, data.range) !== null, data.ok)
    }
}
