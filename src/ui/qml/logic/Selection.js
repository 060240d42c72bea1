.pragma library

// Selection and geometry rules of the archive grid, free of any item.

// What a click (release) on a tile does: "menu" (right button), "toggle" (Ctrl), "range"
// (Shift) or "single".
function clickAction(button, modifiers) {
    if (button === Qt.RightButton)
        return "menu"
    if (modifiers & Qt.ControlModifier)
        return "toggle"
    if (modifiers & Qt.ShiftModifier)
        return "range"
    return "single"
}

// Whether a press makes the pressed tile the whole selection before anything else, so that
// a drag carries it: a plain left press on a tile not selected yet. A press on a selected tile
// keeps the selection, which the drag then carries.
function pressSelectsAlone(button, modifiers, selected) {
    return button === Qt.LeftButton && !(modifiers & (Qt.ControlModifier | Qt.ShiftModifier)) && !selected
}

// Positions [start, end) from the anchor to the clicked tile, both included, in either
// direction.
function shiftRange(anchor, clicked) {
    return { start: Math.min(anchor, clicked), end: Math.max(anchor, clicked) + 1 }
}

// Columns of a grid as wide as viewWidth; a grid narrower than one cell still shows one.
function columns(viewWidth, cellWidth) {
    return Math.max(1, Math.floor(viewWidth / cellWidth))
}

function cellRect(index, cols, cellWidth, cellHeight) {
    return {
        x: (index % cols) * cellWidth,
        y: Math.floor(index / cols) * cellHeight,
        width: cellWidth,
        height: cellHeight
    }
}

// The rectangle spanned by two corners in any order.
function spanned(x1, y1, x2, y2) {
    return { x: Math.min(x1, x2), y: Math.min(y1, y2), width: Math.abs(x2 - x1), height: Math.abs(y2 - y1) }
}

// Overlap of positive area or a band that lies inside the cell; touching edges do not count.
function intersects(a, b) {
    return a.x < b.x + b.width && b.x < a.x + Math.max(a.width, 1e-9)
        && a.y < b.y + b.height && b.y < a.y + Math.max(a.height, 1e-9)
}

// Indices of the count cells whose rectangle the band meets, in index order.
function indicesInBand(band, count, cols, cellWidth, cellHeight) {
    const found = []
    if (count <= 0)
        return found
    const rows = Math.ceil(count / cols)
    const firstRow = Math.max(0, Math.floor(band.y / cellHeight))
    const lastRow = Math.min(rows - 1, Math.floor((band.y + band.height) / cellHeight))
    const firstCol = Math.max(0, Math.floor(band.x / cellWidth))
    const lastCol = Math.min(cols - 1, Math.floor((band.x + band.width) / cellWidth))
    for (let row = firstRow; row <= lastRow; ++row) {
        for (let col = firstCol; col <= lastCol; ++col) {
            const index = row * cols + col
            if (index < count && intersects(band, cellRect(index, cols, cellWidth, cellHeight)))
                found.push(index)
        }
    }
    return found
}

// Which way a band scrolls its grid while the mouse is outside it: -1 up (above the grid),
// 1 down (below), 0 inside.
function autoScrollDirection(mouseY, viewHeight) {
    if (mouseY < 0)
        return -1
    if (mouseY > viewHeight)
        return 1
    return 0
}

// A scroll position moved by delta and kept inside the content.
function scrolled(contentY, delta, viewHeight, contentHeight) {
    return Math.max(0, Math.min(contentY + delta, Math.max(0, contentHeight - viewHeight)))
}
