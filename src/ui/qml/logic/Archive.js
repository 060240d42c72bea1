.pragma library

// The four libraries an archive browser shows, by the browser's typeElem: 1 images, 2 audio,
// 3 text, 4 library slides. Cells and tiles in pixels; picture "" means the item's own.
var kinds = {
    1: {
        desc: "Images", dragType: "image",
        cellWidth: 120, cellHeight: 140, tileWidth: 100, tileHeight: 120,
        picture: "",
        importFolder: "pictures", nameFilters: ["Jpeg (*.jpg *jpeg)", "PNG (*.png)", "BMP (*.bmp)"]
    },
    2: {
        desc: "Audio", dragType: "audio",
        cellWidth: 100, cellHeight: 100, tileWidth: 90, tileHeight: 70,
        picture: "qrc:/images/speaker.png",
        importFolder: "music", nameFilters: ["All Supported Audio (*.mp3 *.wav)"]
    },
    3: {
        desc: "Text", dragType: "text",
        cellWidth: 120, cellHeight: 140, tileWidth: 100, tileHeight: 120,
        picture: "qrc:/images/writing.png",
        importFolder: "documents", nameFilters: ["All Supported Text (*.txt)"]
    },
    // Slides are dragged as "image": the timeline reads only their file.
    4: {
        desc: "Slide", dragType: "image",
        cellWidth: 120, cellHeight: 140, tileWidth: 120, tileHeight: 70,
        picture: "",
        importFolder: "", nameFilters: []
    }
}

var slideKind = 4
// Two lines of the name under a tile's picture.
var nameLineHeight = 28
var slidePlaceholder = "qrc:/images/document.png"

function kind(typeElem) {
    return kinds[typeElem] || kinds[1]
}

function isSlide(typeElem) {
    return typeElem === slideKind
}

function hasThumbnail(item) {
    return !!item && !!item.thumbnailPath && item.thumbnailPath.length > 0
}

// The tile's picture: the image itself, the slide's thumbnail, or the kind's symbol.
function picture(typeElem, item) {
    if (!item)
        return ""
    if (isSlide(typeElem))
        return hasThumbnail(item) ? item.thumbnailPath : slidePlaceholder
    return kind(typeElem).picture || item.sourcePath
}

// A name that must break goes to its second line at its suffix (a zero-width space before the
// last dot is where a line may break), not wherever the line is full.
function breakBeforeSuffix(name) {
    const dot = name.lastIndexOf(".")
    return dot > 0 ? name.substring(0, dot) + "\u200B" + name.substring(dot) : name
}

function caption(typeElem, item) {
    if (!item)
        return ""
    return isSlide(typeElem) ? item.name : item.originalFileName
}

// A slide without thumbnail sits on a light tile, so its name turns dark.
function captionOnLight(typeElem, item) {
    return isSlide(typeElem) && !hasThumbnail(item)
}

// "selected", "light" (a slide without thumbnail) or "plain". The selection shows on every
// tile, a slide without thumbnail included.
function tileState(typeElem, item, selected, browserShown) {
    if (selected && browserShown)
        return "selected"
    return captionOnLight(typeElem, item) ? "light" : "plain"
}

function tooltip(typeElem, item) {
    if (!item)
        return ""
    const tags = item.tags ? item.tags : []
    if (isSlide(typeElem))
        return "Name: " + item.name + "\nTags: " + tags.join(", ")
    return item.originalFileName + "\nTags: " + (tags.length > 0 ? tags.join(", ") : "-")
}

// What a dragged tile carries. A drop target reads it from the drag's source item
// (drop.source.dragData) and the items to add with droppedItems().
function dragData(typeElem, item) {
    return {
        "type": kind(typeElem).dragType,
        "sourcePath": item.sourcePath,
        "sourceName": item.name,
        "md5": item.md5,
        "originalFileName": item.originalFileName
    }
}

// The items a drop adds, in order, each in the drag data's form: the multi-selection in list
// order when it holds items (the dragged tile is one of them), else the dragged item alone.
function droppedItems(data, selection) {
    if (!selection || selection.length === 0)
        return data ? [data] : []
    const items = []
    for (let i = 0; i < selection.length; ++i) {
        const item = selection[i]
        if (!item)
            continue
        items.push({
            "type": data ? data.type : "",
            "sourcePath": item.sourcePath,
            "sourceName": item.name,
            "md5": item.md5,
            "originalFileName": item.originalFileName
        })
    }
    return items
}

function deleteText(selectionCount) {
    return selectionCount > 1 ? "Delete Elements" : "Delete"
}
