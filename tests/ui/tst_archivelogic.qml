import QtQuick 2.12
import QtTest 1.12
import "qrc:/logic/Archive.js" as Archive
import "qrc:/logic/Selection.js" as Selection
import "qrc:/logic/Tags.js" as Tags
import "qrc:/logic/Texts.js" as Texts

// The archive browsers' rules, as tables.
TestCase {
    name: "ArchiveLogic"

    function test_breakBeforeSuffix_data() {
        return [
            { tag: "suffix", name: "tone_440Hz.wav", text: "tone_440Hz\u200B.wav" },
            { tag: "last dot only", name: "a.b.png", text: "a.b\u200B.png" },
            { tag: "no suffix", name: "notes", text: "notes" },
            { tag: "hidden file", name: ".wav", text: ".wav" }
        ]
    }
    function test_breakBeforeSuffix(data) {
        compare(Archive.breakBeforeSuffix(data.name), data.text)
    }

    function test_columns_data() {
        return [
            { tag: "exact", width: 360, cell: 120, columns: 3 },
            { tag: "partial cell", width: 479, cell: 120, columns: 3 },
            { tag: "narrower than a cell", width: 50, cell: 120, columns: 1 },
            { tag: "no width yet", width: 0, cell: 100, columns: 1 }
        ]
    }
    function test_columns(data) {
        compare(Selection.columns(data.width, data.cell), data.columns)
    }

    // Cells of 100 x 100 in 3 columns, 8 items: rows 0-2 hold 0 1 2 / 3 4 5 / 6 7.
    function test_indicesInBand_data() {
        return [
            { tag: "inside one cell", band: Qt.rect(110, 110, 20, 20), indices: [4] },
            { tag: "a point", band: Qt.rect(150, 50, 0, 0), indices: [1] },
            { tag: "across a row", band: Qt.rect(50, 20, 200, 10), indices: [0, 1, 2] },
            { tag: "a block", band: Qt.rect(150, 150, 100, 100), indices: [4, 5, 7] },
            { tag: "touching edges only", band: Qt.rect(100, 100, 0, 0), indices: [4] },
            { tag: "up to an edge", band: Qt.rect(10, 10, 90, 90), indices: [0] },
            { tag: "past the last item", band: Qt.rect(210, 210, 50, 50), indices: [] },
            { tag: "beyond the columns", band: Qt.rect(290, 10, 200, 10), indices: [2] },
            { tag: "above the grid", band: Qt.rect(10, -50, 10, 40), indices: [] },
            { tag: "everything", band: Qt.rect(-10, -10, 500, 500), indices: [0, 1, 2, 3, 4, 5, 6, 7] }
        ]
    }
    function test_indicesInBand(data) {
        compare(Selection.indicesInBand(data.band, 8, 3, 100, 100), data.indices)
    }

    function test_spanned() {
        const r = Selection.spanned(50, 80, 10, 20)
        compare([r.x, r.y, r.width, r.height], [10, 20, 40, 60])
    }

    function test_autoScroll_data() {
        return [
            { tag: "above", y: -1, direction: -1 },
            { tag: "top edge", y: 0, direction: 0 },
            { tag: "inside", y: 150, direction: 0 },
            { tag: "bottom edge", y: 300, direction: 0 },
            { tag: "below", y: 301, direction: 1 }
        ]
    }
    function test_autoScroll(data) {
        compare(Selection.autoScrollDirection(data.y, 300), data.direction)
    }

    function test_scrolled_data() {
        return [
            { tag: "page down", from: 0, delta: 300, to: 300 },
            { tag: "page down at the end", from: 600, delta: 300, to: 700 },
            { tag: "page up at the top", from: 100, delta: -300, to: 0 },
            { tag: "content shorter than the view", from: 0, delta: 300, to: 0, content: 200 }
        ]
    }
    function test_scrolled(data) {
        const content = data.content !== undefined ? data.content : 1000
        compare(Selection.scrolled(data.from, data.delta, 300, content), data.to)
    }

    function test_tiles_data() {
        const photo = { sourcePath: "file:///a/0f.jpg", name: "0f.jpg", originalFileName: "cat.jpg", tags: ["All", "pets"] }
        const untagged = { sourcePath: "file:///a/1e.wav", name: "1e.wav", originalFileName: "beep.wav", tags: [] }
        const slide = { sourcePath: "file:///s/rest.vql", name: "rest", thumbnailPath: "file:///s/Thumbnails/rest.jpg", tags: ["All"] }
        const bare = { sourcePath: "file:///s/x.vql", name: "x", thumbnailPath: "", tags: [] }
        return [
            { tag: "image", kind: 1, item: photo, picture: "file:///a/0f.jpg", caption: "cat.jpg", light: false,
              tooltip: "cat.jpg\nTags: All, pets" },
            { tag: "audio without tags", kind: 2, item: untagged, picture: "qrc:/images/speaker.png", caption: "beep.wav",
              light: false, tooltip: "beep.wav\nTags: -" },
            { tag: "text", kind: 3, item: photo, picture: "qrc:/images/writing.png", caption: "cat.jpg", light: false,
              tooltip: "cat.jpg\nTags: All, pets" },
            { tag: "slide", kind: 4, item: slide, picture: "file:///s/Thumbnails/rest.jpg", caption: "rest", light: false,
              tooltip: "Name: rest\nTags: All" },
            { tag: "slide without thumbnail", kind: 4, item: bare, picture: "qrc:/images/document.png", caption: "x",
              light: true, tooltip: "Name: x\nTags: " }
        ]
    }
    function test_tiles(data) {
        compare(Archive.picture(data.kind, data.item), data.picture)
        compare(Archive.caption(data.kind, data.item), data.caption)
        compare(Archive.captionOnLight(data.kind, data.item), data.light)
        compare(Archive.tooltip(data.kind, data.item), data.tooltip)
    }

    function test_tileState_data() {
        return [
            { tag: "selected and shown", kind: 1, thumbnail: "", selected: true, shown: true, state: "selected" },
            { tag: "selected, browser hidden", kind: 1, thumbnail: "", selected: true, shown: false, state: "plain" },
            { tag: "not selected", kind: 1, thumbnail: "", selected: false, shown: true, state: "plain" },
            { tag: "slide without thumbnail", kind: 4, thumbnail: "", selected: false, shown: true, state: "light" },
            { tag: "selected slide without thumbnail", kind: 4, thumbnail: "", selected: true, shown: true, state: "selected" },
            { tag: "slide with thumbnail", kind: 4, thumbnail: "file:///t.jpg", selected: false, shown: true, state: "plain" }
        ]
    }
    function test_tileState(data) {
        compare(Archive.tileState(data.kind, { thumbnailPath: data.thumbnail }, data.selected, data.shown), data.state)
    }

    function test_kinds_data() {
        return [
            { tag: "images", kind: 1, desc: "Images", dragType: "image", cell: [120, 140], tile: [100, 120] },
            { tag: "audio", kind: 2, desc: "Audio", dragType: "audio", cell: [100, 100], tile: [90, 70] },
            { tag: "text", kind: 3, desc: "Text", dragType: "text", cell: [120, 140], tile: [100, 120] },
            { tag: "slides", kind: 4, desc: "Slide", dragType: "image", cell: [120, 140], tile: [120, 70] }
        ]
    }
    function test_kinds(data) {
        const kind = Archive.kind(data.kind)
        compare(kind.desc, data.desc)
        compare(kind.dragType, data.dragType)
        compare([kind.cellWidth, kind.cellHeight], data.cell)
        compare([kind.tileWidth, kind.tileHeight], data.tile)
    }

    function test_dragData() {
        const item = { sourcePath: "file:///a/0f.jpg", name: "0f.jpg", md5: "0f", originalFileName: "cat.jpg" }
        compare(Archive.dragData(1, item),
                { type: "image", sourcePath: "file:///a/0f.jpg", sourceName: "0f.jpg", md5: "0f", originalFileName: "cat.jpg" })
    }

    function test_droppedItems() {
        const dragged = { type: "image", sourcePath: "p2", sourceName: "n2", md5: "m2", originalFileName: "o2" }
        compare(Archive.droppedItems(dragged, []), [dragged], "an empty selection drops the dragged item")
        const first = { sourcePath: "p1", name: "n1", md5: "m1", originalFileName: "o1" }
        const second = { sourcePath: "p2", name: "n2", md5: "m2", originalFileName: "o2" }
        compare(Archive.droppedItems(dragged, [first, second]),
                [{ type: "image", sourcePath: "p1", sourceName: "n1", md5: "m1", originalFileName: "o1" }, dragged],
                "the selection in list order, first item first")
    }

    function test_deleteText_data() {
        return [
            { tag: "nothing selected", count: 0, text: "Delete" },
            { tag: "one", count: 1, text: "Delete" },
            { tag: "several", count: 2, text: "Delete Elements" }
        ]
    }
    function test_deleteText(data) {
        compare(Archive.deleteText(data.count), data.text)
    }

    function test_partition_data() {
        return [
            { tag: "two items", lists: [["a", "b"], ["a", "c"]], common: ["a"], partial: ["b", "c"] },
            { tag: "one item", lists: [["All", "x"]], common: ["All", "x"], partial: [] },
            { tag: "first met order", lists: [["c", "a"], ["a", "b", "c"]], common: ["c", "a"], partial: ["b"] },
            { tag: "nothing in common", lists: [["a"], ["b"], []], common: [], partial: ["a", "b"] },
            { tag: "duplicates counted once", lists: [["a", "a"], ["a"]], common: ["a"], partial: [] },
            { tag: "no items", lists: [], common: [], partial: [] }
        ]
    }
    function test_partition(data) {
        const split = Tags.partition(data.lists)
        compare(split.common, data.common)
        compare(split.partial, data.partial)
    }

    function test_toggledFilter_data() {
        return [
            { tag: "check into empty", filter: [], name: "a", checked: true, result: ["a"] },
            { tag: "check appends", filter: ["a"], name: "b", checked: true, result: ["a", "b"] },
            { tag: "uncheck removes", filter: ["a", "b"], name: "a", checked: false, result: ["b"] },
            { tag: "uncheck removes the first only", filter: ["a", "b", "a"], name: "a", checked: false, result: ["b", "a"] },
            { tag: "uncheck an absent tag", filter: ["a"], name: "z", checked: false, result: ["a"] }
        ]
    }
    function test_toggledFilter(data) {
        const before = Array.from(data.filter)
        compare(Tags.toggledFilter(data.filter, data.name, data.checked), data.result)
        compare(data.filter, before, "the filter given is left alone")
    }

    function test_hasTrash() {
        verify(!Tags.hasTrash("All"))
        verify(Tags.hasTrash("all"))
        verify(Tags.hasTrash("faces"))
    }

    function test_itemsByPath() {
        const a = { sourcePath: "a" }
        const b = { sourcePath: "b" }
        const c = { sourcePath: "c" }
        compare(Tags.itemsByPath(["c", "a", "gone"], [a, b, null, c]), [c, a])
    }

    function test_nameAction_data() {
        return [
            { tag: "new name", name: "notes", exists: false, action: "create" },
            { tag: "name in use", name: "notes", exists: true, action: "confirm" },
            { tag: "empty", name: "", exists: false, action: "ignore" },
            { tag: "blanks only", name: "   ", exists: false, action: "ignore" }
        ]
    }
    function test_nameAction(data) {
        compare(Texts.nameAction(data.name, data.exists), data.action)
    }

    function test_canAddText() {
        verify(!Texts.canAddText(""))
        verify(Texts.canAddText(" "))
        verify(Texts.canAddText("+"))
    }
}
