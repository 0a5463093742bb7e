// Control identifiers of the two editor windows, "Edit Pattern" and "Edit
// Group" (dialogs of the standard class "#32770"), by which the program and
// the end-to-end tests find their controls. Both editors use the same
// identifier for the controls they share.
#pragma once

namespace drovana::editor_ids {

inline constexpr int kOk = 1;      // cmdOK, "OK" (the system's IDOK)
inline constexpr int kCancel = 2;  // cmdCancel, "Cancel" (IDCANCEL)

inline constexpr int kSettingsFrame = 1000;   // settingsFrame, "Settings"
inline constexpr int kNameLabel = 1001;       // "Name: "
inline constexpr int kName = 1002;            // txtName
inline constexpr int kDataLabel = 1003;       // "Act On: " (pattern editor)
inline constexpr int kData = 1004;            // txtData (pattern editor)
inline constexpr int kBrowse = 1005;          // buttonData (pattern editor)
inline constexpr int kDisable = 1006;         // checkDisable (pattern editor)
inline constexpr int kBehaviourLabel = 1007;  // "Behaviour: " (group editor)
inline constexpr int kPopup = 1008;           // behaviourOptions(0), "Popup" (group editor)
inline constexpr int kDirect = 1009;          // behaviourOptions(1), "Direct" (group editor)

inline constexpr int kActionsFrame = 1020;  // actionsFrame, "Actions"
inline constexpr int kActions = 1021;       // txtActions
inline constexpr int kDrawBox = 1022;       // drawBox
// cmdActions(k), the button of direction code k, is kFirstArrow + k.
inline constexpr int kFirstArrow = 1030;

// The animation's timer, on the editor window.
inline constexpr unsigned kDemoTimer = 1;

}  // namespace drovana::editor_ids
