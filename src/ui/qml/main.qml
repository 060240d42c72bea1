import QtQuick 2.12
import QtQuick.Controls 2.12
import QtQuick.Dialogs 1.2
import QtQuick.Layouts 1.3
import QtQuick.Window 2.12
import VorelianCore 1.0
import "qrc:/Components"
import "qrc:/Dialogs"
import "qrc:/logic/Window.js" as WindowLogic
import "qrc:/logic/RunKeys.js" as RunKeys

// The main window: menus, the panels, the keys of a run and the busy cover. The project's file
// actions (new, open, save, close) are appCore.projectFlow's: this window shows the questions
// and dialogs it asks for and hands back the answers. Every other window and dialog of the
// interface is declared here once.
//
// Panels not built yet hold their place as a PanelPlaceholder with the objectName the panel
// will carry; a panel replaces its placeholder in place, keeping objectName, visible and
// enabled.
ApplicationWindow {
    id: mainWindow

    objectName: "mainWindow"

    property string fileproject: appCore.project.currentProjectFile
    property bool projectSaved: appCore.project.projectSaved
    property bool running: appCore.run.running
    readonly property ProjectFlow projectFlow: appCore.projectFlow

    readonly property color colorBackground: Theme.colorBackground
    readonly property color colorPanelsToolBar: Theme.colorPanelsToolBar
    readonly property color colorPanelsBackGround: Theme.colorPanelsBackGround
    readonly property color colorUnselectedTabButtonBg: Theme.colorUnselectedTabButtonBg
    readonly property color colorSelectedTabButtonBg: Theme.colorSelectedTabButtonBg
    readonly property color colorTimelineBg: Theme.colorTimelineBg
    readonly property color colorEmptyTimelineBg: Theme.colorEmptyTimelineBg
    readonly property color multiSelectionColor: Theme.multiSelectionColor

    // The run window; with two screens it is shown at start.
    property Window runtimeViewer: runtimeViewerWindow
    // The controller learns of a second screen only when its start-up has read the settings,
    // which may end after this window exists: the start placement waits for it until then.
    property bool startPlacementDone: false

    width: 1280
    height: 768
    visible: true
    color: colorBackground
    title: WindowLogic.windowTitle(fileproject, projectSaved)

    palette.window: colorPanelsToolBar
    palette.windowText: Theme.colorText
    palette.base: colorTimelineBg
    palette.text: Theme.colorText
    palette.button: colorUnselectedTabButtonBg
    palette.buttonText: Theme.colorText
    palette.highlight: colorSelectedTabButtonBg
    palette.highlightedText: Theme.colorFieldText
    palette.toolTipBase: colorPanelsToolBar
    palette.toolTipText: Theme.colorText

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        MenuBar {
            id: menuBar
            objectName: "menuBar"
            Layout.fillWidth: true
            enabled: !appCore.run.running

            delegate: MenuBarItem {
                objectName: menu ? menu.objectName + "Title" : ""
            }

            Menu {
                objectName: "menuFile"
                title: "File"
                CustomMenuItem {
                    objectName: "menuFileNew"
                    text: "New"
                    onTriggered: projectFlow.requestNew()
                }
                CustomMenuItem {
                    objectName: "menuFileOpen"
                    text: "Open"
                    onTriggered: projectFlow.requestOpen()
                }
                CustomMenuItem {
                    objectName: "menuFileSave"
                    text: "Save"
                    onTriggered: projectFlow.requestSave()
                }
                CustomMenuItem {
                    objectName: "menuFileSaveAs"
                    text: "Save As"
                    onTriggered: projectFlow.requestSaveAs()
                }
                MenuSeparator {}
                CustomMenuItem {
                    objectName: "menuFileExport"
                    text: "Export"
                    onTriggered: projectFileDialog.openIn("export")
                }
                MenuSeparator {}
                CustomMenuItem {
                    objectName: "menuFileClose"
                    text: "Close"
                    onTriggered: mainWindow.close()
                }
            }
            Menu {
                objectName: "menuEdit"
                title: "Edit"
                CustomMenuItem {
                    objectName: "menuEditPreferences"
                    text: "Preferences"
                    onTriggered: propertiesDlg.present()
                }
            }
            Menu {
                objectName: "menuProject"
                title: "Project"
                CustomMenuItem {
                    objectName: "menuProjectSettings"
                    text: "Settings"
                    onTriggered: projectDlg.present()
                }
            }
            Menu {
                objectName: "menuHelp"
                title: "?"
                CustomMenuItem {
                    objectName: "menuHelpDemo"
                    text: "Open Demo Project"
                    onTriggered: projectFlow.requestOpenDemo()
                }
                CustomMenuItem {
                    objectName: "menuHelpAbout"
                    text: "About"
                    onTriggered: aboutDlg.present()
                }
            }
        }

        // Holds the keyboard focus, so that the trigger key and the response buttons reach
        // the run whatever panel was last used.
        FocusScope {
            id: keyScope
            objectName: "keyScope"
            Layout.fillWidth: true
            Layout.fillHeight: true
            focus: true

            Keys.onPressed: RunKeys.pressed(appCore.run, event)
            Keys.onReleased: RunKeys.released(appCore.run, event)

            CustomSplitView {
                id: verticalSplit
                objectName: "verticalSplit"
                anchors.fill: parent
                anchors.margins: 5
                orientation: Qt.Vertical

                // Initial sizes are bindings until the user drags a handle; they stay at or above
                // zero, since the split view breaks a binding it has to clamp.
                CustomSplitView {
                    id: topSplit
                    objectName: "topSplit"
                    height: Math.max(0, verticalSplit.height * 7 / 10)
                    orientation: Qt.Horizontal

                    Item {
                        id: browserPane
                        objectName: "browserPane"
                        width: Math.max(0, topSplit.width / 3)

                        CustomTabBar {
                            id: browserTabs
                            objectName: "browserTabs"
                            anchors.left: parent.left
                            anchors.right: parent.right
                            anchors.top: parent.top
                            currentIndex: 0

                            Repeater {
                                model: ["Slides", "Images", "Audio", "Video", "Text", "Input"]
                                CustomTabButton {
                                    objectName: "tab" + modelData
                                    text: modelData
                                }
                            }
                        }

                        Rectangle {
                            id: browserArea
                            objectName: "browserArea"
                            anchors.left: parent.left
                            anchors.right: parent.right
                            anchors.top: browserTabs.bottom
                            anchors.bottom: parent.bottom
                            anchors.bottomMargin: 4
                            color: colorPanelsBackGround

                            SlideOrganizer {
                                id: slideOrganizer
                                objectName: "slideOrganizer"
                                anchors.fill: parent
                                visible: browserTabs.currentIndex === 0
                                enabled: visible && !appCore.run.running

                                onAddNewSlide: mainWindow.editLibrarySlide(null)
                                onEditSlide: mainWindow.editLibrarySlide(slide)
                                onEditTags: mainWindow.openTagEditor(media, isModel, true)
                                onFilterArchive: mainWindow.openFilter(filterSlides)
                                onConfirmSlideDeletion: mainWindow.confirmSlideDeletion(slide)
                            }
                            ImageArchive {
                                objectName: "imageArchive"
                                anchors.fill: parent
                                visible: browserTabs.currentIndex === 1
                                enabled: visible && !appCore.run.running
                                dragEnabled: false

                                onEditTags: mainWindow.openTagEditor(media, isModel, false)
                                onFilterArchive: mainWindow.openFilter(filterSlides)
                            }
                            AudioArchive {
                                objectName: "audioArchive"
                                anchors.fill: parent
                                visible: browserTabs.currentIndex === 2
                                enabled: visible && !appCore.run.running
                                dragEnabled: false

                                onEditTags: mainWindow.openTagEditor(media, isModel, false)
                                onFilterArchive: mainWindow.openFilter(filterSlides)
                            }
                            TextArchive {
                                objectName: "textArchive"
                                anchors.fill: parent
                                visible: browserTabs.currentIndex === 4
                                enabled: visible && !appCore.run.running
                                dragEnabled: false

                                onEditTags: mainWindow.openTagEditor(media, isModel, false)
                                onFilterArchive: mainWindow.openFilter(filterSlides)
                            }
                        }
                    }

                    Item {
                        id: presentationPane
                        objectName: "presentationPane"
                        clip: true

                        CustomSplitView {
                            id: presentationSplit
                            anchors.fill: parent
                            anchors.bottomMargin: 4
                            anchors.leftMargin: 8
                            orientation: Qt.Horizontal

                            PreviewArea {
                                id: previewArea
                                width: Math.max(0, presentationSplit.width * 2 / 3)
                                // Shown at start with two screens; otherwise by Play, and
                                // again after a run that closed it.
                                onShowRuntimeViewer: {
                                    if (!runtimeViewerWindow.visible)
                                        runtimeViewerWindow.show()
                                }
                            }
                            StatsArea {
                                id: statsArea
                                Layout.fillWidth: true
                                onViewLog: logDlg.present()
                            }
                        }
                    }
                }

                Item {
                    id: timelinePane
                    objectName: "timelinePane"
                    Layout.fillHeight: true

                    TimeLine {
                        id: timeLine
                        anchors.fill: parent
                        anchors.topMargin: 5

                        onEditSlide: mainWindow.editTimelineSlide(slide)
                        onSaveSlideInArchive: {
                            importSlideDlg.index = index
                            importSlideDlg.open()
                        }
                    }
                }
            }
        }
    }

    // Where an exported project went.
    FileNotice {
        id: projectExportNotice
        objectName: "projectExportNotice"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 10
        z: 500

        Connections {
            target: appCore

            function onProjectExported(filePath) {
                projectExportNotice.files = [filePath]
            }
        }
    }

    // Covers the whole window, menu bar included, while background work runs.
    Rectangle {
        id: busyOverlay
        objectName: "busyOverlay"
        anchors.fill: parent
        color: Theme.colorBusyCover
        opacity: 0.3
        visible: appCore.loading
        z: 1000

        MouseArea {
            objectName: "busyOverlayMouseArea"
            anchors.fill: parent
            hoverEnabled: true
            acceptedButtons: Qt.AllButtons
            onWheel: wheel.accepted = true
        }

        BusyIndicator {
            id: busyIndicator
            objectName: "busyIndicator"
            anchors.centerIn: parent
            width: 100
            height: 100
            running: busyOverlay.visible
        }
    }
    // Above the cover rather than in it, so that its text is not dimmed with it.
    Text {
        objectName: "busyText"
        anchors.horizontalCenter: parent.horizontalCenter
        y: busyOverlay.y + busyOverlay.height / 2 + busyIndicator.height / 2 + 10
        z: 1001
        visible: busyOverlay.visible && text.length > 0
        text: appCore.busyText
        color: Theme.colorText
        font.pixelSize: Theme.messageFontPixelSize
    }

    // The platform's keys for the file actions; like the menu, not while a run has the keys.
    Shortcut {
        sequence: StandardKey.New
        enabled: menuBar.enabled && !appCore.loading
        onActivated: projectFlow.requestNew()
    }
    Shortcut {
        sequence: StandardKey.Open
        enabled: menuBar.enabled && !appCore.loading
        onActivated: projectFlow.requestOpen()
    }
    Shortcut {
        sequence: StandardKey.Save
        enabled: menuBar.enabled && !appCore.loading
        onActivated: projectFlow.requestSave()
    }
    // Windows names no key for Save As and Quit; these are the other platforms' (Cmd on a Mac).
    Shortcut {
        sequence: "Ctrl+Shift+S"
        enabled: menuBar.enabled && !appCore.loading
        onActivated: projectFlow.requestSaveAs()
    }
    Shortcut {
        sequence: "Ctrl+Q"
        enabled: menuBar.enabled && !appCore.loading
        onActivated: mainWindow.close()
    }

    ProjectFileDialog {
        id: projectFileDialog
        objectName: "projectFileDialog"

        onFileChosen: {
            if (mode === "export")
                appCore.project.exportProject(url)
            else
                projectFlow.fileChosen(url)
        }
        onCancelled: {
            if (mode !== "export")
                projectFlow.fileCancelled()
        }
    }

    RuntimeViewer {
        id: runtimeViewerWindow
        mainWindowRect: Qt.rect(mainWindow.x, mainWindow.y, mainWindow.width, mainWindow.height)
    }

    ImportSlideDlg {
        id: importSlideDlg
    }

    ProjectSaveDlg {
        id: projectSaveDlg

        onYes: projectFlow.answerSave(ProjectFlow.Yes)
        onNo: projectFlow.answerSave(ProjectFlow.No)
        // Cancel, or closed by its title bar, which answers nothing: the whole action is given
        // up. After an answer the flow has moved on and takes this for nothing.
        onVisibleChanged: {
            if (!visible)
                projectFlow.answerSave(ProjectFlow.Cancel)
        }
    }

    // Part of a project file could not be read: keep the rest, or leave the project as it was.
    TemplateDialog {
        id: projectKeepDlg
        objectName: "projectKeepDlg"
        title: "Project damaged"
        stdButtons: StandardButton.Yes | StandardButton.No
        modality: Qt.WindowModal
        width: 420
        height: 260

        onYes: projectFlow.answerKeep(true)
        // No, or closed without an answer.
        onVisibleChanged: {
            if (!visible)
                projectFlow.answerKeep(false)
        }
    }

    Connections {
        target: projectFlow

        function onAskToSave() {
            projectSaveDlg.open()
        }
        // Once a question has closed: it blocks this window while it shows.
        function onChooseFile(mode) {
            Qt.callLater(projectFileDialog.openIn, mode)
        }
        function onAskToKeep(message) {
            projectKeepDlg.text = message
            projectKeepDlg.open()
        }
        function onQuitApplication(afterRun) {
            if (afterRun)
                quitAfterRun.start()
            else
                Qt.quit()
        }
    }

    PropertiesDlg {
        id: propertiesDlg

        onEditTags: mainWindow.openTagEditor(media, isModel, false)
        onFilterArchive: mainWindow.openFilter(filterSlides)
    }

    ProjectDlg {
        id: projectDlg
    }

    AboutDlg {
        id: aboutDlg
    }

    // The timing log of the last run, opened by the statistics panel's "View Log".
    LogDlg {
        id: logDlg
    }

    FilterDialog {
        id: filterDialog
    }

    TagEditor {
        id: tagEditor
    }

    DeleteFromSlideOrDiag {
        id: deleteFromSlideOrDiag
    }

    SlideEditor {
        id: slideEditor

        onEditTags: mainWindow.openTagEditor(media, isModel, false)
        onFilterArchive: mainWindow.openFilter(filterSlides)
    }

    EditWarningDlg {
        id: editWarningDlg

        onEditingAllowed: {
            if (timeLineSlide)
                mainWindow.openTimelineSlide(model)
            else
                mainWindow.openLibrarySlide(model)
        }
    }

    // Failures the controller reports (a save, export, import or open that did not happen).
    TemplateDialog {
        id: failureDialog
        objectName: "failureDialog"
        title: "Vorelian"
        stdButtons: StandardButton.Ok
        modality: Qt.WindowModal
    }

    Connections {
        target: appCore

        function onOperationFailed(message) {
            failureDialog.text = failureDialog.visible ? failureDialog.text + "\n\n" + message : message
            failureDialog.open()
        }
    }

    // Unsaved changes or a run keep the window until the flow has asked, saved or stopped it.
    onClosing: close.accepted = projectFlow.requestClose()

    onRunningChanged: {
        if (running)
            takeBackKeys()
    }

    // clear() waits for the engine thread, which still needs this thread for its last records:
    // it runs from a timer, not from inside the delivery of the engine's own notification.
    Timer {
        id: quitAfterRun
        interval: 0
        onTriggered: {
            appCore.clear()
            Qt.quit()
        }
    }

    // Taken back once the change that took it is over.
    onActiveFocusItemChanged: {
        if (appCore.run.running && activeFocusItem !== keyScope)
            Qt.callLater(takeBackKeys)
    }

    Component.onCompleted: placeOnScreens()

    Connections {
        target: appCore.preferences
        enabled: !mainWindow.startPlacementDone

        function onScreenCountChanged() {
            mainWindow.placeOnScreens()
        }
    }

    Connections {
        target: appCore
        enabled: !mainWindow.startPlacementDone

        function onLoadingChanged(loading) {
            if (!loading)
                mainWindow.startPlacementDone = true
        }
    }

    // Gives the key scope itself the active focus: a panel inside it that took the focus
    // would otherwise keep it within the scope.
    function takeBackKeys() {
        keyScope.forceActiveFocus()
        for (let depth = 0; depth < 16 && activeFocusItem && activeFocusItem !== keyScope; ++depth)
            activeFocusItem.focus = false
    }

    // With two screens: the run window shows at once and this window centres on the main
    // screen. Once, at start.
    function placeOnScreens() {
        if (startPlacementDone || appCore.preferences.screenCount <= 1)
            return
        startPlacementDone = true
        if (runtimeViewer)
            runtimeViewer.show()
        const corner = WindowLogic.centredOn(appCore.preferences.mainScreenGeometry, width, height)
        x = corner.x
        y = corner.y
    }

    // The slide library's "Add New Slide" (slide null) and "Edit". The media of an exported
    // project are imported before its slides are edited.
    function editLibrarySlide(slide) {
        if (appCore.project.currentProjectIsExported)
            editWarningDlg.ask(slide, false)
        else
            openLibrarySlide(slide)
    }

    // The timeline's "Edit".
    function editTimelineSlide(slide) {
        if (appCore.project.currentProjectIsExported)
            editWarningDlg.ask(slide, true)
        else
            openTimelineSlide(slide)
    }

    function openLibrarySlide(slide) {
        if (!slide) {
            appCore.library.editTemplateSlide()
            slideEditor.clear()
            slideEditor.present()
            return
        }
        slideEditor.clear()
        slideEditor.present()
        appCore.library.editTemplateSlide(slide)
        slideEditor.slideName = slide.name
        slideEditor.initFromModel()
    }

    function openTimelineSlide(slide) {
        slideEditor.clear()
        slideEditor.present()
        appCore.library.editTimelineSlide(slide)
        slideEditor.slideName = slide ? slide.name : ""
        slideEditor.initFromModel()
    }

    // media: one item, or (isModel) the multi-selection list.
    function openTagEditor(media, isModel, isSlide) {
        tagEditor.isModel = isModel
        tagEditor.isSlide = isSlide
        tagEditor.model = media
        tagEditor.present()
    }

    function openFilter(filterSlides) {
        filterDialog.filterSlides = filterSlides
        filterDialog.present()
    }

    function confirmSlideDeletion(slide) {
        deleteFromSlideOrDiag.slide = slide
        deleteFromSlideOrDiag.open()
    }
}
