import QtQuick 2.12
import QtQuick.Window 2.12

// The picture that follows the mouse while an item is dragged out of a panel: it floats over
// the whole window (panels clip), carries the item's data and starts an internal drag, so
// that synthesized mouse events drive it like real ones.
//
// A MouseArea starts it in onPressed with prepare(), names it as its drag.target, and ends it
// with finish() in onReleased. Drop targets read drop.source.dragData.
Item {
    id: proxy

    // The item that declares the proxy: the proxy floats over that item's window.
    property Item host
    // What the dragged item carries (the drop's source is this item).
    property var dragData: ({})
    // The mouse area whose drag moves this picture; null when idle.
    property Item dragArea: null

    parent: host && host.Window.window ? host.Window.window.contentItem : host
    visible: Drag.active
    z: 10000
    opacity: 0.8

    Drag.dragType: Drag.Internal
    Drag.active: dragArea !== null && dragArea.drag.active
    Drag.source: proxy

    Image {
        id: picture
        objectName: "dragProxyPicture"
        anchors.fill: parent
        cache: false
    }

    // Puts the proxy over source, pressed at (x, y) in source's coordinates, and grabs
    // source's look as the picture.
    function prepare(area, source, x, y, data, keys) {
        const corner = source.mapToItem(proxy.parent, 0, 0)
        proxy.x = corner.x
        proxy.y = corner.y
        proxy.width = source.width
        proxy.height = source.height
        proxy.Drag.hotSpot.x = x
        proxy.Drag.hotSpot.y = y
        proxy.Drag.keys = keys || []
        proxy.dragData = data
        proxy.dragArea = area
        picture.source = ""
        source.grabToImage(function (result) { picture.source = result.url })
    }

    // Drops on the target under the mouse, if the drag got going; returns the drop action.
    function finish() {
        const action = proxy.Drag.active ? proxy.Drag.drop() : Qt.IgnoreAction
        proxy.dragArea = null
        return action
    }

    function cancel() {
        if (proxy.Drag.active)
            proxy.Drag.cancel()
        proxy.dragArea = null
    }
}
