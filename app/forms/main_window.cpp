#include "forms/main_window.h"

#include <exception>

#include "actions/popup.h"

namespace drovana {

std::string PausedToolTip(std::string_view reason) {
  return std::string(kTrayToolTip) + " (paused: " + std::string(reason) + ")";
}

namespace {

ProgramPorts ProgramPortsOf(const MainWindowPorts& ports, GestureTimer& timer, MenuPort& menus, MessageBoxes& messages,
                            ProcessStarter& processes, WindowActions& windows, PatternTree& tree, EnableSwitch& enable,
                            PassedOn& passed, PausePort& pause) {
  return {.timer = timer,
          .trace = ports.trace,
          .display = ports.direction,
          .messages = messages,
          .files = ports.files,
          .panel = ports.panel,
          .menus = menus,
          .processes = processes,
          .poster = ports.poster,
          .foreground = ports.foreground,
          .enable = enable,
          .tree = tree,
          .sharedView = ports.sharedView,
          .passed = passed,
          .pause = pause,
          .windows = windows,
          .hints = ports.hints,
          .trail = ports.trail};
}

bool IsInput(std::uint32_t message) { return message >= MSG_MOUSE_MOVE && message <= MSG_EXTERNAL; }

}  // namespace

MainWindow::MainWindow(MainWindowPorts ports, TraceRecorder* recorder)
    : ports_(ports),
      recorder_(recorder),
      recordingMenus_(recorder != nullptr ? std::make_unique<RecordingMenus>(ports.menus, *recorder) : nullptr),
      recordingMessages_(recorder != nullptr ? std::make_unique<RecordingMessageBoxes>(ports.messages, *recorder)
                                             : nullptr),
      recordingProcesses_(recorder != nullptr ? std::make_unique<RecordingProcesses>(ports.processes, *recorder)
                                              : nullptr),
      recordingWindows_(recorder != nullptr ? std::make_unique<RecordingWindows>(ports.windows, *recorder) : nullptr),
      timeout_(ports.timer),
      program_(ProgramPortsOf(ports, timeout_, recordingMenus_ ? *recordingMenus_ : ports.menus,
                              recordingMessages_ ? *recordingMessages_ : ports.messages,
                              recordingProcesses_ ? *recordingProcesses_ : ports.processes,
                              recordingWindows_ ? *recordingWindows_ : ports.windows, *this, *this, *this, *this)) {
  // The window owns every menu and is what a gesture brings to the front.
  program_.dispatcher.mainWindow = ports.window.Handle();
}

// ---- Mouse events, requests and the time-out.

namespace {

bool IsHookLibraryMouse(std::uint32_t message) { return message >= MSG_MOUSE_MOVE && message <= MSG_RIGHT_UP; }

}  // namespace

void MainWindow::MainWindowProc(std::uint32_t message, std::int32_t wParam, std::int32_t lParam) {
  if (message == MSG_LOW_LEVEL) {
    // Late from a hook that has been stopped since: the hook library's
    // messages serve again.
    if (buttonHook_ == Trigger::kNone) return;
    message = static_cast<std::uint32_t>(wParam);
    if (!IsHookLibraryMouse(message) && !(message >= MSG_X1_DOWN && message <= MSG_X2_UP) &&
        message != MSG_TRIGGER_DRAG && message != MSG_TRIGGER_PAUSED) {
      return;
    }
    wParam = static_cast<std::int16_t>(lParam & 0xFFFF);
    lParam = static_cast<std::int16_t>((lParam >> 16) & 0xFFFF);
  } else if (buttonHook_ != Trigger::kNone && IsHookLibraryMouse(message)) {
    // The low-level hook tells of the same input, in the order it happened.
    return;
  } else if (!IsInput(message)) {
    return;
  }
  // One reading of the clock per event: the time-out and the recorder
  // decide by the same time.
  const std::int64_t now = ports_.clock.NowMilliseconds();
  if (message == MSG_MOUSE_MOVE) PollKeys(now);
  HandleInput(message, wParam, lParam, now);
}

void MainWindow::HandleInput(std::uint32_t message, std::int32_t wParam, std::int32_t lParam, std::int64_t now) {
  // The system timer's message comes only when no input is waiting: a
  // time-out that fell due before this event runs before it.
  if (timeout_.Due(now)) RunTimeout(now);
  timeout_.SetTime(now);
  program_.router.SetTime(now);
  if (recorder_ == nullptr) {
    program_.router.MainWindowProc(message, wParam, lParam);
    return;
  }
  std::string line = TraceRecorder::EventLine(message, wParam, lParam, ports_.sharedView.Bytes());
  if (line.empty()) {
    program_.router.MainWindowProc(message, wParam, lParam);
    return;
  }
  recorder_->BeginEvent(now, std::move(line));
  // The line is written even if handling the event fails.
  struct End {
    TraceRecorder& recorder;
    ~End() { recorder.EndEvent(); }
  } end{*recorder_};
  program_.router.MainWindowProc(message, wParam, lParam);
}

void MainWindow::PollKeys(std::int64_t now) {
  const std::optional<TriggerKey> key = KeyOf(program_.preferences.values.trigger);
  if (!key || !ports_.hook.IsInstalled()) return;
  const bool down = ports_.keys.IsDown(*key);
  if (down != keyDown_) {
    keyDown_ = down;
    altMasked_ = false;
    ports_.keys.Watch(down);
    HandleInput(down ? MSG_KEY_DOWN : MSG_KEY_UP, static_cast<std::int32_t>(*key), 0, now);
  } else if (down && *key == TriggerKey::kAlt && !altMasked_ && program_.router.holding()) {
    // The pointer moves while Alt is held: a gesture, not a press of Alt
    // for the menu bar.
    altMasked_ = true;
    ports_.keys.MaskAlt();
  }
}

void MainWindow::theKeyTimer_Timer() { PollKeys(ports_.clock.NowMilliseconds()); }

void MainWindow::ForgetKey() {
  if (!keyDown_) return;
  keyDown_ = false;
  ports_.keys.Watch(false);
}

void MainWindow::UpdateButtonHook() {
  const Trigger trigger = program_.preferences.values.trigger;
  const Trigger wanted = IsMouseButton(trigger) && ports_.hook.IsInstalled() && !ended_ ? trigger : Trigger::kNone;
  if (wanted == buttonHook_) return;
  if (buttonHook_ != Trigger::kNone) ports_.buttonHook.Stop();
  buttonHook_ = Trigger::kNone;
  program_.router.TimeTheHold(true);
  if (wanted == Trigger::kNone) return;
  if (ports_.buttonHook.Start(wanted)) {
    buttonHook_ = wanted;
    hookPause_ = {};
    UpdateHookPause();
    // The hook's thread decides what a press is, as it happens: told when
    // a press became a drag, this side only follows.
    program_.router.TimeTheHold(false);
  } else {
    ports_.messages.Show(kButtonHookFailure, MessageIcon::kExclamation);
  }
}

void MainWindow::theTimer_Timer() {
  const std::int64_t now = ports_.clock.NowMilliseconds();
  if (timeout_.Tick(now)) RunTimeout(now);
  program_.router.Tick(now);
}

void MainWindow::RunTimeout(std::int64_t now) {
  if (recorder_ != nullptr) recorder_->TimedOut(now);
  program_.recognizer.theTimer_Timer();
}

// ---- "Enable Drovana".

void MainWindow::SetEnabled(bool enabled) {
  if (enabled) {
    ports_.hook.HookMe();
  } else {
    Unhook();
    // No release comes while the hook is off.
    program_.router.ReleaseTrigger();
    ForgetKey();
  }
  UpdateButtonHook();
}

std::string MainWindow::SetPreference(std::string_view key, std::string_view value) {
  const Trigger before = program_.preferences.values.trigger;
  if (!program_.SetPreference(key, value)) return {};
  return Preferred(key, value, false, before);
}

std::string MainWindow::RemovePreference(std::string_view key, std::string_view value) {
  const Trigger before = program_.preferences.values.trigger;
  if (!program_.RemovePreference(key, value)) return {};
  return Preferred(key, value, true, before);
}

std::string MainWindow::Preferred(std::string_view key, std::string_view value, bool removed, Trigger before) {
  if (recorder_ != nullptr) recorder_->Preferred(ports_.clock.NowMilliseconds(), key, value, removed);
  if (program_.preferences.values.trigger != before) {
    ForgetKey();
    UpdateButtonHook();
  }
  const bool watching = watchingFront_;
  UpdateFrontWatch();
  // The full-screen switch turned on needs to know what the window in front
  // covers, which was not looked at without it.
  if (watching && watchingFront_ && key == kPauseFullscreenKey) {
    TellFront(ports_.front.Current(program_.preferences.values.pauseFullscreen), false);
  }
  UpdateHookPause();
  std::string error = program_.preferences.Save(ports_.files);
  if (!error.empty()) error = "Cannot save " + ports_.files.PathOf(kPreferencesFile) + ": " + error;
  return error;
}

// ---- Pauses.

void MainWindow::UpdateFrontWatch() {
  const bool wanted = WatchesForeground(program_.preferences.values) && !ended_;
  if (wanted == watchingFront_) return;
  watchingFront_ = wanted;
  ports_.front.Watch(wanted);
  // What was in front before the watch began is not known: it is told in
  // full, to the trace as well.
  if (wanted) TellFront(ports_.front.Current(program_.preferences.values.pauseFullscreen), true);
}

void MainWindow::FrontChanged() {
  if (!watchingFront_) return;
  // As before any input: a time-out that fell due comes first.
  const std::int64_t now = ports_.clock.NowMilliseconds();
  if (timeout_.Due(now)) RunTimeout(now);
  TellFront(ports_.front.Current(program_.preferences.values.pauseFullscreen), false);
}

void MainWindow::TellFront(const FrontWindow& front, bool all) {
  NoteFront(front, all);
  program_.router.SetFront(front);
}

void MainWindow::NoteFront(const FrontWindow& front, bool all) {
  if (recorder_ == nullptr) return;
  const FrontWindow& known = program_.router.front();
  std::vector<std::string> lines;
  if (all || front.program != known.program) lines.push_back("program " + front.program);
  if (all || front.fullscreen != known.fullscreen)
    lines.push_back(front.fullscreen ? "fullscreen on" : "fullscreen off");
  if (!lines.empty()) recorder_->Noted(ports_.clock.NowMilliseconds(), std::move(lines));
}

FrontWindow MainWindow::FrontNow() {
  FrontWindow front = ports_.front.Current(program_.preferences.values.pauseFullscreen);
  NoteFront(front, false);
  return front;
}

void MainWindow::PauseChanged(const std::optional<std::string>& reason) {
  // The icon is gone once the program ends.
  if (ended_) return;
  ports_.tray.SetToolTip(reason ? PausedToolTip(*reason) : std::string(kTrayToolTip));
  ports_.tray.UpdateTray();
}

void MainWindow::UpdateHookPause() {
  if (buttonHook_ == Trigger::kNone) return;
  const Preferences& preferences = program_.preferences.values;
  HookPause pause{preferences.ignore, preferences.pauseFullscreen};
  if (pause == hookPause_) return;
  hookPause_ = std::move(pause);
  ports_.buttonHook.PauseFor(hookPause_.ignore, hookPause_.whenFullScreen);
}

void MainWindow::Unhook() {
  // The hook library keeps one hook for every copy: one that is not ours
  // (a copy started while this one had recognition off) is left alone.
  if (ports_.hook.IsInstalled()) ports_.hook.UnhookMe();
}

void MainWindow::checkEnabled_Click(bool checked) {
  if (recorder_ != nullptr) recorder_->Enabled(ports_.clock.NowMilliseconds(), checked);
  SetEnabled(checked);
}

// ---- The tree and its views.

void MainWindow::RebuildTree(const std::optional<NodeRef>& node) {
  TreeView& tree = ports_.tree;
  tree.Clear();
  const Library& library = program_.library;
  if (view_ == kInternalView) {
    for (std::int32_t i = 1; i <= library.InternalGroupCount(); ++i) {
      const GroupRecord& group = library.InternalGroups[i];
      const std::string key = GroupKey(i);
      tree.AddNode({}, key, group.Name);
      for (std::int32_t j = 1; j <= group.PatternCount(); ++j) {
        tree.AddNode(key, PatternKey(i, j), group.Patterns[j].Name);
      }
    }
  } else {
    for (std::int32_t b = 1; b <= library.ApplicationCount(); ++b) {
      const ApplicationRecord& application = library.Applications[b];
      for (std::int32_t j = 1; j <= application.GroupCount(); ++j) {
        const ExternalGroupRecord& group = application.Groups[j];
        const std::string key = ExternalGroupKey(b, j);
        tree.AddNode({}, key, group.Name);
        for (std::int32_t k = 1; k <= group.PatternCount(); ++k) {
          tree.AddNode(key, ExternalPatternKey(b, j, k), group.Patterns[k].Name);
        }
      }
    }
  }
  if (!node || !Exists(*node)) return;
  if (node->application == 0) {
    tree.SelectNode(node->pattern == 0 ? GroupKey(node->group) : PatternKey(node->group, node->pattern));
  } else {
    tree.SelectNode(node->pattern == 0 ? ExternalGroupKey(node->application, node->group)
                                       : ExternalPatternKey(node->application, node->group, node->pattern));
  }
}

std::optional<NodeRef> MainWindow::Selected() {
  const std::string key = ports_.tree.SelectedKey();
  if (key.empty()) return std::nullopt;
  return view_ == kInternalView ? ParseInternalKey(key) : ParseExternalKey(key);
}

void MainWindow::FillPatternTreeFromTheTop() {
  // The first group: the first application's, in the external view, that
  // has one.
  std::optional<NodeRef> first;
  const Library& library = program_.library;
  if (view_ == kInternalView) {
    if (library.InternalGroupCount() > 0) first = NodeRef{0, 1, 0};
  } else {
    for (std::int32_t b = 1; b <= library.ApplicationCount() && !first; ++b) {
      if (library.Applications[b].GroupCount() > 0) first = NodeRef{b, 1, 0};
    }
  }
  RebuildTree(first);
}

// Records are only ever appended to the library while the tree shows it
// (a program's registration), or changed in place by an editor: every key
// still names its record.
void MainWindow::FillPatternTree() { RebuildTree(Selected()); }

void MainWindow::ExternalRecordRemoved(std::int32_t application, std::int32_t group, std::int32_t pattern) {
  std::optional<NodeRef> node = Selected();
  // Selected a record of the same application: it may be gone, or have
  // moved down into the place of the one removed.
  if (node && view_ == kExternalView && node->application == application) {
    if (node->group == group && (pattern == 0 || node->pattern == pattern)) {
      node.reset();
    } else if (node->group == group && node->pattern > pattern) {
      --node->pattern;
    } else if (node->group > group && pattern == 0) {
      --node->group;
    }
  }
  RebuildTree(node);
}

void MainWindow::cmbIntExt_Click(std::int32_t index) {
  view_ = index == kInternalView ? kInternalView : kExternalView;
  const bool internal = view_ == kInternalView;
  for (const std::int32_t position : {kAddGroupButton, kAddPatternButton, kRemoveButton}) {
    ports_.toolbar.SetButtonEnabled(position, internal);
  }
  FillPatternTreeFromTheTop();
}

// ---- The toolbar.

void MainWindow::mainToolbar_ButtonClick(std::int32_t position) {
  Library& library = program_.library;
  struct Modal {
    int& depth;
    explicit Modal(int& d) : depth(d) { ++depth; }
    ~Modal() { --depth; }
  } modal(modal_);
  try {
    switch (position) {
      case kAddGroupButton:
        AddGroup();
        break;
      case kAddPatternButton:
        AddPattern();
        break;
      case kEditButton:
        Edit();
        break;
      case kRemoveButton:
        Remove();
        break;
      case kOptionsButton:
        ports_.dialogs.ShowOptions();
        break;
      default:
        break;
    }
  } catch (const std::exception&) {
    // A failed action is abandoned silently; what it changed stays.
  }
  pending_ = {};
  library.EditApplication = 0;
  library.EditGroup = 0;
  library.EditPattern = 0;
}

bool MainWindow::Exists(const NodeRef& node) const {
  const Library& library = program_.library;
  if (node.application == 0) {
    const GroupRecord* group = library.InternalGroups.Find(node.group);
    return group != nullptr && (node.pattern == 0 || group->Patterns.Contains(node.pattern));
  }
  const ApplicationRecord* application = library.Applications.Find(node.application);
  const ExternalGroupRecord* group = application != nullptr ? application->Groups.Find(node.group) : nullptr;
  return group != nullptr && (node.pattern == 0 || group->Patterns.Contains(node.pattern));
}

void MainWindow::AddGroup() {
  // The add buttons are disabled in the external view; a command that
  // reaches the window all the same adds nothing there.
  if (view_ != kInternalView) return;
  Library& library = program_.library;
  library.InternalGroups.Append();
  const std::int32_t g = library.InternalGroupCount();
  library.EditApplication = 0;
  library.EditGroup = g;
  library.EditPattern = 0;
  pending_ = {0, g, 0};
  ports_.dialogs.ShowGroupEditor();
  pending_ = {};
  // Only this window changes the internal groups, and it waited for the
  // editor: the new group is still the last one.
  const GroupRecord* group = library.InternalGroups.Find(g);
  if (group == nullptr) return;
  if (group->Name.empty()) {
    RemoveGroup(library, g);
  } else {
    FillPatternTreeFromTheTop();
  }
}

void MainWindow::AddPattern() {
  if (view_ != kInternalView) return;
  const std::optional<NodeRef> node = Selected();
  if (!node || !Exists(*node)) return;
  Library& library = program_.library;
  GroupRecord* group = &library.InternalGroups[node->group];
  group->Patterns.Append();
  const std::int32_t p = group->PatternCount();
  library.EditApplication = 0;
  library.EditGroup = node->group;
  library.EditPattern = p;
  pending_ = {0, node->group, p};
  ports_.dialogs.ShowPatternEditor();
  pending_ = {};
  group = library.InternalGroups.Find(node->group);
  if (group == nullptr || !group->Patterns.Contains(p)) return;
  if (group->Patterns[p].Name.empty()) {
    RemovePattern(library, node->group, p);
  } else {
    FillPatternTreeFromTheTop();
  }
}

void MainWindow::Edit() {
  const std::optional<NodeRef> node = Selected();
  // Only an existing record is edited: a key can come from anywhere (a
  // command sent to the window).
  if (!node || !Exists(*node)) return;
  Library& library = program_.library;
  library.EditApplication = node->application;
  library.EditGroup = node->group;
  library.EditPattern = node->pattern;
  const bool kept = node->pattern == 0 ? ports_.dialogs.ShowGroupEditor() : ports_.dialogs.ShowPatternEditor();
  // A renamed item shows its new name at once. The selection has followed
  // its record while the editor was open (see ExternalRecordRemoved).
  if (kept) FillPatternTree();
}

void MainWindow::Remove() {
  if (view_ != kInternalView) return;
  const std::optional<NodeRef> node = ParseInternalKey(ports_.tree.SelectedKey());
  if (!node) return;
  Library& library = program_.library;
  const bool removed =
      node->pattern == 0 ? RemoveGroup(library, node->group) : RemovePattern(library, node->group, node->pattern);
  // Nothing is selected afterwards: a second Remove must not take whatever
  // moved into the removed record's place.
  if (removed) RebuildTree(std::nullopt);
}

// ---- The tray icon and the window's state.

void MainWindow::theTray_MouseClick(std::int32_t button) {
  MainWindowView& window = ports_.window;
  if (button == kTrayLeftButtonUp) {
    if (!window.IsVisible()) window.ShowNormal();
    return;
  }
  if (button != kTrayRightButtonUp) return;

  std::int32_t chosen = 0;
  {
    Popup menu(ports_.menus);
    menu.AddItem("Show Main Window", 0);
    menu.AddSpacer();
    menu.AddItem("Display Window", ports_.display.IsVisible() ? kMenuChecked : 0);
    menu.AddSpacer();
    menu.AddItem("Exit", 0);
    menu.SetWindow(window.Handle());
    chosen = menu.DoPopup();
  }
  switch (chosen) {
    case kTrayShowMainWindow:
      if (!window.IsVisible()) window.ShowNormal();
      break;
    case kTrayDisplayWindow:
      ports_.display.SetVisible(!ports_.display.IsVisible());
      break;
    case kTrayExit:
      if (Form_Unload()) window.End();
      break;
    default:
      break;
  }
}

void MainWindow::Form_Resize(bool minimised) {
  if (minimised) {
    ports_.window.Hide();
  } else if (!ports_.window.IsVisible()) {
    ports_.window.Show();
  }
}

// ---- Start-up and shutdown.

namespace {

// What start-up has acquired, in order: each failure gives back what came
// before it.
enum Acquired { kNothing, kTray, kSharedMemory, kHook };

}  // namespace

bool MainWindow::FailStartup(const std::string& message, int acquired) {
  ports_.messages.Show(message, MessageIcon::kCritical);
  if (acquired >= kHook) Unhook();
  if (acquired >= kSharedMemory) ports_.sharedMemory.Release();
  // An icon left behind would stay in the notification area until the
  // pointer passes over it.
  if (acquired >= kTray) ports_.tray.RemoveFromTray();
  return false;
}

bool MainWindow::Form_Load() {
  int acquired = kNothing;
  try {
    ports_.window.Centre();
    program_.LoadSettingsAtStartup();
    ports_.display.Place(program_.displayPlacement);
    ports_.display.MakeTopmost();
    program_.LoadPatterns();
    program_.LoadPreferences();
    // The direction table was filled when the recognizer was made.
    ports_.window.ShowView(kInternalView);
    cmbIntExt_Click(kInternalView);
    FillPatternTreeFromTheTop();
    ports_.tray.SetToolTip(kTrayToolTip);
    ports_.tray.AddToTray();
    acquired = kTray;

    if (!ports_.sharedMemory.Map()) return FailStartup(kSharedMemoryFailure, acquired);
    acquired = kSharedMemory;

    const HookResult hook = ports_.hook.HookMe();
    if (!hook.error.empty()) return FailStartup(hook.error, acquired);
    if (!hook.installed) return FailStartup(kHookFailure, acquired);
    acquired = kHook;

    if (!ports_.procedure.Install(*this)) return FailStartup(kCallbackFailure, acquired);
    // Only now can other programs find the window, and their requests
    // reach the library.
    ports_.window.TakeCaption();
    UpdateButtonHook();
    UpdateFrontWatch();
    return true;
  } catch (const std::exception& error) {
    return FailStartup(error.what(), acquired);
  }
}

bool MainWindow::Form_Unload() {
  // The question runs a message loop, in which the tray menu can ask to
  // exit once more.
  if (unloading_ || ended_ || modal_ > 0) return false;
  if (ports_.window.IsVisible()) {
    unloading_ = true;
    const MessageAnswer answer =
        ports_.messages.Show(kExitQuestion, MessageIcon::kQuestion, MessageButtons::kYesNoCancel);
    unloading_ = false;
    // The session may have ended while the question waited.
    if (ended_) return false;
    if (answer == MessageAnswer::kNo) {
      ports_.window.Minimise();
      return false;
    }
    if (answer != MessageAnswer::kYes) return false;
  }
  Shutdown();
  return true;
}

void MainWindow::EndSession() {
  if (!ended_) Shutdown();
  // Saved, without its hook and icon: the program must not live on after
  // a session end that leaves the process running (the Restart Manager's
  // request to close for an update). Menus or windows open now close first.
  ports_.window.Quit();
}

void MainWindow::Shutdown() {
  ended_ = true;
  UpdateButtonHook();
  UpdateFrontWatch();
  ForgetKey();
  timeout_.Stop();
  ports_.tray.RemoveFromTray();
  Unhook();
  ports_.procedure.Remove();
  ports_.sharedMemory.Release();
  // A group or pattern being added when the session ends has no name yet:
  // it is not part of the library.
  Library& library = program_.library;
  if (pending_.group != 0) {
    const GroupRecord* group = library.InternalGroups.Find(pending_.group);
    if (pending_.pattern == 0 && group != nullptr && group->Name.empty()) RemoveGroup(library, pending_.group);
    if (pending_.pattern != 0 && group != nullptr && group->Patterns.Contains(pending_.pattern) &&
        group->Patterns[pending_.pattern].Name.empty()) {
      RemovePattern(library, pending_.group, pending_.pattern);
    }
  }
  // Nothing can change the library any more while it is written.
  program_.displayPlacement = ports_.display.Placement();
  program_.SaveAtShutdown();
  ports_.dialogs.UnloadOptions();
  ports_.display.Unload();
}

}  // namespace drovana
