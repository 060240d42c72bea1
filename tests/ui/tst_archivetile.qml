import QtQuick 2.12
import QtTest 1.12
import "qrc:/Components"

// One tile of an archive browser: the name under the picture tells files apart.
TestCase {
    id: testCase
    name: "ArchiveTile"
    width: 400
    height: 300
    visible: true
    when: windowShown

    Component {
        id: sound
        QtObject {
            property string originalFileName
            property string sourcePath: ""
            property string name: ""
            property string md5: ""
            property var tags: []
            property bool isSelected: false
        }
    }
    Component {
        id: audioTile
        ArchiveTile {
            width: 100
            height: 100
            typeElem: 2
        }
    }

    function shownName(fileName) {
        const item = createTemporaryObject(sound, testCase, { originalFileName: fileName })
        const tile = createTemporaryObject(audioTile, testCase, { objectName: "tile", item: item })
        const line = findChild(tile, "tile_name")
        verify(line)
        return line
    }

    function test_namesThatDifferAtTheEndStayApart_data() {
        return [
            { tag: "short names whole", a: "tone.wav", b: "beep.wav" },
            { tag: "names over two lines", a: "tone_440Hz.wav", b: "tone_1000Hz.wav" },
            { tag: "long names keep their ends", a: "experiment_block_tone_440Hz_left.wav",
              b: "experiment_block_tone_440Hz_right.wav" }
        ]
    }
    function test_namesThatDifferAtTheEndStayApart(data) {
        const a = shownName(data.a)
        const b = shownName(data.b)
        verify(a.text !== b.text, a.text)
        for (const [line, name] of [[a, data.a], [b, data.b]]) {
            // Less the break opportunity before the suffix.
            verify(line.text.replace("\u200B", "").endsWith(name.slice(-8)), line.text)
            verify(line.lineCount <= 2, line.text)
            verify(!line.truncated, line.text)
        }
    }
}
