.pragma library
.import VorelianCore 1.0 as Core
.import "Preferences.js" as Preferences

// The slide editor's property panels without pixels: which panel and page show, the page
// strip, the accepted numbers and the text settings' values.

var trCountRange = { bottom: 1, top: 200 }

// Times inside the slide, in milliseconds.
function timeRange(slideDuration) {
    return { bottom: 0, top: Math.max(0, slideDuration) }
}

// A container's stop time lies between its start and the slide's end.
function stopRange(start, slideDuration) {
    return { bottom: Math.max(0, start), top: Math.max(0, slideDuration) }
}

function numberInRange(text, range) {
    return Preferences.numberInRange(text, range)
}

// The panel for the selection: "slide" without a selected container, else the kind of the
// container ("images", "audio", "text"), or "" for a kind without panel.
function panelFor(container) {
    if (!container)
        return "slide"
    if (container.type !== Core.ObjectType.Container)
        return ""
    switch (container.subType) {
    case Core.ObjectType.Image: return "images"
    case Core.ObjectType.Audio: return "audio"
    case Core.ObjectType.Text: return "text"
    }
    return ""
}

// The page strip: the container's page, then one page per element when there are several.
var pagesPerRow = 7
var pageButtonHeight = 30

function pageCount(elementCount) {
    return elementCount > 1 ? elementCount + 1 : 1
}

function pageStripHeight(elementCount) {
    return pageButtonHeight * (Math.floor(elementCount / pagesPerRow) + 1)
}

// The page shown: the selected element's when the container has several elements and one of
// them is selected, else the container's (0).
function currentPage(elementCount, selectedIndex) {
    return elementCount > 1 && selectedIndex >= 0 ? selectedIndex + 1 : 0
}

var speakerPicture = "qrc:/images/speaker.png"
var textPicture = "qrc:/images/writing.png"
var containerPicture = "qrc:/images/background-icon.png"

// An element's picture on its page button.
function elementPicture(element) {
    if (!element)
        return ""
    switch (element.type) {
    case 0: return Preferences.pictureUrl(element.image)
    case 2: return speakerPicture
    }
    return textPicture
}

// The container page's button shows the only image or sound of a container that holds one.
function containerPagePicture(subType, elements) {
    if (elements.length === 1 && (subType === Core.ObjectType.Image || subType === Core.ObjectType.Audio))
        return elementPicture(elements[0])
    return containerPicture
}

// Rows of the text settings: what each entry writes, and the entry for a stored value
// (a value without entry shows the first, as the slide document shows it).
var wrapModes = { names: ["No Wrap", "Word Wrap", "Wrap Anywhere", "Wrap"], values: [0, 1, 3, 4] }
var horizontalAligns = { names: ["Center", "Left", "Right"], values: [4, 1, 2] }
var verticalAligns = { names: ["Center", "Bottom", "Top"], values: [128, 64, 32] }

function entryOf(choices, value) {
    const index = choices.values.indexOf(value)
    return index >= 0 ? index : 0
}

function valueOf(choices, index) {
    return index >= 0 && index < choices.values.length ? choices.values[index] : choices.values[0]
}

// The text size slider runs from the largest text ("Max", 1) to the smallest ("min", 8);
// the text's size divisor is its whole part.
var pixelSizeRange = { from: 1, to: 8 }

function pixelSizeFromSlider(value) {
    return Math.max(pixelSizeRange.from, Math.min(pixelSizeRange.to, Math.floor(value)))
}
