import QtQuick 2.9
import QtQuick.Controls 2.2
import QtMultimedia 5.12

Rectangle{
	anchors.fill: parent
	id: slideMainContainer
	property bool runtimeSlide: false
	property int backgroundType: 0
	property string slideBakcGroundColor: "#ffffff"
	property string slideGradientFrom: "#000000"
	property string slideGradientTo: "#ffffff"
	property string slideBackgroundImage: ""
	property string backgroundImageMd5: ""
	property string backgroundImageOriginalFileName: ""
	property bool slideBackgroundUseImage: false
	property int slidebackgroundFillMode: 2
	property bool archiveResource: model.archiveResource
	property bool stimulus: false
	color: backgroundType == 0 ? slideBakcGroundColor : undefined
	property variant slideGradient: Gradient {
		GradientStop { position: 0.0;  color: slideGradientFrom }
		GradientStop { position: 1.0;  color: slideGradientTo }
	}
	gradient: backgroundType == 1 ? slideGradient : undefined
	Image {
		anchors.fill: parent
		mipmap: true
			source: slideBackgroundImage.indexOf("qrc:") == 0 ? slideBackgroundImage : ("file:///" + (archiveResource ? appCore.imagesArchivePath : appCore.tempImagesArchivePath) + "/" + slideBackgroundImage)
		visible: slideBackgroundUseImage
		fillMode: slidebackgroundFillMode
	}
	property variant model: templateModel
	property int trCount: 3
	property real xRatio: 1920 
	property real yRatio: 1080 
	visible: model.visible
	onVisibleChanged:{
		if(!runtimeSlide) return;
		model.setEffectiveVisible(visible)
	}
	property bool template: true
	property variant tags: [
	]
}
