// The main window, "Drovana Control Window", as the program's behaviour:
// start-up and shutdown, the tree of groups and patterns in its two views,
// the toolbar's actions, the tray icon's menu, and the way every mouse
// event and request reaches the core. The Win32 window (main_window_win32)
// only turns its messages into these calls and carries out the ports.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "forms/ports.h"
#include "forms/recorder.h"
#include "forms/tree_keys.h"
#include "program.h"
#include "recognition/gesture_timeout.h"

namespace drovana {

struct MainWindowPorts {
  // What recognition and the actions use.
  SystemTimer& timer;
  Clock& clock;
  DebugTrace& trace;
  DirectionDisplay& direction;
  MessageBoxes& messages;
  FileStore& files;
  InputPanel& panel;
  MenuPort& menus;
  ProcessStarter& processes;
  MessagePoster& poster;
  ForegroundPort& foreground;
  WindowActions& windows;
  HintDisplay& hints;
  TrailDisplay& trail;
  SharedView& sharedView;
  // The window and what it owns.
  MainWindowView& window;
  TreeView& tree;
  Toolbar& toolbar;
  DisplayWindow& display;
  TrayIcon& tray;
  Dialogs& dialogs;
  // What start-up acquires last.
  SharedMapping& sharedMemory;
  HookSwitch& hook;
  WindowProcedure& procedure;
  // What a trigger needs.
  ButtonHook& buttonHook;
  TriggerKeys& keys;
  // What a pause needs.
  FrontWatch& front;
};

// The toolbar's buttons by position; 3 and 6 are separators.
enum ToolbarPosition : std::int32_t {
  kAddGroupButton = 1,
  kAddPatternButton = 2,
  kEditButton = 4,
  kRemoveButton = 5,
  kOptionsButton = 7,
};

// The tray menu's answers: entries and spacers count alike.
enum TrayMenuId : std::int32_t { kTrayShowMainWindow = 1, kTrayDisplayWindow = 3, kTrayExit = 5 };

// The tray control's button values (its PellixButtonConstants) that the
// window acts on.
inline constexpr std::int32_t kTrayLeftButtonUp = 514;
inline constexpr std::int32_t kTrayRightButtonUp = 517;

// The view combo box's entries.
enum View : std::int32_t { kInternalView = 0, kExternalView = 1 };

inline constexpr const char* kTrayToolTip = "Drovana v2.2";
// While gestures pause: "Drovana v2.2 (paused: game.exe)".
std::string PausedToolTip(std::string_view reason);
inline constexpr const char* kExitQuestion = "Are you sure you want to exit? (Press no to minimise)";
inline constexpr const char* kSharedMemoryFailure = "Unable to intialise shared memory!";
inline constexpr const char* kHookFailure = "Unable to intialise drovana library!";
inline constexpr const char* kCallbackFailure = "Unable to initialise callback!";
inline constexpr const char* kButtonHookFailure =
    "Drovana cannot watch the trigger button: gestures with it are off until the trigger is chosen again.";

class MainWindow : public PatternTree,
                   public EnableSwitch,
                   public MainWindowMessages,
                   public PassedOn,
                   public PausePort {
 public:
  // With a recorder, every input handled is written to its trace.
  explicit MainWindow(MainWindowPorts ports, TraceRecorder* recorder = nullptr);
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // The start-up sequence. False when it ended on a failure, which has
  // been shown: the program then ends at once, saving nothing.
  bool Form_Load();

  // The shutdown sequence, when the window is closed or the tray menu's
  // Exit unloads it. False when the user kept the program running, and
  // while an editor or the options window is open: what it holds is not
  // stored yet, and a new group or pattern in it has no name.
  bool Form_Unload();

  // The user is signing out, the system shuts down or the Restart Manager
  // closes the program: it ends without asking, saving as an accepted exit
  // does.
  void EndSession();

  // Every message of the main window, before its own procedure: the hook's
  // mouse messages and other programs' requests.
  void MainWindowProc(std::uint32_t message, std::int32_t wParam, std::int32_t lParam) override;

  // The system timer behind the gesture time-out fired.
  void theTimer_Timer();
  // The key timer of TriggerKeys::Watch fired.
  void theKeyTimer_Timer();

  // Rebuilds the tree; the node selected before stays selected.
  void FillPatternTree() override;
  void ExternalRecordRemoved(std::int32_t application, std::int32_t group, std::int32_t pattern) override;
  void cmbIntExt_Click(std::int32_t index);
  void mainToolbar_ButtonClick(std::int32_t position);
  void theTray_MouseClick(std::int32_t button);
  void Form_Resize(bool minimised);

  // "Enable Drovana": a pattern that switches recognition off, or the
  // user's click on the options window's check box.
  void SetEnabled(bool enabled) override;
  void checkEnabled_Click(bool checked);

  // A change made in the Preferences window: in force at once, recorded,
  // and saved. The reason the file could not be saved; empty when it was.
  std::string SetPreference(std::string_view key, std::string_view value);
  // A value leaves a list preference, as SetPreference puts one in.
  std::string RemovePreference(std::string_view key, std::string_view value);

  // The window in front changed, while it is watched.
  void FrontChanged();
  FrontWindow FrontNow() override;
  // The tray's tool tip tells of a pause.
  void PauseChanged(const std::optional<std::string>& reason) override;

  // The low-level hook's thread has passed the press or click on already.
  void Passed(Kind, Trigger) override {}

  Program& program() { return program_; }
  GestureTimeout& timeout() { return timeout_; }
  std::int32_t view() const { return view_; }

 private:
  // One toolbar action; the editing indices are 0 again afterwards.
  void AddGroup();
  void AddPattern();
  void Edit();
  void Remove();

  // The record a tree key names, if it still exists.
  bool Exists(const NodeRef& node) const;
  // The record of the selected node in this view; none when nothing is
  // selected.
  std::optional<NodeRef> Selected();
  // Rebuilds the tree for this view and selects `node`'s record if it
  // still exists, or nothing.
  void RebuildTree(const std::optional<NodeRef>& node);
  // Rebuilds the tree and selects its first group, as a new view and a new
  // record show it.
  void FillPatternTreeFromTheTop();
  // Ends start-up on a failure: everything acquired so far is given back.
  bool FailStartup(const std::string& message, int acquired);
  // Everything after the exit question: releases and saves.
  void Shutdown();
  void Unhook();
  void RunTimeout(std::int64_t now);
  // One input event at `now`: the time-out that fell due before it, then
  // the recorder and the router.
  void HandleInput(std::uint32_t message, std::int32_t wParam, std::int32_t lParam, std::int64_t now);
  // A key trigger pressed or released since the last look becomes an event.
  void PollKeys(std::int64_t now);
  // Stops watching a key trigger held: it no longer counts.
  void ForgetKey();
  // Runs the low-level hook while a mouse-button trigger serves, and only
  // then.
  void UpdateButtonHook();
  // After a preference changed: in force, recorded, and saved; the text
  // to show when it could not be saved.
  std::string Preferred(std::string_view key, std::string_view value, bool removed, Trigger before);
  // Watches the window in front while a preference can pause gestures.
  void UpdateFrontWatch();
  // Tells the router of the window in front, and the trace of what
  // changed (of both, when `all`).
  void TellFront(const FrontWindow& front, bool all);
  void NoteFront(const FrontWindow& front, bool all);
  // The hook's thread learns what pauses a press.
  void UpdateHookPause();

  MainWindowPorts ports_;
  TraceRecorder* recorder_;
  std::unique_ptr<RecordingMenus> recordingMenus_;
  std::unique_ptr<RecordingMessageBoxes> recordingMessages_;
  std::unique_ptr<RecordingProcesses> recordingProcesses_;
  std::unique_ptr<RecordingWindows> recordingWindows_;
  GestureTimeout timeout_;
  Program program_;
  std::int32_t view_ = kInternalView;
  bool unloading_ = false;
  bool ended_ = false;
  int modal_ = 0;    // toolbar actions waiting for a modal window
  NodeRef pending_;  // the group or pattern an open editor is adding
  // The trigger the low-level hook runs for; none when it does not run.
  Trigger buttonHook_ = Trigger::kNone;
  bool watchingFront_ = false;
  // What the hook's thread was told pauses a press; a hook starts with
  // nothing.
  struct HookPause {
    std::vector<std::string> ignore;
    bool whenFullScreen = false;
    friend bool operator==(const HookPause&, const HookPause&) = default;
  } hookPause_;
  bool keyDown_ = false;    // the trigger key, at the last look
  bool altMasked_ = false;  // this press of Alt was kept from the menu bar
};

}  // namespace drovana
