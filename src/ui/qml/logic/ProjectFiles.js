.pragma library
.import "Preferences.js" as Preferences

// The project file dialog's three modes: what it asks and what it lets the user pick.
var modes = {
    "open": {
        title: "Open Project",
        nameFilters: ["Vorelian files (*.kpx *.ekpx)", "All files (*.*)"],
        selectExisting: true
    },
    "save": {
        title: "Save Project",
        nameFilters: ["Vorelian files (*.kpx)", "All files (*.*)"],
        selectExisting: false
    },
    "export": {
        title: "Save Project",
        nameFilters: ["Vorelian files (*.ekpx)", "All files (*.*)"],
        selectExisting: false
    }
}

function setup(mode) {
    return modes[mode]
}

// The folder of a chosen file's URL ("file:///data/study.kpx" gives "file:///data").
function folderOf(fileUrl) {
    const slash = fileUrl.lastIndexOf("/")
    if (slash < 0)
        return fileUrl
    const folder = fileUrl.substring(0, slash)
    // A root ("file://", or "file:///C:" on Windows) keeps its slash.
    return /^[a-z]+:\/*([A-Za-z]:)?$/.test(folder) ? folder + "/" : folder
}

// The notice after an export wrote files (local paths, in one folder): their names and the
// folder in words, and the folder's address for "Show Folder". No files: nothing to say.
function savedNotice(files) {
    if (!files || files.length === 0)
        return { text: "", folder: "" }
    const first = files[0]
    const slash = first.lastIndexOf("/")
    const names = files.map(path => path.substring(path.lastIndexOf("/") + 1))
    // A file of the first one's name with another suffix (the .json of BIDS events) is
    // named by its suffix alone.
    const stem = names[0].lastIndexOf(".") > 0 ? names[0].substring(0, names[0].lastIndexOf(".")) : names[0]
    for (let i = 1; i < names.length; ++i)
        if (names[i].indexOf(stem + ".") === 0)
            names[i] = "its " + names[i].substring(stem.length)
    let folder = slash > 0 ? first.substring(0, slash) : "/"
    // A Windows drive root keeps its slash.
    if (/^[A-Za-z]:$/.test(folder))
        folder += "/"
    return { text: "Saved " + names.join(" and ") + " in " + folder, folder: Preferences.fileUrl(folder) }
}
