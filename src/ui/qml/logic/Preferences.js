.pragma library

// The numbers the settings dialogs accept. A value outside its range is never stored: the
// dialog's OK stays disabled while any field holds one.
var durationRange = { bottom: 100, top: 50000 }
var editSizeRange = { bottom: 100, top: 100000 }
var dummyScanRange = { bottom: 0, top: 100 }

var fillModeNames = ["Stretch", "Preserve Aspect", "Crop"]
// The photodiode square's places, by the setting's value.
var photodiodeCornerNames = ["None", "Top Left", "Top Right", "Bottom Left", "Bottom Right"]

// The device that stands for none: listed, never edited or removed.
var noDevice = "No User Input Device"

// The whole number a field holds when it lies in range, else null.
function numberInRange(text, range) {
    const trimmed = String(text).trim()
    if (!/^\+?[0-9]+$/.test(trimmed))
        return null
    const value = parseInt(trimmed, 10)
    return value >= range.bottom && value <= range.top ? value : null
}

function inRange(text, range) {
    return numberInRange(text, range) !== null
}

// A local path as a URL: "/data/a.png" and "C:/data/a.png" both get exactly three slashes.
function fileUrl(path) {
    return (path.charAt(0) === "/" ? "file://" : "file:///") + path
}

// A picture's address from an archive item's source: a resource or an address as it is,
// else the local file.
function pictureUrl(source) {
    if (source.length === 0 || /^(qrc|file):/.test(source))
        return source
    return fileUrl(source)
}

// The picture of a background image setting: a resource, or a file of the image archive.
function imageSource(image, imagesArchivePath) {
    if (image.length === 0 || image.indexOf("qrc") === 0)
        return image
    return fileUrl(imagesArchivePath + "/" + image)
}

// The setting an archive item chosen as background image becomes: its file name inside the
// archive, or the resource itself for a built-in picture.
function chosenImage(name, sourcePath) {
    if (name.indexOf("qrc") === 0 || sourcePath.indexOf("qrc") === 0)
        return sourcePath
    return name
}

// The device names of the controller's table, sorted as the table keeps them.
function deviceNames(userDevices) {
    return Object.keys(userDevices || {}).sort()
}
