.pragma library
.import VorelianCore 1.0 as Core

// The log window's rules: the order of its tracks, where its bars lie, and what its tiles
// and tool tips say. Records are timing records (or objects with the same fields).

var userInput = 2
var audioElement = Core.ObjectType.Audio
var textElement = Core.ObjectType.Text

// The tracks of a media list (track name to its records): by name, as the log keeps them,
// with the response buttons after every medium whatever their names.
function orderedTracks(mediaList) {
    const media = []
    const inputs = []
    for (const name of Object.keys(mediaList || {}).sort()) {
        const records = mediaList[name]
        if (!records || records.length === 0)
            continue
        const track = { name: name, records: records }
        if (records[0].logSourceType === userInput)
            inputs.push(track)
        else
            media.push(track)
    }
    return media.concat(inputs)
}

// A bar of a record in a track row: "planned" along the top, "effective" along the bottom,
// each half the row while both kinds show, else the whole row. A time never set (-1)
// gives no bar.
function bar(kind, record, resolution, showPlanned, showEffective, rowHeight) {
    const planned = kind === "planned"
    const start = planned ? record.startTime : record.effectiveStartTime
    const delta = planned ? record.deltaTime : record.effectiveDeltaTime
    const both = showPlanned && showEffective
    const height = both ? rowHeight / 2 : rowHeight
    return {
        visible: (planned ? showPlanned : showEffective) && start >= 0 && delta >= 0,
        x: start / resolution,
        width: delta / resolution,
        y: both && !planned ? rowHeight / 2 : 0,
        height: height
    }
}

function friendlyName(record) {
    const extra = record.extraData || {}
    return extra.friendlyName ? String(extra.friendlyName) : ""
}

// A tile's label: a response button's friendly name when it has one.
function trackLabel(record) {
    // A record whose run copy was just deleted reads null until the lists are announced anew.
    if (!record)
        return ""
    if (record.logSourceType === userInput && friendlyName(record).length > 0)
        return friendlyName(record)
    return record.referenceObjectName
}

// A tile's picture: the image itself (with its fill mode), or an icon for a sound, a text
// or a response button.
function trackIcon(record) {
    if (!record)
        return { source: "", fillMode: 1 }
    if (record.logSourceType === userInput)
        return { source: "qrc:/images/usb-cable.png", fillMode: 1 }
    const element = record.sourceElement
    if (element && element.type === audioElement)
        return { source: "qrc:/images/001-speaker-filled-audio-tool.png", fillMode: 1 }
    if (element && element.type === textElement)
        return { source: "qrc:/images/002-font.png", fillMode: 1 }
    return { source: element ? element.image : "", fillMode: element ? element.fillMode : 1 }
}

// The thumbnail of a slide record's slide.
function slideThumbnail(record) {
    const name = record.sourceElement ? record.sourceElement.name : record.referenceObjectName
    return "image://timelineImageProvider/" + name
}

function plannedTimes(record) {
    return "\n\nStart Time: " + record.startTime
        + "\nEnd Time:   " + record.endTime
        + "\nDelta Time: " + record.deltaTime
}

function effectiveTimes(record) {
    return "\n\nEffective Start Time: " + record.effectiveStartTime
        + "\nEffective End Time:   " + record.effectiveEndTime
        + "\nEffective Delta Time: " + record.effectiveDeltaTime
}

function slideTip(record) {
    if (record.logSourceType === userInput) {
        const extra = record.extraData || {}
        const button = friendlyName(record).length > 0 ? friendlyName(record) : record.referenceObjectName
        return "Device:       " + (extra.device || "") + "\nButton:       " + button + plannedTimes(record)
    }
    return "Name:       " + record.referenceObjectName + plannedTimes(record) + effectiveTimes(record)
}

function plannedTip(record) {
    return "Name:       " + record.referenceObjectName + plannedTimes(record)
}

function effectiveTip(record) {
    return "Name:                 " + record.referenceObjectName + effectiveTimes(record)
}

// Where the time axis ends (ms): the run's length, or the last end of anything recorded
// when that lies later (a stopped run has no length).
function axisEnd(totalDuration, tracks, slides) {
    let end = Math.max(0, totalDuration)
    const reach = function (record) {
        end = Math.max(end,
                       record.startTime + record.deltaTime,
                       record.effectiveStartTime + record.effectiveDeltaTime)
    }
    for (const track of tracks)
        for (let i = 0; i < track.records.length; ++i)
            reach(track.records[i])
    for (let i = 0; i < slides.length; ++i)
        reach(slides[i])
    return end
}
