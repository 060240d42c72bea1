.pragma library

// Geometry of the archive grid (columns, cells, the rubber band, scrolling), free of any item;
// what a click selects is the selection's own rule (appCore.selection).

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
