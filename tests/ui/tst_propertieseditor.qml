import QtQuick 2.12
import QtQuick.Window 2.12
import QtTest 1.12
import "qrc:/Components"

// The slide editor's property pane on its own, driven with the mouse and the keyboard: the
// panel follows the selection in the working slide, every control writes into it, and
// `acceptable` says whether every number shown may be taken.
TestCase {
    id: testCase
    name: "PropertiesEditor"
    width: 420
    height: 900
    visible: true
    when: windowShown

    PropertiesEditor {
        id: editor
        anchors.fill: parent
        aspectRatio: 16 / 9
    }

    SignalSpy {
        id: alignSpy
        target: editor
        signalName: "align"
    }
    SignalSpy {
        id: bringSpy
        target: editor
        signalName: "bringTo"
    }
    SignalSpy {
        id: inputOkSpy
        target: editor
        signalName: "inputOk"
    }

    readonly property var pictures: ["red", "green", "blue"].map(name => String(Qt.resolvedUrl("data/" + name + ".png")).replace("file://", ""))
    readonly property QtObject slide: appCore.library.tempSlide

    function initTestCase() {
        appCore.timeline.editCurrentProjectTRDuration(1000)
    }

    function init() {
        appCore.library.editTemplateSlide()
        slide.trCount = 4
        alignSpy.clear()
        bringSpy.clear()
        inputOkSpy.clear()
        // Keys go to the active window: the chooser may have been it.
        editor.Window.window.requestActivate()
        tryVerify(() => editor.Window.window.active)
    }

    // Layouts place their items when the next frame is prepared: wait for every one.
    function settle(parent) {
        if (isPolishScheduled(parent))
            waitForItemPolished(parent)
        for (let i = 0; i < parent.children.length; ++i)
            settle(parent.children[i])
    }

    function item(name) {
        settle(editor)
        const found = findChild(editor, name)
        verify(found, name)
        return found
    }

    // A container of n pictures, selected.
    function images(n) {
        let c = null
        for (let i = 0; i < n; ++i)
            c = slide.addImage(pictures[i % 3], "p" + i + ".png", "picture " + i, "md5" + i, 100, 100, c)
        c.selected = true
        return c
    }

    function texts(n) {
        let c = null
        for (let i = 0; i < n; ++i) {
            appCore.texts.createText("text " + appCore.texts.model.count, "Words " + i)
            const t = appCore.texts.model.get(appCore.texts.model.count - 1)
            c = slide.addText(t.sourcePath, t.name, t.originalFileName, t.md5, 100, 100, c)
        }
        c.selected = true
        return c
    }

    function typeInto(name, text) {
        const field = item(name)
        mouseClick(field)
        keyClick(Qt.Key_A, Qt.ControlModifier)
        keyClick(Qt.Key_Backspace)
        for (const c of text)
            keyClick(c)
        keyClick(Qt.Key_Return)
        compare(field.text, text)
    }

    // Picks an entry of a combo box with the mouse.
    function choose(name, entry) {
        const box = item(name)
        mouseClick(box)
        tryVerify(() => box.popup.opened)
        const index = box.find(entry)
        verify(index >= 0, entry)
        const list = box.popup.contentItem
        list.positionViewAtIndex(index, ListView.Contain)
        const row = list.itemAtIndex(index)
        verify(row, entry)
        mouseClick(row)
        tryVerify(() => !box.popup.visible)
        compare(box.currentText, entry)
    }

    function test_panelFollowsTheSelection() {
        verify(item("slidePage").visible)
        verify(!item("containerPanel").visible)
        const c = images(1)
        verify(!item("slidePage").visible)
        verify(item("containerPanel").visible)
        compare(editor.curObjType, 0)
        compare(editor.currentElementIndex, 0)
        slide.clearSelections()
        verify(item("slidePage").visible)
        compare(editor.curObjType, -1)
    }

    function test_secondImageEnablesImageOptionsAndPages() {
        const c = images(1)
        verify(item("containerPage").visible)
        verify(!item("fixedTimesBox").enabled)
        verify(!item("randomImagesBox").enabled)
        verify(!findChild(editor, "pageButton_1"), "no element buttons")
        slide.addImage(pictures[1], "p1.png", "picture 1", "md51", 0, 0, c)
        verify(item("fixedTimesBox").enabled)
        verify(item("randomImagesBox").enabled)
        tryVerify(() => findChild(editor, "pageButton_2") !== null)
        verify(!findChild(editor, "pageButton_3"))
        mouseClick(item("randomImagesBox"))
        verify(c.randomImages)
    }

    function test_pageStrip() {
        const c = images(10)
        tryCompare(item("pageStrip"), "height", 60)
        verify(item("containerPage").visible)
        mouseClick(item("pageButton_4"))
        compare(c.selectedElement, c.elements[3])
        verify(item("elementPage").visible)
        verify(!item("containerPage").visible)
        compare(item("pageButton_4").opacity, 1)
        compare(item("pageButton_0").opacity, 0.6)
        mouseClick(item("pageButton_0"))
        compare(c.selectedElement, null)
        verify(item("containerPage").visible)
    }

    function test_applyAspectToAll() {
        const c = images(3)
        choose("applyAspectBox", "Crop")
        mouseClick(item("applyAspectButton"))
        for (let i = 0; i < 3; ++i)
            compare(c.elements[i].fillMode, 2)
        c.elements[1].selected = true
        choose("elementAspectBox", "Stretch")
        compare(c.elements[1].fillMode, 0)
        compare(c.elements[0].fillMode, 2)
    }

    function test_fixedTimesDisableElementDurations() {
        const c = images(2)
        c.elements[0].selected = true
        const field = item("elementDurationField")
        verify(field.visible)
        verify(!field.enabled, "fixed times share the window")
        c.fixedTimes = false
        verify(field.enabled)
        typeInto("elementDurationField", "1500")
        compare(c.elements[0].duration, 1500)
    }

    function test_containerTimes() {
        const c = images(1)
        typeInto("startTimeField", "1000")
        compare(c.startPresentationTime, 1000)
        typeInto("stopTimeField", "3000")
        compare(c.duration, 3000)
        verify(editor.acceptable)

        // A stop before the start is refused, and so is one after the slide's end.
        typeInto("stopTimeField", "999")
        compare(c.duration, 3000)
        verify(!editor.acceptable)
        compare(inputOkSpy.signalArguments[inputOkSpy.count - 1][0], false)
        typeInto("stopTimeField", "4001")
        verify(!editor.acceptable)
        typeInto("startTimeField", "4001")
        compare(c.startPresentationTime, 1000)
        // Mending the field edited last leaves the earlier bad one counting.
        typeInto("startTimeField", "500")
        compare(c.startPresentationTime, 500)
        verify(!editor.acceptable)
        typeInto("stopTimeField", "2500")
        compare(c.duration, 2500)
        verify(editor.acceptable)
        compare(inputOkSpy.signalArguments[inputOkSpy.count - 1][0], true)
    }

    // A number typed for one container is neither shown for nor taken by another, and a
    // refused one does not linger out of sight to block OK.
    function test_fieldsFollowTheSelectedContainer() {
        const first = images(1)
        first.startPresentationTime = 1000
        first.duration = 3000
        const second = slide.addImage(pictures[1], "q.png", "other", "md5q", 900, 500, null)
        second.duration = 2000
        first.selected = true
        typeInto("stopTimeField", "7777")
        verify(!editor.acceptable)
        compare(item("stopTimeField").background.color, Qt.rgba(1, 0, 0, 1))
        second.selected = true
        compare(item("stopTimeField").text, "2000")
        verify(editor.acceptable)
        compare(item("stopTimeField").background.color, Qt.rgba(1, 1, 1, 1))
        first.selected = true
        compare(item("stopTimeField").text, "3000")
        compare(first.duration, 3000)

        typeInto("stopTimeField", "5")
        verify(!editor.acceptable)
        slide.clearSelections()
        verify(item("slidePage").visible)
        verify(editor.acceptable)
        first.selected = true
        compare(item("stopTimeField").text, "3000")
    }

    function test_trCountCarriesWhatFilledTheSlide() {
        // A picture over the whole slide of 4 TRs, and one that ends earlier.
        const filling = images(1)
        const early = slide.addImage(pictures[0], "e.png", "early", "md5e", 400, 100)
        early.duration = 1500
        slide.clearSelections()
        tryVerify(() => item("slidePage").visible)
        const field = item("trCountField")
        mouseClick(field)
        keyClick(Qt.Key_A, Qt.ControlModifier)
        keyClick(Qt.Key_Backspace)
        keyClick("6")
        keyClick(Qt.Key_Return)
        compare(slide.trCount, 6)
        compare(filling.duration, 6000)
        compare(filling.elements[0].duration, 6000)
        compare(early.duration, 1500)
    }

    function test_trCount_data() {
        return [
            { tag: "0", text: "0", ok: false },
            { tag: "201", text: "201", ok: false },
            { tag: "200", text: "200", ok: true },
            { tag: "empty", text: "", ok: false }
        ]
    }
    function test_trCount(data) {
        const field = item("trCountField")
        mouseClick(field)
        keyClick(Qt.Key_A, Qt.ControlModifier)
        keyClick(Qt.Key_Backspace)
        for (const c of data.text)
            keyClick(c)
        keyClick(Qt.Key_Return)
        compare(editor.acceptable, data.ok)
        compare(slide.trCount, data.ok ? Number(data.text) : 4)
        compare(item("slideDurationField").text, String(slide.trCount * 1000))
    }

    function test_levelAndAlignmentRequests() {
        images(1)
        mouseClick(item("bringToFrontButton"))
        mouseClick(item("bringToBackButton"))
        compare(bringSpy.count, 2)
        compare(bringSpy.signalArguments[0][0], 1)
        compare(bringSpy.signalArguments[1][0], -1)
        for (const name of ["alignVerticalButton", "alignHorizontalButton", "alignCenterButton"])
            mouseClick(item(name))
        compare(alignSpy.count, 3)
        compare([0, 1, 2].map(i => alignSpy.signalArguments[i][0]), [0, 1, 2])
        compare(item("levelLabel").text, "Level (current: 10)")
    }

    function test_removeButtons() {
        const c = images(2)
        c.elements[1].selected = true
        mouseClick(item("removeElementButton"))
        compare(c.elements.length, 1)
        compare(c.elements[0].originalFileName, "picture 0")
        c.selected = true
        mouseClick(item("removeContainerButton"))
        compare(slide.elements.length, 0)
        verify(item("slidePage").visible)
    }

    function test_pixelSizeSlider() {
        const c = texts(1)
        const element = c.elements[0]
        const slider = findChild(item("containerTextSettings"), "pixelSizeSlider")
        verify(slider)
        mouseClick(slider, slider.leftPadding + 1, slider.height / 2)
        compare(element.pixelSizeP, 1, "Max")
        mouseClick(slider, slider.width - slider.rightPadding - 1, slider.height / 2)
        compare(element.pixelSizeP, 8, "min")
    }

    function test_textSettings_data() {
        return [
            { tag: "Wrap Anywhere", box: "wrapModeBox", entry: "Wrap Anywhere", property: "wrapMode", value: 3 },
            { tag: "Wrap", box: "wrapModeBox", entry: "Wrap", property: "wrapMode", value: 4 },
            { tag: "Top", box: "verticalAlignBox", entry: "Top", property: "textVAlign", value: 32 },
            { tag: "Right", box: "horizontalAlignBox", entry: "Right", property: "textHAlign", value: 2 }
        ]
    }
    function test_textSettings(data) {
        const c = texts(1)
        const settings = item("containerTextSettings")
        verify(settings.visible)
        const box = findChild(settings, data.box)
        verify(box)
        mouseClick(box)
        tryVerify(() => box.popup.opened)
        const row = box.popup.contentItem.itemAtIndex(box.find(data.entry))
        mouseClick(row)
        compare(c.elements[0][data.property], data.value)
    }

    function test_textElementPage() {
        const c = texts(2)
        c.elements[1].selected = true
        const settings = item("elementTextSettings")
        verify(settings.visible)
        compare(item("elementFileNameField").text, c.elements[1].originalFileName)
        mouseClick(findChild(settings, "boldBox"))
        verify(c.elements[1].isBold)
        verify(!c.elements[0].isBold)
        mouseClick(findChild(settings, "boldBox"))
        verify(!c.elements[1].isBold)
        // Shown for another element, the combos take its values.
        c.elements[1].wrapMode = 3
        compare(findChild(settings, "wrapModeBox").currentText, "Wrap Anywhere")
        c.elements[0].selected = true
        compare(findChild(settings, "wrapModeBox").currentText, "Wrap")
    }

    function test_slideKindAndBackground() {
        slide.stimulus = true
        mouseClick(item("restRadio"))
        verify(!slide.stimulus)
        mouseClick(item("stimulusRadio"))
        verify(slide.stimulus)
        mouseClick(item("backgroundGradientRadio"))
        compare(slide.backgroundType, 1)
        mouseClick(item("backgroundColorRadio"))
        compare(slide.backgroundType, 0)

        slide.useBackgoundImage = false
        verify(!item("backgroundAspectBox").enabled)
        verify(!item("backgroundPreview").enabled)
        mouseClick(item("backgroundImageBox"))
        verify(slide.useBackgoundImage)
        verify(item("backgroundPreview").enabled)
        choose("backgroundAspectBox", "Crop")
        compare(slide.backgroundImageFillMode, 2)
    }

    function test_backgroundImageChooser() {
        appCore.images.importMedia([Qt.resolvedUrl("data/green.png")])
        const picture = appCore.images.model.get(0)
        slide.useBackgoundImage = true
        mouseClick(item("backgroundPreview"))
        const chooser = findChild(editor, "slideImageChooser")
        tryVerify(() => chooser.visible)
        const ok = findChild(chooser.contentItem, "slideImageChooser_Ok")
        verify(!ok.enabled, "nothing chosen yet")
        // The grid makes its tiles when it next lays out.
        tryVerify(() => {
            const shown = findChild(chooser.contentItem, "slideImageChooser_archive_tile_0_body")
            return shown !== null && shown.visible
        })
        const choice = findChild(chooser.contentItem, "slideImageChooser_archive_tile_0_body")
        mouseClick(choice)
        mouseClick(ok)
        tryVerify(() => !chooser.visible)
        compare(slide.backgroundImage, picture.name)
        compare(slide.backgroundImageMd5, picture.md5)
        compare(slide.backgroundImageOriginalFileName, "green.png")
    }
}
