import QtQuick 2.12
import QtTest 1.12

// What every Qt Quick Test file gets from the runner: the controller and its thumbnails.
TestCase {
    id: testCase
    name: "Harness"
    when: windowShown

    Component {
        id: thumbnail
        Image { source: "image://timelineImageProvider/no such slide" }
    }

    function test_controllerIsAppCore() {
        compare(appCore.version, "0.202004.2959")
        verify(!appCore.loading, "the controller's start-up has finished")
        verify(appCore.preferences.archivePath.indexOf("vorelian-test-") >= 0, "the home is isolated")
    }

    function test_thumbnailsAreServed() {
        const image = createTemporaryObject(thumbnail, testCase)
        tryCompare(image, "status", Image.Ready)
        compare(image.sourceSize, Qt.size(100, 50))
    }
}
