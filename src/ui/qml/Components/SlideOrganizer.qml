import QtQuick 2.12

// The slide library: stored slides with their thumbnails, dragged onto the timeline.
GenericArchive {
    typeElem: 4
    gridModel: appCore.library.model
}
