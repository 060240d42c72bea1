.pragma library

// The keys of a run, as every window that can have the keyboard hands them on: each press
// to the start-key check and to the response devices, each release to the response devices.
// A held key repeats; a response button held down is still one press.

function pressed(core, event) {
    if (event.isAutoRepeat)
        return
    core.keyPressed(event.key)
    core.userInputDevicePressed(event.text)
}

function released(core, event) {
    if (event.isAutoRepeat)
        return
    core.userInputDeviceReleased(event.text)
}
