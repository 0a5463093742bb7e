// Control identifiers of the two editor windows, frmPattern ("Edit
// Pattern") and frmGroup ("Edit Group"), dialogs of the standard class
// "#32770", by which the program and the end-to-end tests find their
// controls. Both editors use the same identifier for the controls they
// share.
#pragma once

namespace drovana::editor_ids {

inline constexpr int cmdOK = 1;      // "OK" (the system's IDOK)
inline constexpr int cmdCancel = 2;  // "Cancel" (IDCANCEL)

inline constexpr int settingsFrame = 1000;  // "Settings"
inline constexpr int kNameLabel = 1001;     // "Name: "
inline constexpr int txtName = 1002;
inline constexpr int kDataLabel = 1003;       // "Act On: " (pattern editor)
inline constexpr int txtData = 1004;          // pattern editor
inline constexpr int buttonData = 1005;       // the browse button (pattern editor)
inline constexpr int checkDisable = 1006;     // "Disable Drovana on execution:" (pattern editor)
inline constexpr int kBehaviourLabel = 1007;  // "Behaviour: " (group editor)
// behaviourOptions(k) is behaviourOptions + k: 0 "Popup", 1 "Direct" (group
// editor).
inline constexpr int behaviourOptions = 1008;
// Beside the browse button: the menu that fills "Act On" (pattern editor).
inline constexpr int buttonActs = 1010;
// Under the settings: what "Act On" will do, in words (pattern editor).
inline constexpr int lblMeaning = 1011;

inline constexpr int actionsFrame = 1020;  // "Actions"
inline constexpr int txtActions = 1021;
inline constexpr int drawBox = 1022;
// cmdActions(k), the button of direction code k, is cmdActions + k.
inline constexpr int cmdActions = 1030;

// The animation's timer, on the editor window.
inline constexpr unsigned tmrdemo = 1;

}  // namespace drovana::editor_ids
