import QtQuick 2.12
import QtTest 1.12
import "qrc:/logic/About.js" as About
import "qrc:/logic/DeviceButtons.js" as DeviceButtons
import "qrc:/logic/LogTracks.js" as LogTracks
import "qrc:/logic/Preferences.js" as Preferences
import "qrc:/logic/SerialPorts.js" as SerialPorts
import "qrc:/logic/TimeRuler.js" as TimeRuler

// The rules of the dialogs, as tables.
TestCase {
    name: "DialogLogic"

    function test_numberInRange_data() {
        const d = Preferences.durationRange
        const s = Preferences.editSizeRange
        const n = Preferences.dummyScanRange
        return [
            { tag: "TR inside", text: "2000", range: d, value: 2000 },
            { tag: "TR at the bottom", text: "100", range: d, value: 100 },
            { tag: "TR at the top", text: "50000", range: d, value: 50000 },
            { tag: "TR of 5 ms", text: "5", range: d, value: null },
            { tag: "TR above the top", text: "50001", range: d, value: null },
            { tag: "empty", text: "", range: d, value: null },
            { tag: "blanks around", text: " 400 ", range: d, value: 400 },
            { tag: "not a number", text: "4s", range: d, value: null },
            { tag: "fraction", text: "400.5", range: d, value: null },
            { tag: "group separator", text: "1,000", range: d, value: null },
            { tag: "negative", text: "-400", range: d, value: null },
            { tag: "20-pixel size", text: "20", range: s, value: null },
            { tag: "largest size", text: "100000", range: s, value: 100000 },
            { tag: "no dummy scans", text: "0", range: n, value: 0 },
            { tag: "too many dummy scans", text: "101", range: n, value: null }
        ]
    }
    function test_numberInRange(data) {
        compare(Preferences.numberInRange(data.text, data.range), data.value)
        compare(Preferences.inRange(data.text, data.range), data.value !== null)
    }

    function test_imageSource_data() {
        return [
            { tag: "resource", image: "qrc:/images/red_cross.png", source: "qrc:/images/red_cross.png" },
            { tag: "archive file", image: "ab12.png", source: "file:///home/ann/Archive/Images/ab12.png" },
            { tag: "nothing", image: "", source: "" }
        ]
    }
    function test_imageSource(data) {
        compare(Preferences.imageSource(data.image, "/home/ann/Archive/Images"), data.source)
    }

    function test_fileUrl_data() {
        return [
            { tag: "Unix path", path: "/opt/vorelian/UserLicense.pdf", url: "file:///opt/vorelian/UserLicense.pdf" },
            { tag: "Windows path", path: "C:/Program Files/Vorelian/UserLicense.pdf", url: "file:///C:/Program Files/Vorelian/UserLicense.pdf" }
        ]
    }
    function test_fileUrl(data) {
        compare(Preferences.fileUrl(data.path), data.url)
    }

    function test_pictureUrl_data() {
        return [
            { tag: "local path", source: "/home/ann/Archive/Images/ab12.png", url: "file:///home/ann/Archive/Images/ab12.png" },
            { tag: "file address", source: "file:////home/ann/Archive/Images/ab12.png", url: "file:////home/ann/Archive/Images/ab12.png" },
            { tag: "resource", source: "qrc:/images/red_cross.png", url: "qrc:/images/red_cross.png" },
            { tag: "nothing", source: "", url: "" }
        ]
    }
    function test_pictureUrl(data) {
        compare(Preferences.pictureUrl(data.source), data.url)
    }

    function test_chosenImage_data() {
        return [
            { tag: "archive item", name: "ab12.png", path: "/home/ann/Archive/Images/ab12.png", image: "ab12.png" },
            { tag: "resource named qrc", name: "qrc:/images/red_cross.png", path: "qrc:/images/red_cross.png", image: "qrc:/images/red_cross.png" },
            { tag: "resource named by its file", name: "red_cross.png", path: "qrc:/images/red_cross.png", image: "qrc:/images/red_cross.png" }
        ]
    }
    function test_chosenImage(data) {
        compare(Preferences.chosenImage(data.name, data.path), data.image)
    }

    function test_deviceNames() {
        // Button texts that look like numbers must not jump ahead, as they do among the keys
        // of a script object.
        const devices = { "No User Input Device": {}, "box": {}, "10": {}, "9": {}, "Box": {} }
        compare(Preferences.deviceNames(devices), ["10", "9", "Box", "No User Input Device", "box"])
        compare(Preferences.deviceNames(undefined), [])
    }

    function test_keyAction_data() {
        const ids = ["1", ""]
        return [
            { tag: "new text", key: Qt.Key_2, text: "2", ids: ids, action: "assign" },
            { tag: "text in use", key: Qt.Key_1, text: "1", ids: ids, action: "refuse" },
            { tag: "space", key: Qt.Key_Space, text: " ", ids: ids, action: "assign" },
            { tag: "arrow", key: Qt.Key_Left, text: "", ids: ["1"], action: "refuse" },
            { tag: "function key", key: Qt.Key_F2, text: "", ids: ["1"], action: "refuse" },
            { tag: "Delete", key: Qt.Key_Delete, text: "\u007f", ids: ["1"], action: "refuse" },
            { tag: "Ctrl+A", key: Qt.Key_A, text: "\u0001", ids: ["1"], action: "refuse" },
            { tag: "Backspace", key: Qt.Key_Backspace, text: "\b", ids: ids, action: "clear" },
            { tag: "Escape", key: Qt.Key_Escape, text: "\u001b", ids: ids, action: "pass" },
            { tag: "Return", key: Qt.Key_Return, text: "\r", ids: ids, action: "pass" },
            { tag: "Enter", key: Qt.Key_Enter, text: "\r", ids: ids, action: "pass" },
            { tag: "Tab", key: Qt.Key_Tab, text: "\t", ids: ids, action: "pass" }
        ]
    }
    function test_keyAction(data) {
        compare(DeviceButtons.keyAction(data.key, data.text, data.ids), data.action)
    }

    function test_buttonList() {
        const rows = [
            { buttonId: "1", friendlyName: "Left" },
            { buttonId: "", friendlyName: "cleared" },
            { buttonId: "2", friendlyName: "" },
            { buttonId: "", friendlyName: "" }
        ]
        compare(DeviceButtons.buttonList(rows), ["1@@-@@Left", "2@@-@@"])
        // A serial box's release byte follows its name; a keyboard has none.
        rows[0].release = "a"
        compare(DeviceButtons.buttonList(rows, true), ["1@@-@@Left@@-@@a", "2@@-@@"])
        compare(DeviceButtons.buttonList(rows, false), ["1@@-@@Left", "2@@-@@"])
    }

    function test_rowsOf() {
        compare(DeviceButtons.rowsOf({ "b": "Right", "10": "", "9": "Nine" }),
                [{ buttonId: "10", friendlyName: "", release: "" }, { buttonId: "9", friendlyName: "Nine", release: "" },
                 { buttonId: "b", friendlyName: "Right", release: "" }])
        compare(DeviceButtons.rowsOf({ "1": "Left", "2": "" }, { "1": "a" }),
                [{ buttonId: "1", friendlyName: "Left", release: "a" }, { buttonId: "2", friendlyName: "", release: "" }])
    }

    function test_serialCode_data() {
        return [
            { tag: "character", text: "a", valid: true },
            { tag: "decimal", text: "97", valid: true },
            { tag: "hexadecimal", text: "0x61", valid: true },
            { tag: "over a byte", text: "256", valid: false },
            { tag: "word", text: "ab", valid: false },
            { tag: "bad hexadecimal", text: "0xg1", valid: false },
            { tag: "beyond Latin-1", text: "\u20ac", valid: false }
        ]
    }
    function test_serialCode(data) {
        compare(SerialPorts.codeValid(data.text), data.valid)
    }

    function test_serialDefaults() {
        compare(SerialPorts.withDefaults({}),
                { port: "", baudRate: 9600, dataBits: 8, parity: "none", stopBits: "1" })
        // As the store gives them back: numbers as text.
        compare(SerialPorts.withDefaults({ port: "/dev/ttyUSB0", baudRate: "115200", dataBits: "7", parity: "even", stopBits: "2" }),
                { port: "/dev/ttyUSB0", baudRate: 115200, dataBits: 7, parity: "even", stopBits: "2" })
        compare(SerialPorts.withDefaults({ baudRate: 1234, parity: "odd-ish" }).baudRate, 9600)
    }

    function test_nameAcceptable_data() {
        return [
            { tag: "a name", name: "Box", ok: true },
            { tag: "empty", name: "", ok: false },
            { tag: "blanks", name: "   ", ok: false },
            { tag: "the placeholder", name: "No User Input Device", ok: false }
        ]
    }
    function test_nameAcceptable(data) {
        compare(DeviceButtons.nameAcceptable(data.name, Preferences.noDevice), data.ok)
    }

    function test_zoom_data() {
        return [
            { tag: "start, in", from: 80, forward: true, to: 70 },
            { tag: "start, out", from: 80, forward: false, to: 90 },
            { tag: "above 200, in", from: 250, forward: true, to: 200 },
            { tag: "at 200, in", from: 200, forward: true, to: 180 },
            { tag: "above 100, out", from: 101, forward: false, to: 121 },
            { tag: "at 50, in", from: 50, forward: true, to: 45 },
            { tag: "at 30, in", from: 30, forward: true, to: 28 },
            { tag: "12 in gives exactly 10", from: 12, forward: true, to: 10 },
            { tag: "11 in stops at 10", from: 11, forward: true, to: 10 },
            { tag: "10 in stays", from: 10, forward: true, to: 10 },
            { tag: "no limit out", from: 5000, forward: false, to: 5050 }
        ]
    }
    function test_zoom(data) {
        compare(TimeRuler.zoomed(data.from, data.forward), data.to)
    }

    function test_labelEvery_data() {
        return [
            { width: 2.9, every: 50 }, { width: 3, every: 20 }, { width: 4.9, every: 20 },
            { width: 5, every: 8 }, { width: 10, every: 4 }, { width: 20, every: 3 },
            { width: 25, every: 3 }, { width: 40, every: 2 }, { width: 79, every: 2 },
            { width: 80, every: 1 }
        ].map(function (row) { row.tag = "width " + row.width; return row })
    }
    function test_labelEvery(data) {
        compare(TimeRuler.labelEvery(data.width), data.every)
    }

    function test_ticks() {
        // TR 2000 at 80 ms per pixel: ticks 25 pixels apart, every third long and labelled.
        const ticks = TimeRuler.ticks(2000, 80, 0, 160)
        compare(ticks.length, 7)
        compare(ticks.map(function (t) { return t.x }), [0, 25, 50, 75, 100, 125, 150])
        compare(ticks.map(function (t) { return t.long }), [true, false, false, true, false, false, true])
        compare(ticks.filter(function (t) { return t.long }).map(function (t) { return TimeRuler.label(t.ms) }),
                ["0", "00:06.000", "00:12.000"])
        // A stretch further on begins a little before its left edge, for the labels.
        const later = TimeRuler.ticks(2000, 80, 1000, 1100)
        verify(later[0].x <= 1000 - 20)
        compare(later[later.length - 1].x, 1100)
        compare(TimeRuler.ticks(0, 80, 0, 500), [])
        compare(TimeRuler.ticks(-1, 80, 0, 500), [])
    }

    function test_clock_data() {
        return [
            { tag: "zero", ms: 0, text: "00:00.000" },
            { tag: "milliseconds", ms: 7, text: "00:00.007" },
            { tag: "a minute and more", ms: 61234, text: "01:01.234" },
            { tag: "an hour wraps", ms: 3600000, text: "00:00.000" },
            { tag: "59:59.999", ms: 3599999, text: "59:59.999" }
        ]
    }
    function test_clock(data) {
        compare(TimeRuler.clock(data.ms), data.text)
    }

    function test_label_data() {
        return [
            { tag: "start", ms: 0, label: "0" },
            { tag: "seconds", ms: 6000, label: "00:06.000" },
            { tag: "milliseconds", ms: 2500, label: "00:02.500" },
            { tag: "minutes", ms: 754321, label: "12:34.321" },
            { tag: "an hour wraps as mm does", ms: 3600000 + 61000, label: "01:01.000" }
        ]
    }
    function test_label(data) {
        compare(TimeRuler.label(data.ms), data.label)
    }

    function record(name, type, times, extra, element) {
        return {
            referenceObjectName: name, logSourceType: type, extraData: extra || {}, sourceElement: element || null,
            startTime: times[0], endTime: times[0] + times[1], deltaTime: times[1],
            effectiveStartTime: times[2], effectiveEndTime: times[2] + times[3], effectiveDeltaTime: times[3]
        }
    }

    function test_orderedTracks() {
        const media = {
            "2": [record("2", 2, [100, 50, -1, -1])],
            "words.txt": [record("words.txt", 0, [0, 400, 3, 400])],
            "blue.png": [record("blue.png", 0, [0, 200, 2, 201]), record("blue.png", 0, [400, 200, 403, 199])],
            "1": [record("1", 2, [50, 20, -1, -1])],
            "empty": []
        }
        const tracks = LogTracks.orderedTracks(media)
        compare(tracks.map(function (t) { return t.name }), ["blue.png", "words.txt", "1", "2"])
        compare(tracks[0].records.length, 2)
        compare(LogTracks.orderedTracks({}), [])
    }

    function test_bar_data() {
        const r = record("red.png", 0, [400, 200, 416, 184])
        return [
            { tag: "planned, both shown", kind: "planned", p: true, e: true, bar: { visible: true, x: 5, width: 2.5, y: 0, height: 25 } },
            { tag: "effective, both shown", kind: "effective", p: true, e: true, bar: { visible: true, x: 5.2, width: 2.3, y: 25, height: 25 } },
            { tag: "planned alone fills the row", kind: "planned", p: true, e: false, bar: { visible: true, x: 5, width: 2.5, y: 0, height: 50 } },
            { tag: "effective alone fills the row", kind: "effective", p: false, e: true, bar: { visible: true, x: 5.2, width: 2.3, y: 0, height: 50 } },
            { tag: "planned hidden", kind: "planned", p: false, e: true, bar: { visible: false, x: 5, width: 2.5, y: 0, height: 50 } },
            { tag: "effective hidden", kind: "effective", p: true, e: false, bar: { visible: false, x: 5.2, width: 2.3, y: 0, height: 50 } }
        ].map(function (row) { row.record = r; return row })
    }
    function test_bar(data) {
        compare(LogTracks.bar(data.kind, data.record, 80, data.p, data.e, 50), data.bar)
    }

    function test_barWithoutTime() {
        // A response has no effective time.
        const press = record("1", 2, [100, 50, -1, -1])
        verify(!LogTracks.bar("effective", press, 80, true, true, 50).visible)
        verify(LogTracks.bar("planned", press, 80, true, true, 50).visible)
    }

    function test_trackLabelAndIcon_data() {
        const image = { type: 0, image: "file:///a/red.png", fillMode: 2 }
        return [
            { tag: "image", r: record("red.png", 0, [0, 1, 0, 1], {}, image), label: "red.png", icon: { source: "file:///a/red.png", fillMode: 2 } },
            { tag: "sound", r: record("tone.wav", 0, [0, 1, 0, 1], {}, { type: 2 }), label: "tone.wav", icon: { source: "qrc:/images/001-speaker-filled-audio-tool.png", fillMode: 1 } },
            { tag: "text", r: record("words.txt", 0, [0, 1, 0, 1], {}, { type: 3 }), label: "words.txt", icon: { source: "qrc:/images/002-font.png", fillMode: 1 } },
            { tag: "named button", r: record("1", 2, [0, 1, -1, -1], { device: "Box", friendlyName: "Left" }), label: "Left", icon: { source: "qrc:/images/usb-cable.png", fillMode: 1 } },
            { tag: "unnamed button", r: record("2", 2, [0, 1, -1, -1], { device: "Box", friendlyName: "" }), label: "2", icon: { source: "qrc:/images/usb-cable.png", fillMode: 1 } },
            // Its run copy deleted by the next run's start, before the lists are announced.
            { tag: "deleted record", r: null, label: "", icon: { source: "", fillMode: 1 } }
        ]
    }
    function test_trackLabelAndIcon(data) {
        compare(LogTracks.trackLabel(data.r), data.label)
        compare(LogTracks.trackIcon(data.r), data.icon)
    }

    function test_tips() {
        const shown = record("red.png", 1, [400, 200, 416, 184])
        compare(LogTracks.slideTip(shown),
                "Name:       red.png\n\nStart Time: 400\nEnd Time:   600\nDelta Time: 200"
                + "\n\nEffective Start Time: 416\nEffective End Time:   600\nEffective Delta Time: 184")
        compare(LogTracks.plannedTip(shown), "Name:       red.png\n\nStart Time: 400\nEnd Time:   600\nDelta Time: 200")
        compare(LogTracks.effectiveTip(shown),
                "Name:                 red.png\n\nEffective Start Time: 416\nEffective End Time:   600\nEffective Delta Time: 184")
        const press = record("1", 2, [100, 50, -1, -1], { device: "Box", friendlyName: "Left" })
        compare(LogTracks.slideTip(press), "Device:       Box\nButton:       Left\n\nStart Time: 100\nEnd Time:   150\nDelta Time: 50")
    }

    function test_axisEnd() {
        const tracks = [{ name: "red.png", records: [record("red.png", 0, [0, 400, 2, 410])] }]
        const slides = [record("s", 1, [0, 500, 1, 499])]
        compare(LogTracks.axisEnd(600, tracks, slides), 600)
        // A stopped run has no length: the records set the axis.
        compare(LogTracks.axisEnd(0, tracks, slides), 500)
        compare(LogTracks.axisEnd(0, [], []), 0)
    }

    function test_linkLine_data() {
        return [
            { tag: "no address: the name alone", name: "Orvik", url: "", line: "Orvik" },
            { tag: "address: a link", name: "Orvik", url: "https://orvik.example/", line: "<a href=\"https://orvik.example/\">Orvik</a>" },
            { tag: "markup kept out", name: "A & B", url: "https://x.example/?a=1&b=\"2\"", line: "<a href=\"https://x.example/?a=1&amp;b=&quot;2&quot;\">A &amp; B</a>" }
        ]
    }
    function test_linkLine(data) {
        compare(About.linkLine(data.name, data.url), data.line)
    }
}
