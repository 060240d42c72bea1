import QtQuick 2.12

GenericArchive {
    typeElem: 1
    gridModel: appCore.archiveImages
}
