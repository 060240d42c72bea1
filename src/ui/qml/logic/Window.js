.pragma library

// The main window's title: the product, the project file when there is one, and a star
// while the project has unsaved changes.
function windowTitle(fileproject, projectSaved) {
    let title = "Vorelian"
    if (fileproject.length > 0)
        title += " - " + fileproject
    if (!projectSaved)
        title += "*"
    return title
}

// Top-left corner that centres a window of the given size on a screen rectangle
// ({x, y, width, height}, as a QRect reaches QML).
function centredOn(screen, width, height) {
    return {
        x: Math.floor(screen.x + screen.width / 2 - width / 2),
        y: Math.floor(screen.y + screen.height / 2 - height / 2)
    }
}
