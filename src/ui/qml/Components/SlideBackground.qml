import QtQuick 2.12
import "qrc:/logic/Preferences.js" as Preferences
import "qrc:/logic/SlideCanvas.js" as SlideCanvas

// A slide's background as its document presents it: the colour, or a top-to-bottom gradient,
// and over it the background picture with its fill mode.
Rectangle {
    id: slideBackground

    property QtObject slide

    color: slide ? slide.backGroundColor : "transparent"
    gradient: slide && slide.backgroundType === 1 ? backgroundGradient : undefined

    Gradient {
        id: backgroundGradient
        GradientStop { position: 0.0; color: slideBackground.slide ? slideBackground.slide.gradientColorFrom : "transparent" }
        GradientStop { position: 1.0; color: slideBackground.slide ? slideBackground.slide.gradientColorTo : "transparent" }
    }

    Image {
        objectName: "slideBackgroundImage"
        anchors.fill: parent
        visible: !!slideBackground.slide && slideBackground.slide.useBackgoundImage
        source: visible ? Preferences.imageSource(slideBackground.slide.backgroundImage,
                                                  slideBackground.slide.archiveResource
                                                      ? appCore.preferences.imagesArchivePath
                                                      : appCore.preferences.tempImagesArchivePath)
                        : ""
        sourceSize: {
            const size = SlideCanvas.decodeSize(width, height)
            return Qt.size(size.width, size.height)
        }
        fillMode: slideBackground.slide ? slideBackground.slide.backgroundImageFillMode : Image.Stretch
        mipmap: true
        clip: true
    }
}
