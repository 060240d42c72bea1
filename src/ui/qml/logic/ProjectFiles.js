.pragma library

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
