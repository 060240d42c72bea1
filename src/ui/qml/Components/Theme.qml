pragma Singleton
import QtQuick 2.12

// The interface's palette, in one place so that a component loaded on its own (in a test,
// say) has its colours too. The main window keeps the same names as its own properties.
QtObject {
    readonly property color colorBackground: "#191919"
    readonly property color colorPanelsToolBar: "#353535"
    readonly property color colorPanelsBackGround: "#707070"
    readonly property color colorUnselectedTabButtonBg: "#525252"
    readonly property color colorSelectedTabButtonBg: "#bead08"
    readonly property color colorTimelineBg: "#2f2f2f"
    readonly property color colorEmptyTimelineBg: "#494949"
    readonly property color multiSelectionColor: "#5F227CEB"

    // Text and field colours shared by the styled controls.
    readonly property color colorText: "white"
    readonly property color colorTextDimmed: "#505050"
    readonly property color colorFieldBackground: "white"
    readonly property color colorFieldReadOnly: "lightgrey"
    readonly property color colorFieldRefused: "red"
    readonly property color colorFieldText: "black"
    readonly property color colorIndicator: "black"
    readonly property color colorIndicatorDimmed: "darkgrey"
    readonly property color colorBusyCover: "black"
    readonly property color colorPressedShadow: "black"
    // The drop and inner shadows of panels, tiles and tool bars.
    readonly property color colorShadow: "#80000000"
    // The photodiode's square in the run window: lit at each slide onset, dark otherwise.
    readonly property color colorPhotodiodeLit: "white"
    readonly property color colorPhotodiodeDark: "black"
    readonly property color colorIconBackdrop: "#59000000"
    readonly property int messageFontPixelSize: 16
    // A disabled control fades: the windows' palette gives its text one colour in every state.
    readonly property real disabledOpacity: 0.35
    // Why OK is refused, what a run will not log, and the notice after a file was written.
    readonly property color colorWarningText: "#ffb347"
    readonly property color colorNoticeBackground: "#1f3a57"

    // Rows of the dialogs' lists: the current row in the dimmed indicators' grey, the others
    // in the read-only fields' grey.
    readonly property color colorCurrentRow: colorIndicatorDimmed
    readonly property color colorOtherRow: colorFieldReadOnly
    // Timeline blocks: the upper lane behind the stimulus/rest line, and the body (whose
    // colours the log window's slide blocks share).
    readonly property color colorBlockLaneTop: "#6fa6d2"
    readonly property color colorBlockLaneBottom: "#6185a5"
    // The log window: slide blocks as on the timeline, planned and effective bars.
    readonly property color colorSlideBlockTop: "#76b26a"
    readonly property color colorSlideBlockBottom: "#5c884d"
    readonly property color colorPlannedBar: "lightblue"
    readonly property color colorEffectiveBar: "lightsteelblue"
    // Body of the image chooser.
    readonly property color colorChooserBody: colorDialogBody

    // Archive browsers and their dialogs.
    readonly property color colorDialogBody: "#232323"
    readonly property color colorTileWithoutPicture: colorFieldReadOnly
    readonly property color colorTextOnLight: colorFieldText
    readonly property color colorRubberBandBorder: "#103A6E"
    readonly property color colorTagPanel: colorFieldBackground
    readonly property color colorTagAvailableTop: "#ea5f4b"
    readonly property color colorTagAvailableBottom: "#ff280a"
    readonly property color colorTagPartialTop: "#c9c041"
    readonly property color colorTagPartialBottom: "#e4da42"
    readonly property color colorTagCommonTop: "#a4c940"
    readonly property color colorTagCommonBottom: "#718e25"
    // The timeline's run marks: the play head, a running block's frame and progress, and the
    // cover while a run waits for the scanner.
    readonly property color colorPlayHead: "green"
    readonly property color colorRunningBorder: "blue"
    readonly property color colorProgressTrack: "grey"
    readonly property color colorProgressFill: colorEffectiveBar
    readonly property color colorWaitingCover: "black"
    // The slide editor: its panes, the container views on its canvas and its panels.
    readonly property color colorEditorPane: "#333333"
    readonly property color colorContainerBacking: colorFieldReadOnly
    readonly property color colorContainerSelected: colorPlayHead
    readonly property color colorElementSelected: "orange"
    readonly property color colorHandle: colorFieldBackground
    readonly property color colorHandleBorder: colorIndicator
    readonly property color colorTextCellSelected: colorProgressTrack
    readonly property color colorPanelButton: colorTextCellSelected
    readonly property color colorRemoveButton: colorFieldRefused
    readonly property color colorPageButton: colorFieldBackground
    readonly property color colorCurrentPageButton: colorEditorPane
}
