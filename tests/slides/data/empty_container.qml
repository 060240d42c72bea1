import QtQuick 2.9
import QtQuick.Controls 2.2
import QtMultimedia 5.12

Rectangle{
	anchors.fill: parent
	id: slideMainContainer
	property bool runtimeSlide: false
	property int backgroundType: 2
	property string slideBakcGroundColor: "red"
	property string slideGradientFrom: "#111111"
	property string slideGradientTo: "#222222"
	property string slideBackgroundImage: ""
	property string backgroundImageMd5: ""
	property string backgroundImageOriginalFileName: ""
	property bool slideBackgroundUseImage: false
	property int slidebackgroundFillMode: 0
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
	property int trCount: 1
	property real xRatio: 800 
	property real yRatio: 600 
	visible: model.visible
	onVisibleChanged:{
		if(!runtimeSlide) return;
		model.setEffectiveVisible(visible)
	}
	property bool template: true
	property variant tags: [
		"single"
	]
	Item{
		id: template_containerElement_9
		objectName: "template_containerElement_9"
		property int xx: 10
		property int yy: 20
		property int zz: 10
		property int wwidth: 100
		property int hheight: 50
		x: (xx/xRatio)*slideMainContainer.width
		y: (yy/yRatio)*slideMainContainer.height
		z: zz
		width: (wwidth/xRatio) * slideMainContainer.width
		height: (hheight/yRatio) *slideMainContainer.height
		property variant container: model.template_element_index_9
		visible: container.visible
		property int startTime: 0
		property variant durationTime: 1000
		property bool randomImages: false
		property bool fixedTimes: true
		property int subType: -1
	}
	Item{
		id: template_containerElement_8
		objectName: "template_containerElement_8"
		property int xx: 0
		property int yy: 0
		property int zz: 13
		property int wwidth: 200
		property int hheight: 100
		x: (xx/xRatio)*slideMainContainer.width
		y: (yy/yRatio)*slideMainContainer.height
		z: zz
		width: (wwidth/xRatio) * slideMainContainer.width
		height: (hheight/yRatio) *slideMainContainer.height
		property variant container: model.template_element_index_8
		visible: container.visible
		property int startTime: 0
		property variant durationTime: 2000
		property bool randomImages: false
		property bool fixedTimes: false
		Image{
			id: template_imageElement_4
			objectName: "template_imageElement_4"
			mipmap: true
			anchors.fill: parent
			property variant element: parent.container.template_element_index_4
			property variant durationTime: 2000
			property bool archiveResource: element.archiveResource
			property string templateSource: "0123456789abcdef0123456789abcdef.bmp"
			property string md5: "0123456789abcdef0123456789abcdef"
			property string originalFileName: "crop.bmp"
			source: "file:///" + (archiveResource ? appCore.imagesArchivePath : appCore.tempImagesArchivePath) + "/" + element.name
			fillMode: Image.PreserveAspectCrop
			visible: element.visible
			onVisibleChanged:{
			if(!slideMainContainer.runtimeSlide) return;
				element.setEffectiveVisible(visible)
			}
		}
		property int subType: 0
	}
	Item{
		id: template_containerElement_6
		objectName: "template_containerElement_6"
		property int xx: 5
		property int yy: 5
		property int zz: 14
		property int wwidth: 300
		property int hheight: 300
		x: (xx/xRatio)*slideMainContainer.width
		y: (yy/yRatio)*slideMainContainer.height
		z: zz
		width: (wwidth/xRatio) * slideMainContainer.width
		height: (hheight/yRatio) *slideMainContainer.height
		property variant container: model.template_element_index_6
		visible: container.visible
		property int startTime: 0
		property variant durationTime: 2000
		property bool randomImages: false
		property bool fixedTimes: false
		Rectangle{
			id: template_textElement_3
			objectName: "template_textElement_3"
			color: "transparent"
			anchors.fill: parent
			property variant element: parent.container.template_element_index_3
			property variant durationTime: 2000
			property bool archiveResource: element.archiveResource
			property string templateSource: "ffeeddccbbaa99887766554433221100.txt"
			property string md5: "ffeeddccbbaa99887766554433221100"
			property string originalFileName: "plain.txt"
			property string textSource: "plain"
			property variant textHAlign: Text.AlignHCenter
			property variant textVAlign: Text.AlignVCenter
			property string colorText: "black"
			property variant pixelSizeP: 5
			property variant wrapMode: Text.NoWrap
			property string fontFamily: "Arial"
			property bool isBold: false
			visible: element.visible
			onVisibleChanged:{
			if(!slideMainContainer.runtimeSlide) return;
				element.setEffectiveVisible(visible)
			}
			Text{
				id: tmpText_textElement_3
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

		Rectangle{
			id: template_textElement_2
			objectName: "template_textElement_2"
			color: "transparent"
			anchors.fill: parent
			property variant element: parent.container.template_element_index_2
			property variant durationTime: 2000
			property bool archiveResource: element.archiveResource
			property string templateSource: "ffeeddccbbaa99887766554433221100.txt"
			property string md5: "ffeeddccbbaa99887766554433221100"
			property string originalFileName: "other.txt"
			property string textSource: "x"
			property variant textHAlign: Text.AlignRight
			property variant textVAlign: Text.AlignBottom
			property string colorText: "blue"
			property variant pixelSizeP: 3
			property variant wrapMode: Text.WrapAnywhere
			property string fontFamily: "Arial"
			property bool isBold: false
			visible: element.visible
			onVisibleChanged:{
			if(!slideMainContainer.runtimeSlide) return;
				element.setEffectiveVisible(visible)
			}
			Text{
				id: tmpText_textElement_2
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

		Rectangle{
			id: template_textElement_1
			objectName: "template_textElement_1"
			color: "transparent"
			anchors.fill: parent
			property variant element: parent.container.template_element_index_1
			property variant durationTime: 2000
			property bool archiveResource: element.archiveResource
			property string templateSource: "ffeeddccbbaa99887766554433221100.txt"
			property string md5: "ffeeddccbbaa99887766554433221100"
			property string originalFileName: "third.txt"
			property string textSource: "y"
			property variant textHAlign: Text.AlignHCenter
			property variant textVAlign: Text.AlignVCenter
			property string colorText: "green"
			property variant pixelSizeP: 4
			property variant wrapMode: Text.Wrap
			property string fontFamily: "Arial"
			property bool isBold: false
			visible: element.visible
			onVisibleChanged:{
			if(!slideMainContainer.runtimeSlide) return;
				element.setEffectiveVisible(visible)
			}
			Text{
				id: tmpText_textElement_1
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
