.pragma library

var baudRates = [1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200]
var dataBits = [5, 6, 7, 8]
var parities = ["none", "even", "odd", "mark", "space"]
var stopBits = ["1", "1.5", "2"]

// Stored settings completed with 9600 8N1, which most trigger and button boxes use; values
// the lists do not hold fall back the same way.
function withDefaults(settings) {
    const s = settings || {}
    const baud = Number(s.baudRate)
    const bits = Number(s.dataBits)
    return {
        port: s.port ? String(s.port) : "",
        baudRate: baudRates.indexOf(baud) >= 0 ? baud : 9600,
        dataBits: dataBits.indexOf(bits) >= 0 ? bits : 8,
        parity: parities.indexOf(String(s.parity)) >= 0 ? String(s.parity) : "none",
        stopBits: stopBits.indexOf(String(s.stopBits)) >= 0 ? String(s.stopBits) : "1"
    }
}

// A button's byte as typed: one character, or a number from 0 to 255 in decimal or "0x" hex.
function codeValid(text) {
    if (text.length === 1)
        return text.charCodeAt(0) <= 255
    const value = /^0x[0-9a-f]+$/i.test(text) ? parseInt(text.substr(2), 16)
                : /^[0-9]+$/.test(text) ? parseInt(text, 10) : -1
    return value >= 0 && value <= 255
}
