.pragma library

// Tag lists of the tag editor and the filters.

// The tag that every item carries; it can be neither removed nor trashed.
var allTag = "All"

function hasTrash(tag) {
    return tag !== allTag
}

// Tags of several items split into those every item carries (common) and those only some
// carry (partial), each once, in the order first met.
function partition(tagLists) {
    const present = []
    for (const tags of tagLists)
        for (const tag of tags)
            if (present.indexOf(tag) < 0)
                present.push(tag)
    const common = []
    const partial = []
    for (const tag of present) {
        const carriers = tagLists.filter(tags => tags.indexOf(tag) >= 0).length
        if (carriers === tagLists.length)
            common.push(tag)
        else
            partial.push(tag)
    }
    return { common: common, partial: partial }
}

// A filter with tag added at the end (checked) or its first occurrence removed; a new list.
function toggledFilter(filter, tag, checked) {
    const result = filter ? Array.from(filter) : []
    if (checked) {
        result.push(tag)
    } else {
        const at = result.indexOf(tag)
        if (at >= 0)
            result.splice(at, 1)
    }
    return result
}

// The items of candidates whose sourcePath is among paths, in the order of paths: the same
// library entries again after a reload has replaced the objects.
function itemsByPath(paths, candidates) {
    const found = []
    for (const path of paths) {
        const item = candidates.find(candidate => candidate && candidate.sourcePath === path)
        if (item)
            found.push(item)
    }
    return found
}
