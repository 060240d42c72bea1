.pragma library
.import VorelianCore 1.0 as Core

// The slide editor's canvas without pixels: how it fits its pane, how canvas points map to
// the presentation screen's pixels (where containers are stored), how containers move,
// resize and align, how their cells are laid out, and what a drop adds.

// Width over height of the presentation: the second screen's when the run goes there, else
// the editing size's. Rectangles as a QRect reaches QML.
function aspectRatio(expandSecondScreen, secondScreen, editingSize) {
    const area = expandSecondScreen ? secondScreen : editingSize
    return area.height > 0 && area.width > 0 ? area.width / area.height : 1
}

// The largest canvas of that ratio that fits the pane.
function fitCanvas(paneWidth, paneHeight, ratio) {
    if (ratio <= 0 || paneWidth <= 0 || paneHeight <= 0)
        return { width: 0, height: 0 }
    if (paneHeight > paneWidth / ratio)
        return { width: paneWidth, height: paneWidth / ratio }
    return { width: paneHeight * ratio, height: paneHeight }
}

// Canvas pixels per presentation pixel, per axis.
function ratios(canvasWidth, canvasHeight, screen) {
    return {
        x: screen.width > 0 ? canvasWidth / screen.width : 0,
        y: screen.height > 0 ? canvasHeight / screen.height : 0
    }
}

// A container's stored rectangle as the canvas shows it.
function toCanvas(stored, ratio) {
    return {
        x: stored.x * ratio.x,
        y: stored.y * ratio.y,
        width: stored.width * ratio.x,
        height: stored.height * ratio.y
    }
}

// A rectangle of the canvas in presentation pixels, rounded to the nearest whole pixel:
// containers store integers. Fields the rectangle lacks are left out.
function toStored(rect, ratio) {
    const stored = {}
    if (rect.x !== undefined)
        stored.x = ratio.x > 0 ? Math.round(rect.x / ratio.x) : 0
    if (rect.y !== undefined)
        stored.y = ratio.y > 0 ? Math.round(rect.y / ratio.y) : 0
    if (rect.width !== undefined)
        stored.width = ratio.x > 0 ? Math.round(rect.width / ratio.x) : 0
    if (rect.height !== undefined)
        stored.height = ratio.y > 0 ? Math.round(rect.height / ratio.y) : 0
    return stored
}

// Where a view dragged by (dx, dy) lands: each axis kept inside the canvas, so a fast drag
// towards an edge ends on the edge.
function moved(rect, dx, dy, canvasWidth, canvasHeight) {
    const clamp = (value, high) => Math.max(0, Math.min(value, Math.max(0, high)))
    return {
        x: clamp(rect.x + dx, canvasWidth - rect.width),
        y: clamp(rect.y + dy, canvasHeight - rect.height),
        width: rect.width,
        height: rect.height
    }
}

// A container made by a drop: its size in presentation pixels (the slide's own, Slide::addMedia).
var newContainerSize = { width: 320, height: 240 }

// Where a container made by a drop at stored point goes: at the point, moved back inside the
// presentation area (screen: its width and height) where it would hang over an edge. An
// area smaller than the container keeps it at the area's top left.
function dropPosition(stored, screen) {
    const clamp = (value, high) => Math.max(0, Math.min(value, high))
    return {
        x: clamp(stored.x, screen.width - newContainerSize.width),
        y: clamp(stored.y, screen.height - newContainerSize.height)
    }
}

// The smallest width or height a resize leaves: three handle sizes.
var minimumSize = 24
var handleSize = 8

// The eight resize handles: where each sits (fractions of the view) and which edges it moves.
var handles = [
    { name: "topLeft", fx: 0, fy: 0, left: true, top: true },
    { name: "top", fx: 0.5, fy: 0, top: true },
    { name: "topRight", fx: 1, fy: 0, right: true, top: true },
    { name: "right", fx: 1, fy: 0.5, right: true },
    { name: "bottomRight", fx: 1, fy: 1, right: true, bottom: true },
    { name: "bottom", fx: 0.5, fy: 1, bottom: true },
    { name: "bottomLeft", fx: 0, fy: 1, left: true, bottom: true },
    { name: "left", fx: 0, fy: 0.5, left: true }
]

function handle(name) {
    for (const h of handles)
        if (h.name === name)
            return h
    return null
}

// The view after one step (dx, dy) of a handle. Each axis moves only when the moved edge
// stays on the canvas and the size stays at least minimumSize; otherwise that axis keeps
// its place.
function resized(handleName, rect, dx, dy, canvasWidth, canvasHeight) {
    const h = handle(handleName)
    const r = { x: rect.x, y: rect.y, width: rect.width, height: rect.height }
    if (!h)
        return r
    if (h.left && rect.x + dx >= 0 && rect.width - dx >= minimumSize) {
        r.x = rect.x + dx
        r.width = rect.width - dx
    } else if (h.right && rect.x + rect.width + dx <= canvasWidth && rect.width + dx >= minimumSize) {
        r.width = rect.width + dx
    }
    if (h.top && rect.y + dy >= 0 && rect.height - dy >= minimumSize) {
        r.y = rect.y + dy
        r.height = rect.height - dy
    } else if (h.bottom && rect.y + rect.height + dy <= canvasHeight && rect.height + dy >= minimumSize) {
        r.height = rect.height + dy
    }
    return r
}

// Alignment requests: 0 centres vertically, 1 horizontally, 2 both. Returns the canvas
// position the view takes (fields it keeps are left out).
function aligned(position, rect, canvasWidth, canvasHeight) {
    const place = {}
    if (position === 0 || position === 2)
        place.y = canvasHeight / 2 - rect.height / 2
    if (position === 1 || position === 2)
        place.x = canvasWidth / 2 - rect.width / 2
    return place
}

// Columns of a container's cell grid for n elements.
function gridColumns(n) {
    if (n <= 3)
        return Math.max(1, n)
    if (n <= 11)
        return 3
    if (n <= 15)
        return 4
    if (n <= 19)
        return 5
    return 6
}

function gridMargin(n) {
    return n > 1 ? 5 : 0
}

// Texts keep room between them to stay readable.
function gridSpacing(n, subType) {
    return subType === Core.ObjectType.Text && n > 1 ? 20 : 5
}

// Cell i of n in a view of that size, row by row.
function cellRect(index, n, width, height, subType) {
    const columns = gridColumns(n)
    const rows = Math.max(1, Math.ceil(n / columns))
    const margin = gridMargin(n)
    const spacing = gridSpacing(n, subType)
    const cellWidth = Math.max(0, (width - 2 * margin - (columns - 1) * spacing) / columns)
    const cellHeight = Math.max(0, (height - 2 * margin - (rows - 1) * spacing) / rows)
    return {
        x: margin + (index % columns) * (cellWidth + spacing),
        y: margin + Math.floor(index / columns) * (cellHeight + spacing),
        width: cellWidth,
        height: cellHeight
    }
}

// Where a picture shown with a fill mode is painted inside its cell: the orange frame of a
// selected element goes around it. fillMode 1 (Preserve Aspect) paints a centred part.
function paintedRect(fillMode, cellWidth, cellHeight, paintedWidth, paintedHeight) {
    if (fillMode !== 1 || paintedWidth <= 0 || paintedHeight <= 0)
        return { x: 0, y: 0, width: cellWidth, height: cellHeight }
    return {
        x: (cellWidth - paintedWidth) / 2,
        y: (cellHeight - paintedHeight) / 2,
        width: paintedWidth,
        height: paintedHeight
    }
}

// The size of a grabbed thumbnail: 300 pixels wide, the canvas's proportions.
function thumbnailSize(ratio) {
    return { width: 300, height: Math.round(300 / (ratio > 0 ? ratio : 1)) }
}

// Element type codes by drag type, and the slide's operation that adds one.
var kinds = {
    "image": { code: Core.ObjectType.Image, operation: "addImage" },
    "audio": { code: Core.ObjectType.Audio, operation: "addAudio" },
    "text": { code: Core.ObjectType.Text, operation: "addText" }
}

function kind(dragType) {
    return kinds.hasOwnProperty(dragType) ? kinds[dragType] : null
}

// Whether a dropped item of that drag type may join the container: only one of its kind
// (or one that holds nothing yet). An image dropped on sounds gets a container of its own.
function joins(container, dragType) {
    const k = kind(dragType)
    return !!container && !!k && (container.subType === -1 || container.subType === k.code)
}

// The size a picture is decoded at for a place of that size: the next multiple of 256
// pixels, so that a camera photo is not decoded whole and resizing a pane does not decode
// it again at every pixel.
function decodeSize(width, height) {
    const step = 256
    return {
        width: Math.max(step, Math.ceil(width / step) * step),
        height: Math.max(step, Math.ceil(height / step) * step)
    }
}

// An image element's fill mode as a picture's: 0 stretch, 1 fit, anything else crop, as the
// slide document presents it.
function imageFillMode(fillMode) {
    return fillMode === 0 || fillMode === 1 ? fillMode : 2
}

// The glyph height of a text cell: its height divided by the element's divisor (below 1
// counts as 1).
function textPixelSize(cellHeight, pixelSizeP) {
    return cellHeight / Math.max(1, pixelSizeP)
}
