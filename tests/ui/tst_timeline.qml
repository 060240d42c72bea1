import QtQuick 2.12
import QtQuick.Controls 2.12
import QtTest 1.12
import "qrc:/Components"

// The timeline panel on its own, with library slides dragged in by a drag source of the
// test's own that carries the library's drag data.
TestCase {
    id: testCase
    name: "TimeLine"
    width: 1000
    height: 220
    visible: true
    when: windowShown

    property var timeLine: null

    Component {
        id: timelineComponent
        TimeLine {
            width: testCase.width
            height: testCase.height
        }
    }

    // A library tile: dragged inside the window and dropped where it is released.
    Component {
        id: libraryTile
        Rectangle {
            property string sourcePath
            width: 20
            height: 20
            z: 1000
            color: "orange"
            Drag.active: tileMouse.drag.active
            Drag.dragType: Drag.Internal
            Drag.hotSpot.x: 10
            Drag.hotSpot.y: 10
            Drag.mimeData: { "type": "image", "sourcePath": sourcePath, "sourceName": "", "md5": "", "originalFileName": "" }
            MouseArea {
                id: tileMouse
                anchors.fill: parent
                drag.target: parent
                drag.smoothed: false
                onReleased: parent.Drag.drop()
            }
        }
    }

    function libraryEntry(name) {
        for (const entry of appCore.library.templateSlides())
            if (entry.name === name)
                return entry
        return null
    }

    function makeLibrarySlide(name, trCount, stimulus) {
        appCore.library.editTemplateSlide()
        appCore.library.tempSlide.templateSlide = true
        appCore.library.tempSlide.trCount = trCount
        appCore.library.tempSlide.stimulus = stimulus
        appCore.library.acceptTempSlide(name)
        tryVerify(function() { return libraryEntry(name) !== null && !appCore.loading }, 10000)
    }

    function initTestCase() {
        makeLibrarySlide("rest", 2, false)
        makeLibrarySlide("faces", 2, true)
        makeLibrarySlide("houses", 2, true)
        appCore.library.editTemplateSlide()
    }

    function init() {
        appCore.project.newProject()
        appCore.timeline.editCurrentProjectTRDuration(2000)
        appCore.selection.clear()
        timeLine = createTemporaryObject(timelineComponent, testCase)
        verify(timeLine)
    }

    function cleanup() {
        appCore.run.stopAdministration()
        tryCompare(appCore.run, "running", false, 10000)
        appCore.selection.clear()
        appCore.preferences.dummyScanCount = 0
    }

    // Adds library slides and waits until the track has laid them out.
    function add(names) {
        for (const name of names)
            appCore.timeline.addSlideToTimeLine(libraryEntry(name).sourcePath)
        waitForRendering(timeLine)
    }

    function timelineNames() {
        const names = []
        for (let i = 0; i < appCore.timeline.count; ++i)
            names.push(appCore.timeline.slideAt(i).originalFileName)
        return names
    }

    function block(i) {
        const found = findChild(timeLine, "timelineBlock" + i)
        verify(found, "block " + i)
        return found
    }

    // Drags a library tile from the window's top-left corner to (x, y) of the timeline.
    function dropLibrarySlide(name, x, y) {
        const tile = createTemporaryObject(libraryTile, testCase, { sourcePath: libraryEntry(name).sourcePath })
        const target = timeLine.mapToItem(testCase, x, y)
        mousePress(testCase, 10, 10)
        const steps = 20
        for (let i = 1; i <= steps; ++i) {
            mouseMove(testCase, 10 + (target.x - 10) * i / steps, 10 + (target.y - 10) * i / steps)
            wait(5)
        }
        mouseRelease(testCase, target.x, target.y)
        wait(20)
    }

    function test_blockWidthFollowsTheWheel() {
        add(["faces"])
        compare(block(0).width, 50, "4000 ms at 80 ms per pixel")
        const track = findChild(timeLine, "timelineTrack")
        mouseWheel(track, 25, 60, 0, 120)
        compare(timeLine.timeLineResolution, 70)
        compare(block(0).width, 4000 / 70)
        mouseWheel(track, 25, 60, 0, -120)
        mouseWheel(track, 25, 60, 0, -120)
        compare(timeLine.timeLineResolution, 90)

        timeLine.timeLineResolution = 12
        mouseWheel(track, 25, 60, 0, 120)
        compare(timeLine.timeLineResolution, 10)
        mouseWheel(track, 25, 60, 0, 120)
        compare(timeLine.timeLineResolution, 10)
        compare(block(0).width, 400)
    }

    // The ruler draws the ticks of the TR at the track's zoom, for the stretch in view (its
    // drawing rules are the time axes' own, tested with them).
    function test_rulerFollowsZoomAndScroll() {
        add(["faces", "faces", "faces", "faces", "faces", "faces"])
        const ticks = findChild(timeLine, "rulerTicks")
        compare(ticks.trDuration, 2000)
        compare(ticks.resolution, 80)
        compare(ticks.offset, 0)
        const track = findChild(timeLine, "timelineTrack")
        for (let i = 0; i < 20; ++i)
            mouseWheel(track, 25, 60, 0, 120)
        compare(ticks.resolution, 10)
        // Six slides of 400 pixels: the scroll bar moves the ruler and the blocks together.
        const ruler = findChild(timeLine, "timelineRuler")
        const bar = findChild(timeLine, "timelineScrollBar")
        verify(bar.visible)
        bar.position = 0.5
        tryVerify(() => ruler.contentX > 0)
        compare(ticks.offset, ruler.contentX)
        compare(findChild(timeLine, "timelineBlocks").contentX, ruler.contentX)
        appCore.timeline.editCurrentProjectTRDuration(1000)
        compare(ticks.trDuration, 1000)
    }

    function test_stimulusLineChangesLevelBetweenKinds() {
        add(["rest", "faces", "houses"])
        const lineOf = i => findChild(block(i), "stimulusLine")
        verify(lineOf(0).y > lineOf(1).y, "rest runs low, stimulus high")
        compare(lineOf(1).y, lineOf(2).y)
        // Straight where the neighbour is of the same kind, bent 20 pixels from a change.
        compare(lineOf(0).x, 0)
        compare(lineOf(0).width, 50 - 20)
        compare(lineOf(1).x, 20)
        compare(lineOf(1).width, 50 - 20)
        compare(lineOf(2).x, 0)
        compare(lineOf(2).width, 50)
    }

    function test_dropOnEmptyTrackAppends() {
        add(["rest"])
        dropLibrarySlide("faces", 300, 100)
        compare(timelineNames(), ["rest", "faces"])
        compare(appCore.timeline.slideAt(1).sourcePath, libraryEntry("faces").sourcePath)
    }

    function test_dropOfASelectionAppendsItInOrder() {
        for (const name of ["houses", "rest", "faces"])
            appCore.selection.add(libraryEntry(name))
        dropLibrarySlide("houses", 300, 100)
        compare(timelineNames(), ["houses", "rest", "faces"])
    }

    function test_dropOnABlock_data() {
        return [
            { tag: "on its left edge: nothing", x: 55, names: ["rest", "rest"] },
            { tag: "on the rest of it: replaces", x: 80, names: ["rest", "faces"] }
        ]
    }
    function test_dropOnABlock(data) {
        add(["rest", "rest"])
        const before = appCore.timeline.slideAt(1)
        // Several selected slides: a replace takes the dragged one only.
        appCore.selection.add(libraryEntry("houses"))
        appCore.selection.add(libraryEntry("rest"))
        dropLibrarySlide("faces", data.x, 100)
        compare(timelineNames(), data.names)
        compare(appCore.timeline.slideAt(1) === before, data.names[1] === "rest")
    }

    function test_pressAndHoldThenDragMovesABlock() {
        add(["rest", "faces", "houses"])
        const y = 110
        mousePress(timeLine, 25, y)
        wait(350)
        for (let x = 30; x <= 130; x += 5) {
            mouseMove(timeLine, x, y)
            wait(10)
        }
        mouseRelease(timeLine, 130, y)
        tryCompare(appCore.project, "projectSaved", false)
        compare(timelineNames(), ["faces", "houses", "rest"])
    }

    function test_dragWithoutHoldingMovesNothing() {
        add(["rest", "faces"])
        appCore.project.projectSaved = true
        mousePress(timeLine, 25, 110)
        for (let x = 30; x <= 80; x += 5) {
            mouseMove(timeLine, x, 110)
            wait(5)
        }
        mouseRelease(timeLine, 80, 110)
        wait(100)
        compare(timelineNames(), ["rest", "faces"])
        verify(appCore.project.projectSaved)
    }

    function test_blockMenu() {
        add(["rest", "faces"])
        const saveSpy = createTemporaryQmlObject("import QtTest 1.12; SignalSpy { signalName: \"saveSlideInArchive\" }", testCase)
        saveSpy.target = timeLine
        mouseClick(block(1), 25, 60, Qt.RightButton)
        const save = findChild(timeLine, "blockMenuSave")
        tryVerify(() => save.visible)
        mouseClick(save)
        compare(saveSpy.count, 1)
        compare(saveSpy.signalArguments[0][0], 1)
        const menu = findChild(timeLine, "blockMenu")
        tryVerify(() => !menu.visible)

        mouseClick(block(0), 25, 60, Qt.RightButton)
        const remove = findChild(timeLine, "blockMenuDelete")
        tryVerify(() => menu.opened)
        mouseClick(remove)
        compare(timelineNames(), ["faces"])
    }

    function test_toolTipNamesTheSlide() {
        add(["faces"])
        compare(block(0).ToolTip.text, "Name: faces - TR Count 2 - Duration: 4000 (msecs)")
        mouseMove(block(0), 25, 60)
        tryVerify(() => block(0).ToolTip.visible)
    }

    function test_waitingOverlayThenPlayHeadFollowsTheRun() {
        // Slides of one second, 100 pixels wide.
        appCore.timeline.editCurrentProjectTRDuration(500)
        timeLine.timeLineResolution = 10
        add(["rest", "faces"])
        appCore.preferences.dummyScanCount = 1
        const overlay = findChild(timeLine, "waitingOverlay")
        const text = findChild(timeLine, "waitingText")
        verify(!overlay.visible)

        appCore.run.startAdministration(false)
        tryVerify(() => overlay.visible)
        compare(text.text, "Waiting for RM to start")
        // The cover keeps the wheel from the track meanwhile.
        mouseWheel(timeLine, 25, 100, 0, 120)
        compare(timeLine.timeLineResolution, 10)

        appCore.run.keyPressed(appCore.preferences.waitKey)
        tryVerify(() => text.text.indexOf("Waiting for Dummy Scan to end: 00:0") === 0)
        tryVerify(() => !overlay.visible, 5000)

        // The run copies are shown, and the play head rides the running block's progress.
        const playHead = findChild(timeLine, "playHead")
        tryVerify(() => appCore.runtimeSlides[0].running && playHead.x > 5)
        tryVerify(() => appCore.runtimeSlides[1].running, 5000)
        tryVerify(() => playHead.x + playHead.width / 2 > 100)
        compare(block(1).model, appCore.runtimeSlides[1])
        appCore.run.stopAdministration()
        tryCompare(appCore.run, "running", false)
        compare(playHead.x, 0)
        compare(block(0).model, appCore.timeline.slideAt(0))
    }
}
