.pragma library

// A line of the about box: the name as a link when the build set an address for it, else
// the name alone.
function linkLine(name, url) {
    if (!url)
        return escaped(name)
    return "<a href=\"" + escaped(url) + "\">" + escaped(name) + "</a>"
}

function escaped(text) {
    return String(text).replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;").replace(/"/g, "&quot;")
}
