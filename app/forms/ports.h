// What the program's windows ask of the desktop. The core decides what the
// main window, its tree, toolbar and tray, the display window and the
// modal windows do; these carry it out (Win32) or record it (tests).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "actions/ports.h"
#include "input/button_hook.h"
#include "input/message_router.h"
#include "input/pause.h"
#include "library/preferences.h"
#include "library/settings.h"

namespace drovana {

// The main window's tree of groups and patterns. Every node has a key that
// says where its record lives (see tree_keys.h).
class TreeView {
 public:
  virtual ~TreeView() = default;
  virtual void Clear() = 0;
  // A node under `parentKey`, or at the top level when it is empty.
  virtual void AddNode(std::string_view parentKey, std::string_view key, std::string_view text) = 0;
  virtual void SelectNode(std::string_view key) = 0;
  // The selected node's key; empty when nothing is selected.
  virtual std::string SelectedKey() = 0;
};

// The main window's toolbar, whose buttons are known by their 1-based
// position, separators included.
class Toolbar {
 public:
  virtual ~Toolbar() = default;
  virtual void SetButtonEnabled(std::int32_t position, bool enabled) = 0;
};

// The main window itself.
class MainWindowView {
 public:
  virtual ~MainWindowView() = default;
  virtual WindowHandle Handle() = 0;
  virtual void Centre() = 0;  // on the screen, keeping its size
  virtual bool IsVisible() = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void ShowNormal() = 0;  // shown, neither minimised nor maximised
  virtual void Minimise() = 0;
  // The view combo box shows entry `index` (0 internal, 1 external).
  virtual void ShowView(std::int32_t index) = 0;
  // Closes the window for good; the program ends after it.
  virtual void End() = 0;
  // Ends the program from wherever it waits: a menu, a message box or a
  // modal window that is open closes first.
  virtual void Quit() = 0;
  // Gives the window the caption by which other programs find it. Until
  // start-up has won it has none: a copy that is about to give up must
  // never take the requests meant for the copy that runs.
  virtual void TakeCaption() = 0;
};

// The always-on-top window that shows the last direction, as a window: its
// place and visibility. What it draws is the DirectionDisplay port.
class DisplayWindow {
 public:
  virtual ~DisplayWindow() = default;
  virtual bool IsVisible() = 0;
  virtual void SetVisible(bool visible) = 0;
  virtual void MakeTopmost() = 0;
  virtual void Place(const DisplayPlacement& placement) = 0;
  virtual DisplayPlacement Placement() = 0;
  virtual void Unload() = 0;
};

// The notification-area icon.
class TrayIcon {
 public:
  virtual ~TrayIcon() = default;
  virtual void SetToolTip(std::string_view text) = 0;
  virtual void AddToTray() = 0;
  virtual void RemoveFromTray() = 0;
  // Shows the tool tip set since the icon went into the tray.
  virtual void UpdateTray() = 0;
};

// The modal windows the main window opens. Each returns when it has
// closed; the editors say whether they stored anything.
class Dialogs {
 public:
  virtual ~Dialogs() = default;
  virtual bool ShowGroupEditor() = 0;
  virtual bool ShowPatternEditor() = 0;
  virtual void ShowOptions() = 0;
  virtual void UnloadOptions() = 0;
};

// The system-wide mouse hook of the hook library.
struct HookResult {
  bool installed = false;  // what HookMe returned
  std::string error;       // why it could not be called at all; empty when it was
};

class HookSwitch {
 public:
  virtual ~HookSwitch() = default;
  virtual HookResult HookMe() = 0;
  virtual void UnhookMe() = 0;
  // Whether this program's hook is installed now.
  virtual bool IsInstalled() = 0;
};

// The trigger keys, which the program watches itself.
class TriggerKeys {
 public:
  virtual ~TriggerKeys() = default;
  virtual bool IsDown(TriggerKey key) = 0;
  // While on, the window's key timer ticks every few milliseconds, so that
  // the release of a key comes even when the pointer is still.
  virtual void Watch(bool on) = 0;
  // Alt pressed and released alone activates the menu bar of the window in
  // front: another key, pressed and released meanwhile, keeps it from that.
  virtual void MaskAlt() = 0;
};

// The named memory through which other programs pass their requests.
class SharedMapping {
 public:
  virtual ~SharedMapping() = default;
  virtual bool Map() = 0;  // false when no view could be mapped
  virtual void Release() = 0;
};

// The main window's replaced procedure, through which mouse events and
// requests reach the core.
class WindowProcedure {
 public:
  virtual ~WindowProcedure() = default;
  // Every message of the main window goes to `messages` first.
  virtual bool Install(MainWindowMessages& messages) = 0;
  virtual void Remove() = 0;
};

}  // namespace drovana
