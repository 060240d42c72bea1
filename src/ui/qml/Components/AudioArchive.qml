import QtQuick 2.12

GenericArchive {
    typeElem: 2
    gridModel: appCore.archiveAudio
}
