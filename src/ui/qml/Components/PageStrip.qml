import QtQuick 2.12
import "qrc:/logic/SlidePanels.js" as SlidePanels

// The page buttons of a container's panel, seven to a row: the container's page, then, when
// it holds several elements, one page per element. The current page follows the selection.
Rectangle {
    id: pageStrip

    objectName: "pageStrip"

    property QtObject container
    property int currentPage: 0
    readonly property int elementCount: container ? container.elements.length : 0

    implicitHeight: SlidePanels.pageStripHeight(elementCount)
    color: Theme.colorDialogBody

    Grid {
        anchors.fill: parent
        columns: SlidePanels.pagesPerRow

        Repeater {
            model: SlidePanels.pageCount(pageStrip.elementCount)

            Rectangle {
                readonly property bool current: index === pageStrip.currentPage

                objectName: "pageButton_" + index
                width: pageStrip.width / SlidePanels.pagesPerRow
                height: SlidePanels.pageButtonHeight
                color: current ? Theme.colorCurrentPageButton : Theme.colorPageButton
                opacity: current ? 1.0 : 0.6

                Image {
                    anchors.fill: parent
                    anchors.margins: 3
                    source: !pageStrip.container ? ""
                          : index === 0 ? SlidePanels.containerPagePicture(pageStrip.container.subType, pageStrip.container.elements)
                          : SlidePanels.elementPicture(pageStrip.container.elements[index - 1])
                    sourceSize: Qt.size(64, 64)
                    fillMode: Image.PreserveAspectFit
                    mipmap: true
                    asynchronous: true
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: pageStrip.choose(index)
                }
            }
        }
    }

    // The container's page selects the only element of a container of one, and no element
    // of a container of several; an element's page selects that element.
    function choose(page) {
        if (!container)
            return
        const elements = container.elements
        if (page === 0) {
            if (elements.length === 1)
                elements[0].selected = true
            else
                container.clearSelections()
        } else if (page <= elements.length) {
            elements[page - 1].selected = true
        }
    }
}
