// How other programs (the end-to-end tests among them) find the main
// window's parts: its class and caption, its child windows' identifiers
// and the commands of its toolbar buttons.
#pragma once

namespace drovana::win32 {

inline constexpr char kMainWindowClass[] = "DrovanaMainWindow";
inline constexpr char kMainWindowCaption[] = "Drovana Control Window";

inline constexpr int kToolbarId = 10;
inline constexpr int kViewComboId = 11;
inline constexpr int kTreeId = 12;

// A toolbar button's command is this plus its 1-based position.
inline constexpr int kToolbarCommandBase = 100;

inline constexpr char kDisplayWindowClass[] = "DrovanaDisplayWindow";
inline constexpr char kOptionsWindowClass[] = "DrovanaOptionsWindow";
inline constexpr char kOptionsWindowCaption[] = "General Options";

// The options window's controls.
inline constexpr int kOrientationBoxId = 20;
inline constexpr int kAngleToleranceBoxId = 21;
inline constexpr int kMinActionLengthBoxId = 22;
inline constexpr int kTimeoutBoxId = 23;
inline constexpr int kEnableCheckId = 24;
inline constexpr int kDebugListId = 25;
inline constexpr int kCoordsLabelId = 26;
inline constexpr int kLeftStateId = 27;
inline constexpr int kMiddleStateId = 28;
inline constexpr int kRightStateId = 29;
inline constexpr int kApplyButtonId = 30;
inline constexpr int kPreferencesButtonId = 31;
// OK and Cancel are IDOK and IDCANCEL.

inline constexpr char kPreferencesWindowClass[] = "DrovanaPreferencesWindow";
inline constexpr char kPreferencesWindowCaption[] = "Preferences";

// The preferences window's controls; Close is IDCANCEL.
inline constexpr int kTriggerComboId = 40;
inline constexpr int kSteadyCheckId = 41;
inline constexpr int kIgnoreListId = 42;
inline constexpr int kBrowseProgramId = 43;
inline constexpr int kRemoveProgramId = 44;
inline constexpr int kOpenProgramsComboId = 45;
inline constexpr int kAddOpenProgramId = 46;
inline constexpr int kPauseFullscreenCheckId = 47;
inline constexpr int kHintCheckId = 48;   // "Show the gestures under way beside the pointer"
inline constexpr int kTrailCheckId = 49;  // "Draw the pointer's path while the trigger is held"

}  // namespace drovana::win32
