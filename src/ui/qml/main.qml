import QtQuick 2.12
import QtQuick.Controls 2.12
import QtQuick.Dialogs 1.2
import QtQuick.Layouts 1.3
import QtQuick.Window 2.12
import "qrc:/Components"
import "qrc:/Dialogs"
import "qrc:/logic/Window.js" as WindowLogic
import "qrc:/logic/RunKeys.js" as RunKeys

// The main window: menus, the panels, the project file flows, the keys of a run and the busy
// cover. Every other window and dialog of the interface is declared here once.
//
// Panels not built yet hold their place as a PanelPlaceholder with the objectName the panel
// will carry; a panel replaces its placeholder in place, keeping objectName, visible and
// enabled.
ApplicationWindow {
    id: mainWindow

    objectName: "mainWindow"

    property string fileproject: appCore.currentProjectFile
    property bool projectSaved: appCore.projectSaved
    property bool running: appCore.running
    // A close is in progress (see onClosing); cleared only when it is abandoned.
    property bool closingWindow: false
    // File > Open is waiting for the answer to the unsaved-changes question.
    property bool openingProject: false
    // The open under way is of the demo project rather than a file chosen in the dialog.
    property bool openingDemo: false
    // What follows a save chosen in the Save dialog on behalf of a flow: "close", "open" or "".
    property string afterSave: ""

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
            enabled: !appCore.running

            delegate: MenuBarItem {
                objectName: menu ? menu.objectName + "Title" : ""
            }

            Menu {
                objectName: "menuFile"
                title: "File"
                CustomMenuItem {
                    objectName: "menuFileNew"
                    text: "New"
                    onTriggered: appCore.newProject()
                }
                CustomMenuItem {
                    objectName: "menuFileOpen"
                    text: "Open"
                    onTriggered: mainWindow.openProjectFlow(false)
                }
                CustomMenuItem {
                    objectName: "menuFileSave"
                    text: "Save"
                    onTriggered: mainWindow.saveProject("")
                }
                CustomMenuItem {
                    objectName: "menuFileSaveAs"
                    text: "Save As"
                    onTriggered: projectFileDialog.openIn("save")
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
                    onTriggered: mainWindow.openProjectFlow(true)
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

            Keys.onPressed: RunKeys.pressed(appCore, event)
            Keys.onReleased: RunKeys.released(appCore, event)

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
                                enabled: visible && !appCore.running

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
                                enabled: visible && !appCore.running
                                dragEnabled: false

                                onEditTags: mainWindow.openTagEditor(media, isModel, false)
                                onFilterArchive: mainWindow.openFilter(filterSlides)
                            }
                            AudioArchive {
                                objectName: "audioArchive"
                                anchors.fill: parent
                                visible: browserTabs.currentIndex === 2
                                enabled: visible && !appCore.running
                                dragEnabled: false

                                onEditTags: mainWindow.openTagEditor(media, isModel, false)
                                onFilterArchive: mainWindow.openFilter(filterSlides)
                            }
                            TextArchive {
                                objectName: "textArchive"
                                anchors.fill: parent
                                visible: browserTabs.currentIndex === 4
                                enabled: visible && !appCore.running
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
                                // With one screen the run window is shown by Play.
                                onShowRuntimeViewer: runtimeViewerWindow.show()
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
            objectName: "busyIndicator"
            anchors.centerIn: parent
            width: 100
            height: 100
            running: busyOverlay.visible
        }
    }

    ProjectFileDialog {
        id: projectFileDialog
        objectName: "projectFileDialog"

        onFileChosen: {
            if (mode === "open") {
                appCore.openProject(url)
                return
            }
            if (mode === "export") {
                appCore.exportProject(url)
                return
            }
            appCore.saveProject(url)
            // After this dialog has closed: the flow may open it again.
            Qt.callLater(mainWindow.continueAfterSave)
        }
        onCancelled: {
            if (mainWindow.afterSave === "close")
                mainWindow.closingWindow = false
            mainWindow.afterSave = ""
        }
    }

    RuntimeViewer {
        id: runtimeViewerWindow
    }

    ImportSlideDlg {
        id: importSlideDlg
    }

    ProjectSaveDlg {
        id: projectSaveDlg

        onYes: {
            if (mainWindow.openingProject) {
                mainWindow.openingProject = false
                mainWindow.saveProject("open")
            } else {
                mainWindow.saveProject("close")
            }
        }
        onNo: {
            if (mainWindow.openingProject) {
                mainWindow.openingProject = false
                mainWindow.continueOpening()
            } else {
                appCore.projectSaved = true
                mainWindow.closeUnlessRunning()
            }
        }
        // Closed without an answer: neither close nor open goes on.
        onRejected: {
            mainWindow.closingWindow = false
            mainWindow.openingProject = false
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

    // 1. Unsaved changes: refuse and ask; the answer goes on with closeUnlessRunning().
    onClosing: {
        if (!projectSaved) {
            close.accepted = false
            closingWindow = true
            projectSaveDlg.open()
            return
        }
        close.accepted = closeUnlessRunning()
    }

    // Quits once the run stopped by a close has ended; a run that ends while the question
    // is still open leaves the answer to the user.
    onRunningChanged: {
        if (running)
            takeBackKeys()
        else if (closingWindow && projectSaved)
            quitAfterRun.start()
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
        if (appCore.running && activeFocusItem !== keyScope)
            Qt.callLater(takeBackKeys)
    }

    Component.onCompleted: placeOnScreens()

    Connections {
        target: appCore
        enabled: !mainWindow.startPlacementDone

        function onScreenCountChanged() {
            mainWindow.placeOnScreens()
        }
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
        if (startPlacementDone || appCore.screenCount <= 1)
            return
        startPlacementDone = true
        if (runtimeViewer)
            runtimeViewer.show()
        const corner = WindowLogic.centredOn(appCore.mainScreenGeometry, width, height)
        x = corner.x
        y = corner.y
    }

    // 2. A run: stop it and quit once it has stopped (onRunningChanged). 3. Otherwise quit.
    // True when the window may close now.
    function closeUnlessRunning() {
        if (appCore.running) {
            closingWindow = true
            appCore.stopAdministration()
            return false
        }
        Qt.quit()
        return true
    }

    // Saves to the current project file, or asks for one first. then: "close" or "open", the
    // flow to go on with once the project is saved.
    function saveProject(then) {
        if (fileproject.length === 0) {
            afterSave = then
            projectFileDialog.openIn("save")
            return
        }
        appCore.saveProject()
        afterSave = then
        // Once the question has closed: it blocks this window while it shows.
        Qt.callLater(continueAfterSave)
    }

    function continueAfterSave() {
        const then = afterSave
        afterSave = ""
        // A save that failed (the controller says why) must not lead to the project's loss.
        if (!appCore.projectSaved) {
            if (then === "close")
                closingWindow = false
            return
        }
        if (then === "close")
            closeUnlessRunning()
        else if (then === "open")
            continueOpening()
    }

    // The slide library's "Add New Slide" (slide null) and "Edit". The media of an exported
    // project are imported before its slides are edited.
    function editLibrarySlide(slide) {
        if (appCore.currentProjectIsExported)
            editWarningDlg.ask(slide, false)
        else
            openLibrarySlide(slide)
    }

    // The timeline's "Edit".
    function editTimelineSlide(slide) {
        if (appCore.currentProjectIsExported)
            editWarningDlg.ask(slide, true)
        else
            openTimelineSlide(slide)
    }

    function openLibrarySlide(slide) {
        if (!slide) {
            appCore.editTemplateSlide()
            slideEditor.clear()
            slideEditor.present()
            return
        }
        slideEditor.clear()
        slideEditor.present()
        appCore.editTemplateSlide(slide)
        slideEditor.slideName = slide.name
        slideEditor.initFromModel()
    }

    function openTimelineSlide(slide) {
        slideEditor.clear()
        slideEditor.present()
        appCore.editTimelineSlide(slide)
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

    // File > Open (the file dialog) or ? > Open Demo Project, after the unsaved-changes question.
    function openProjectFlow(demo) {
        openingDemo = demo
        if (!projectSaved) {
            openingProject = true
            projectSaveDlg.open()
            return
        }
        continueOpening()
    }

    function continueOpening() {
        if (openingDemo)
            appCore.openDemoProject()
        else
            projectFileDialog.openIn("open")
        openingDemo = false
    }
}
