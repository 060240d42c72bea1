import QtQuick 2.12

GenericArchive {
    typeElem: 2
    archive: appCore.sounds
}
