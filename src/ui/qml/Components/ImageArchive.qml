import QtQuick 2.12

GenericArchive {
    typeElem: 1
    archive: appCore.images
}
