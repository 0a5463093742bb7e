// Fakes for the ports of the program's windows, writing into the same log
// as the core's fakes, and a main window wired to all of them.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

#include "fakes.h"
#include "forms/main_window.h"

namespace drovana::test {

class FakeSystemTimer : public SystemTimer {
 public:
  explicit FakeSystemTimer(EventLog& log) : log_(log) {}
  void Arm(std::int32_t milliseconds) override {
    armed = milliseconds;
    log_.events.push_back("arm " + std::to_string(milliseconds));
  }
  void Disarm() override {
    armed.reset();
    log_.events.push_back("disarm");
  }
  std::optional<std::int32_t> armed;

 private:
  EventLog& log_;
};

struct FakeClock : Clock {
  std::int64_t NowMilliseconds() override { return now; }
  std::int64_t now = 1000;
};

class FakeTreeView : public TreeView {
 public:
  explicit FakeTreeView(EventLog& log) : log_(log) {}
  void Clear() override {
    nodes.clear();
    selected.clear();  // no node, no selection
    log_.events.push_back("tree clear");
  }
  void AddNode(std::string_view parentKey, std::string_view key, std::string_view text) override {
    nodes[std::string(key)] = std::string(text);
    log_.events.push_back("node " + (parentKey.empty() ? std::string() : std::string(parentKey) + "/") +
                          std::string(key) + " " + std::string(text));
  }
  void SelectNode(std::string_view key) override {
    if (nodes.count(std::string(key)) == 0) return;  // as a tree does with a key it lacks
    selected = key;
    log_.events.push_back("select " + selected);
  }
  std::string SelectedKey() override { return selected; }

  std::map<std::string, std::string> nodes;
  std::string selected;

 private:
  EventLog& log_;
};

class FakeToolbar : public Toolbar {
 public:
  explicit FakeToolbar(EventLog& log) : log_(log) {}
  void SetButtonEnabled(std::int32_t position, bool enabled) override {
    log_.events.push_back("button " + std::to_string(position) + (enabled ? " on" : " off"));
  }

 private:
  EventLog& log_;
};

class FakeWindow : public MainWindowView {
 public:
  explicit FakeWindow(EventLog& log) : log_(log) {}
  WindowHandle Handle() override { return 42; }
  void Centre() override { log_.events.push_back("centre"); }
  bool IsVisible() override { return visible; }
  void Show() override {
    visible = true;
    log_.events.push_back("window show");
  }
  void Hide() override {
    visible = false;
    log_.events.push_back("window hide");
  }
  void ShowNormal() override {
    visible = true;
    log_.events.push_back("window normal");
  }
  void Minimise() override {
    visible = false;  // the resize that follows hides it
    log_.events.push_back("window minimise");
  }
  void ShowView(std::int32_t index) override { log_.events.push_back("view " + std::to_string(index)); }
  void End() override { log_.events.push_back("window end"); }
  void Quit() override { log_.events.push_back("quit"); }
  void TakeCaption() override { log_.events.push_back("window caption"); }

  bool visible = true;

 private:
  EventLog& log_;
};

class FakeDisplayWindow : public DisplayWindow {
 public:
  explicit FakeDisplayWindow(EventLog& log) : log_(log) {}
  bool IsVisible() override { return placement.Visible; }
  void SetVisible(bool visible) override {
    placement.Visible = visible;
    log_.events.push_back(visible ? "display show" : "display hide");
  }
  void MakeTopmost() override { log_.events.push_back("display topmost"); }
  void Place(const DisplayPlacement& p) override {
    placement = p;
    log_.events.push_back("display place " + std::to_string(static_cast<int>(p.Left)) + " " +
                          std::to_string(static_cast<int>(p.Top)) + " " + std::to_string(static_cast<int>(p.Width)) +
                          " " + std::to_string(static_cast<int>(p.Height)) + (p.Visible ? " shown" : " hidden"));
  }
  DisplayPlacement Placement() override { return placement; }
  void Unload() override { log_.events.push_back("display unload"); }

  DisplayPlacement placement;

 private:
  EventLog& log_;
};

class FakeTray : public TrayIcon {
 public:
  explicit FakeTray(EventLog& log) : log_(log) {}
  void SetToolTip(std::string_view text) override { log_.events.push_back("tray tip " + std::string(text)); }
  void AddToTray() override {
    if (!addFails.empty()) throw std::runtime_error(addFails);
    log_.events.push_back("tray add");
  }
  void RemoveFromTray() override { log_.events.push_back("tray remove"); }
  void UpdateTray() override { log_.events.push_back("tray update"); }

  std::string addFails;  // what AddToTray throws, if anything

 private:
  EventLog& log_;
};

// The editors answer through callbacks that stand in for the user.
class FakeDialogs : public Dialogs {
 public:
  explicit FakeDialogs(EventLog& log) : log_(log) {}
  bool ShowGroupEditor() override {
    log_.events.push_back("group editor " + Selection());
    return groupEditor ? groupEditor() : false;
  }
  bool ShowPatternEditor() override {
    log_.events.push_back("pattern editor " + Selection());
    return patternEditor ? patternEditor() : false;
  }
  void ShowOptions() override { log_.events.push_back("options " + Selection()); }
  void UnloadOptions() override { log_.events.push_back("options unload"); }

  std::function<bool()> groupEditor;
  std::function<bool()> patternEditor;
  Library* library = nullptr;  // the window's, for the editing selection

 private:
  std::string Selection() const {
    return std::to_string(library->EditApplication) + " " + std::to_string(library->EditGroup) + " " +
           std::to_string(library->EditPattern);
  }
  EventLog& log_;
};

class FakeHook : public HookSwitch {
 public:
  explicit FakeHook(EventLog& log) : log_(log) {}
  HookResult HookMe() override {
    log_.events.push_back("hook me");
    if (!result.error.empty() || !result.installed) return result;
    if (installed) return {};  // a second HookMe fails
    installed = true;
    return result;
  }
  void UnhookMe() override {
    installed = false;
    log_.events.push_back("unhook me");
  }
  bool IsInstalled() override { return installed; }

  HookResult result{true, {}};
  bool installed = false;

 private:
  EventLog& log_;
};

class FakeButtonHook : public ButtonHook {
 public:
  explicit FakeButtonHook(EventLog& log) : log_(log) {}
  bool Start(Trigger button) override {
    log_.events.push_back("button hook " + std::string(TriggerName(button)));
    return starts;
  }
  void Stop() override { log_.events.push_back("button hook stop"); }
  void PauseFor(const std::vector<std::string>& ignore, bool whenFullScreen) override {
    std::string line = "button hook pause";
    for (const std::string& program : ignore) line += " " + program;
    log_.events.push_back(line + (whenFullScreen ? ", full screen" : ""));
  }

  bool starts = true;

 private:
  EventLog& log_;
};

class FakeKeys : public TriggerKeys {
 public:
  explicit FakeKeys(EventLog& log) : log_(log) {}
  bool IsDown(TriggerKey key) override { return down[static_cast<int>(key)]; }
  void Watch(bool on) override { log_.events.push_back(on ? "keys watch" : "keys unwatch"); }
  void MaskAlt() override { log_.events.push_back("mask alt"); }

  bool down[3] = {};

 private:
  EventLog& log_;
};

// The window in front is `current`; FrontChanged is the test's to call.
class FakeFront : public FrontWatch {
 public:
  explicit FakeFront(EventLog& log) : log_(log) {}
  void Watch(bool on) override { log_.events.push_back(on ? "front watch" : "front unwatch"); }
  FrontWindow Current(bool withFullScreen) override {
    const bool fullscreen = withFullScreen && current.fullscreen;
    log_.events.push_back("look " + current.program + (fullscreen ? ", full screen" : ""));
    return {current.program, fullscreen};
  }

  FrontWindow current{"explorer.exe", false};

 private:
  EventLog& log_;
};

class FakeMapping : public SharedMapping {
 public:
  explicit FakeMapping(EventLog& log) : log_(log) {}
  bool Map() override {
    log_.events.push_back("map");
    return succeeds;
  }
  void Release() override { log_.events.push_back("release"); }
  bool succeeds = true;

 private:
  EventLog& log_;
};

class FakeProcedure : public WindowProcedure {
 public:
  explicit FakeProcedure(EventLog& log) : log_(log) {}
  bool Install(MainWindowMessages&) override {
    log_.events.push_back("install procedure");
    return succeeds;
  }
  void Remove() override { log_.events.push_back("remove procedure"); }
  bool succeeds = true;

 private:
  EventLog& log_;
};

// The main window with every port faked, its files in a temporary folder.
struct MainWindowFixture {
  EventLog log;
  FakeSystemTimer timer{log};
  FakeClock clock;
  FakeTrace trace{log};
  FakeDisplay direction{log};
  FakeMessages messages{log};
  TempDir dir;
  DirectoryStore files{dir.path()};
  FakePanel panel{log};
  FakeMenus menus{log};
  FakeProcesses processes{log};
  FakePoster poster{log};
  FakeForeground foreground{log};
  FakeWindows windows{log};
  FakeHints hints{log};
  FakeTrail trail{log};
  FakeSharedView sharedView;
  FakeWindow window{log};
  FakeTreeView tree{log};
  FakeToolbar toolbar{log};
  FakeDisplayWindow display{log};
  FakeTray tray{log};
  FakeDialogs dialogs{log};
  FakeHook hook{log};
  FakeMapping mapping{log};
  FakeProcedure procedure{log};
  FakeButtonHook buttonHook{log};
  FakeKeys keys{log};
  FakeFront front{log};

  MainWindowPorts Ports() {
    return {.timer = timer,
            .clock = clock,
            .trace = trace,
            .direction = direction,
            .messages = messages,
            .files = files,
            .panel = panel,
            .menus = menus,
            .processes = processes,
            .poster = poster,
            .foreground = foreground,
            .windows = windows,
            .hints = hints,
            .trail = trail,
            .sharedView = sharedView,
            .window = window,
            .tree = tree,
            .toolbar = toolbar,
            .display = display,
            .tray = tray,
            .dialogs = dialogs,
            .sharedMemory = mapping,
            .hook = hook,
            .procedure = procedure,
            .buttonHook = buttonHook,
            .keys = keys,
            .front = front};
  }
};

}  // namespace drovana::test
