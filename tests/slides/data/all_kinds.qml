import QtQuick 2.9
import QtQuick.Controls 2.2
import QtMultimedia 5.12

Rectangle{
	anchors.fill: parent
	id: slideMainContainer
	property bool runtimeSlide: false
	property int backgroundType: 1
	property string slideBakcGroundColor: "#202020"
	property string slideGradientFrom: "#000000"
	property string slideGradientTo: "#0000ff"
	property string slideBackgroundImage: "qrc:/images/bg.png"
	property string backgroundImageMd5: ""
	property string backgroundImageOriginalFileName: ""
	property bool slideBackgroundUseImage: true
	property int slidebackgroundFillMode: 1
	property bool archiveResource: model.archiveResource
	property bool stimulus: true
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
	property int trCount: 4
	property real xRatio: 1920 
	property real yRatio: 1080 
	visible: model.visible
	onVisibleChanged:{
		if(!runtimeSlide) return;
		model.setEffectiveVisible(visible)
	}
	property bool template: true
	property variant tags: [
		"All",
		"faces"
	]
	Item{
		id: template_containerElement_101
		objectName: "template_containerElement_101"
		property int xx: -15
		property int yy: -20
		property int zz: 10
		property int wwidth: 640
		property int hheight: 480
		x: (xx/xRatio)*slideMainContainer.width
		y: (yy/yRatio)*slideMainContainer.height
		z: zz
		width: (wwidth/xRatio) * slideMainContainer.width
		height: (hheight/yRatio) *slideMainContainer.height
		property variant container: model.template_element_index_101
		visible: container.visible
		property int startTime: 0
		property variant durationTime: 3000
		property bool randomImages: false
		property bool fixedTimes: false
		Image{
			id: template_imageElement_12
			objectName: "template_imageElement_12"
			mipmap: true
			anchors.fill: parent
			property variant element: parent.container.template_element_index_12
			property variant durationTime: 1500
			property bool archiveResource: element.archiveResource
			property string templateSource: "0123456789abcdef0123456789abcdef.jpg"
			property string md5: "0123456789abcdef0123456789abcdef"
			property string originalFileName: "face one.jpg"
			source: "file:///" + (archiveResource ? appCore.imagesArchivePath : appCore.tempImagesArchivePath) + "/" + element.name
			fillMode: Image.PreserveAspectFit
			visible: element.visible
			onVisibleChanged:{
			if(!slideMainContainer.runtimeSlide) return;
				element.setEffectiveVisible(visible)
			}
		}
		Image{
			id: template_imageElement_123
			objectName: "template_imageElement_123"
			mipmap: true
			anchors.fill: parent
			property variant element: parent.container.template_element_index_123
			property variant durationTime: 3000
			property bool archiveResource: element.archiveResource
			property string templateSource: "fedcba9876543210fedcba9876543210.png"
			property string md5: "fedcba9876543210fedcba9876543210"
			property string originalFileName: "face_two.png"
			source: "file:///" + (archiveResource ? appCore.imagesArchivePath : appCore.tempImagesArchivePath) + "/" + element.name
			fillMode: Image.Stretch
			visible: element.visible
			onVisibleChanged:{
			if(!slideMainContainer.runtimeSlide) return;
				element.setEffectiveVisible(visible)
			}
		}
		property int subType: 0
	}
	Item{
		id: template_containerElement_12
		objectName: "template_containerElement_12"
		property int xx: 700
		property int yy: 100
		property int zz: 11
		property int wwidth: 300
		property int hheight: 200
		x: (xx/xRatio)*slideMainContainer.width
		y: (yy/yRatio)*slideMainContainer.height
		z: zz
		width: (wwidth/xRatio) * slideMainContainer.width
		height: (hheight/yRatio) *slideMainContainer.height
		property variant container: model.template_element_index_12
		visible: container.visible
		property int startTime: 500
		property variant durationTime: 2500
		property bool randomImages: true
		property bool fixedTimes: false
		Rectangle{
			id: template_audioElement_7
			objectName: "template_audioElement_7"
			color: "red"
			anchors.fill: parent
			property variant element: parent.container.template_element_index_7
			property variant durationTime: 2500
			property bool archiveResource: element.archiveResource
			property string templateSource: "00112233445566778899aabbccddeeff.wav"
			property string md5: "00112233445566778899aabbccddeeff"
			property string originalFileName: "beep.wav"
			property bool playAudio: element.visible && parent.visible
			visible: false
			onPlayAudioChanged: {
				if(element.runtimeElement) return;
				if(!playAudio) {
					audioPlayeraudioElement_7.stop()
				}
				else {
					audioPlayeraudioElement_7.play()
				}
				if(!slideMainContainer.runtimeSlide) return;
					element.setEffectiveVisible(playAudio)
			}
			Audio{
				id: audioPlayeraudioElement_7
				source: "file:///" + (template_audioElement_7.archiveResource ? appCore.audioArchivePath : appCore.tempAudioArchivePath) + "/" + template_audioElement_7.element.name
			}

		}

		property int subType: 2
	}
	Item{
		id: template_containerElement_55
		objectName: "template_containerElement_55"
		property int xx: 0
		property int yy: 600
		property int zz: 12
		property int wwidth: 1920
		property int hheight: 480
		x: (xx/xRatio)*slideMainContainer.width
		y: (yy/yRatio)*slideMainContainer.height
		z: zz
		width: (wwidth/xRatio) * slideMainContainer.width
		height: (hheight/yRatio) *slideMainContainer.height
		property variant container: model.template_element_index_55
		visible: container.visible
		property int startTime: 1000
		property variant durationTime: 4000
		property bool randomImages: false
		property bool fixedTimes: true
		Rectangle{
			id: template_textElement_101
			objectName: "template_textElement_101"
			color: "transparent"
			anchors.fill: parent
			property variant element: parent.container.template_element_index_101
			property variant durationTime: 4000
			property bool archiveResource: element.archiveResource
			property string templateSource: "ffeeddccbbaa99887766554433221100.txt"
			property string md5: "ffeeddccbbaa99887766554433221100"
			property string originalFileName: "quote \"x\".txt"
			property string textSource: "He said \"hi\" \\ C:\\temp\nline two\r\nend"
			property variant textHAlign: Text.AlignLeft
			property variant textVAlign: Text.AlignTop
			property string colorText: "#ff0000"
			property variant pixelSizeP: 8
			property variant wrapMode: Text.WordWrap
			property string fontFamily: "DejaVu Sans"
			property bool isBold: true
			visible: element.visible
			onVisibleChanged:{
			if(!slideMainContainer.runtimeSlide) return;
				element.setEffectiveVisible(visible)
			}
			Text{
				id: tmpText_textElement_101
				anchors.fill: parent
				text: parent.textSource
				verticalAlignment: parent.textVAlign
				horizontalAlignment: parent.textHAlign
				wrapMode: parent.wrapMode
				color: parent.colorText
				font.family: parent.fontFamily
				font.bold: parent.isBold
				font.pixelSize: parent.height/parent.pixelSizeP
			}

		}

		property int subType: 3
	}
}
