import QtQuick 2.12
import QtTest 1.12
import "qrc:/logic/Window.js" as WindowLogic
import "qrc:/logic/Fields.js" as Fields
import "qrc:/logic/ProjectFiles.js" as ProjectFiles

// The interface's pure rules, as tables.
TestCase {
    name: "Logic"

    function test_title_data() {
        return [
            { tag: "new project", file: "", saved: true, title: "Vorelian" },
            { tag: "new project changed", file: "", saved: false, title: "Vorelian*" },
            { tag: "saved project", file: "/data/study.kpx", saved: true, title: "Vorelian - /data/study.kpx" },
            { tag: "saved project changed", file: "/data/study.kpx", saved: false, title: "Vorelian - /data/study.kpx*" }
        ]
    }
    function test_title(data) {
        compare(WindowLogic.windowTitle(data.file, data.saved), data.title)
    }

    function test_centredOn_data() {
        return [
            { tag: "full HD at the origin", screen: Qt.rect(0, 0, 1920, 1080), x: 320, y: 156 },
            { tag: "screen right of another", screen: Qt.rect(1920, 0, 1920, 1080), x: 2240, y: 156 },
            { tag: "screen above and left", screen: Qt.rect(-1280, -1024, 1280, 1024), x: -1280, y: -896 },
            { tag: "odd size rounds down", screen: Qt.rect(0, 0, 1281, 769), x: 0, y: 0 },
            { tag: "screen smaller than the window", screen: Qt.rect(0, 0, 1024, 600), x: -128, y: -84 }
        ]
    }
    function test_centredOn(data) {
        const corner = WindowLogic.centredOn(data.screen, 1280, 768)
        compare(corner.x, data.x)
        compare(corner.y, data.y)
    }

    function test_verdictChange_data() {
        return [
            { tag: "acceptable text", text: "500", visible: true, acceptable: true, shown: true, report: true },
            { tag: "refused text", text: "5", visible: true, acceptable: false, shown: true, report: false },
            { tag: "empty, refused", text: "", visible: true, acceptable: false, shown: true, report: false },
            { tag: "empty, accepted", text: "", visible: true, acceptable: true, shown: true, report: false },
            { tag: "hidden field keeps its look", text: "5", visible: false, acceptable: false, shown: false, report: null },
            { tag: "hidden empty field", text: "", visible: false, acceptable: false, shown: true, report: false }
        ]
    }
    function test_verdictChange(data) {
        const change = Fields.verdictChange(data.text, data.visible, data.acceptable)
        compare(change.showVerdict, data.shown)
        compare(change.report, data.report)
    }

    function test_savedNotice_data() {
        return [
            { tag: "one file", files: ["/data/run 1.xlsx"], text: "Saved run 1.xlsx in /data", folder: "file:///data" },
            { tag: "a pair", files: ["/d/s_events.tsv", "/d/s_events.json"],
              text: "Saved s_events.tsv and its .json in /d", folder: "file:///d" },
            { tag: "files of other names", files: ["/d/a.tsv", "/d/b.json"], text: "Saved a.tsv and b.json in /d", folder: "file:///d" },
            { tag: "at the root", files: ["/run.xlsx"], text: "Saved run.xlsx in /", folder: "file:///" },
            { tag: "Windows folder", files: ["C:/Users/ann/study.ekpx"], text: "Saved study.ekpx in C:/Users/ann",
              folder: "file:///C:/Users/ann" },
            { tag: "Windows drive root", files: ["C:/study.ekpx"], text: "Saved study.ekpx in C:/", folder: "file:///C:/" },
            { tag: "nothing written", files: [], text: "", folder: "" }
        ]
    }
    function test_savedNotice(data) {
        const notice = ProjectFiles.savedNotice(data.files)
        compare(notice.text, data.text)
        compare(notice.folder, data.folder)
    }

    function test_rangeProblem_data() {
        const tr = { label: "TR", text: "2000", range: { bottom: 100, top: 50000 } }
        const scans = { label: "Dummy Scan Cycles", text: "3", range: { bottom: 0, top: 100 } }
        const with_ = function (field, change) { return Object.assign({}, field, change) }
        return [
            { tag: "all in range", fields: [tr, scans], problem: "" },
            { tag: "below the range", fields: [with_(tr, { text: "5" }), scans],
              problem: "TR takes a whole number from 100 to 50000." },
            { tag: "above the range", fields: [tr, with_(scans, { text: "101" })],
              problem: "Dummy Scan Cycles takes a whole number from 0 to 100." },
            { tag: "empty", fields: [tr, with_(scans, { text: "" })],
              problem: "Dummy Scan Cycles takes a whole number from 0 to 100." },
            { tag: "not a whole number", fields: [with_(tr, { text: "2000.5" })],
              problem: "TR takes a whole number from 100 to 50000." },
            { tag: "the first refused field is named", fields: [with_(tr, { text: "5" }), with_(scans, { text: "101" })],
              problem: "TR takes a whole number from 100 to 50000." },
            { tag: "a field not shown does not count", fields: [with_(tr, { text: "5", shown: false }), scans], problem: "" },
            { tag: "a shown field does", fields: [with_(tr, { text: "5", shown: true })],
              problem: "TR takes a whole number from 100 to 50000." },
            { tag: "no fields", fields: [], problem: "" }
        ]
    }
    function test_rangeProblem(data) {
        compare(Fields.rangeProblem(data.fields), data.problem)
    }

    function test_folderOf_data() {
        return [
            { tag: "file in a folder", url: "file:///data/study.kpx", folder: "file:///data" },
            { tag: "nested folders", url: "file:///home/ann/fmri/run 1.kpx", folder: "file:///home/ann/fmri" },
            { tag: "file at the root", url: "file:///study.kpx", folder: "file:///" },
            { tag: "Windows drive root", url: "file:///C:/study.kpx", folder: "file:///C:/" },
            { tag: "Windows folder", url: "file:///C:/Users/ann/study.ekpx", folder: "file:///C:/Users/ann" }
        ]
    }
    function test_folderOf(data) {
        compare(ProjectFiles.folderOf(data.url), data.folder)
    }

    function test_projectFileModes_data() {
        return [
            { tag: "open", title: "Open Project", filters: ["Vorelian files (*.kpx *.ekpx)", "All files (*.*)"], existing: true },
            { tag: "save", title: "Save Project", filters: ["Vorelian files (*.kpx)", "All files (*.*)"], existing: false },
            { tag: "export", title: "Save Project", filters: ["Vorelian files (*.ekpx)", "All files (*.*)"], existing: false }
        ]
    }
    function test_projectFileModes(data) {
        const setup = ProjectFiles.setup(data.tag)
        compare(setup.title, data.title)
        compare(setup.nameFilters, data.filters)
        compare(setup.selectExisting, data.existing)
    }
}
