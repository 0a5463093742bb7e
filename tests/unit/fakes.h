// Port fakes that write what the core asked for into one shared log, so a
// test can assert the exact order of timer, trace, display and dispatch.
#pragma once

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "program.h"

namespace drovana::test {

struct EventLog {
  std::vector<std::string> events;

  // Returns what was logged since the last call and starts afresh.
  std::vector<std::string> Take() { return std::exchange(events, {}); }
};

class FakeTimer : public GestureTimer {
 public:
  explicit FakeTimer(EventLog& log) : log_(log) {}
  void Restart() override {
    running = true;
    log_.events.push_back("timer restart");
  }
  void Stop() override {
    running = false;
    log_.events.push_back("timer stop");
  }
  void SetInterval(std::int32_t milliseconds) override {
    interval = milliseconds;
    log_.events.push_back("timer interval " + std::to_string(milliseconds));
  }

  bool running = false;
  std::int32_t interval = 0;

 private:
  EventLog& log_;
};

class FakeTrace : public DebugTrace {
 public:
  explicit FakeTrace(EventLog& log) : log_(log) {}
  void Clear() override { log_.events.push_back("trace clear"); }
  void Add(const TraceLine& line) override { log_.events.push_back("trace " + FormatTraceLine(line)); }

 private:
  EventLog& log_;
};

class FakeDisplay : public DirectionDisplay {
 public:
  explicit FakeDisplay(EventLog& log) : log_(log) {}
  void ShowDirection(DirectionCode code) override { log_.events.push_back("show " + std::to_string(code)); }
  void Clear() override { log_.events.push_back("display clear"); }

 private:
  EventLog& log_;
};

class FakeDispatch : public GestureDispatch {
 public:
  explicit FakeDispatch(EventLog& log) : log_(log) {}
  void DispatchInternal(std::int32_t group, std::int32_t pattern) override {
    log_.events.push_back("internal " + std::to_string(group) + " " + std::to_string(pattern));
    if (onInternal) onInternal();
  }
  void DispatchExternal(std::int32_t application, std::int32_t group, std::int32_t pattern) override {
    log_.events.push_back("external " + std::to_string(application) + " " + std::to_string(group) + " " +
                          std::to_string(pattern));
    if (onExternal) onExternal();
  }

  // Stand in for what happens while a dispatch waits in a menu.
  std::function<void()> onInternal;
  std::function<void()> onExternal;

 private:
  EventLog& log_;
};

class FakeMessages : public MessageBoxes {
 public:
  explicit FakeMessages(EventLog& log) : log_(log) {}
  MessageAnswer Show(std::string_view text, MessageIcon icon, MessageButtons buttons) override {
    static const char* const kIcons[] = {"", " critical", " question", " exclamation", " information"};
    log_.events.push_back(std::string("message") + kIcons[static_cast<int>(icon)] +
                          (buttons == MessageButtons::kYesNoCancel ? " yes/no/cancel" : "") + ": " + std::string(text));
    if (whileOpen) {
      const auto run = whileOpen;  // it may replace itself
      run();
    }
    if (answers.empty()) return buttons == MessageButtons::kOk ? MessageAnswer::kOk : MessageAnswer::kCancel;
    const MessageAnswer answer = answers.front();
    answers.pop_front();
    return answer;
  }

  std::deque<MessageAnswer> answers;
  std::function<void()> whileOpen;  // what happens while the box is open

 private:
  EventLog& log_;
};

class FakePanel : public InputPanel {
 public:
  explicit FakePanel(EventLog& log) : log_(log) {}
  void ShowCoordinates(std::int32_t x, std::int32_t y) override {
    log_.events.push_back("coords " + FormatCoordinates(x, y));
  }
  void ShowButton(MouseButton button, bool down) override {
    static const char* const kNames[] = {"left", "middle", "right"};
    log_.events.push_back(std::string("button ") + kNames[static_cast<int>(button)] + (down ? " down" : " up"));
  }

 private:
  EventLog& log_;
};

class FakeRequests : public ExternalRequestHandler {
 public:
  explicit FakeRequests(EventLog& log) : log_(log) {}
  void RegisterApplication(std::int32_t lParam) override { Log("register application", lParam); }
  void RegisterExternalPattern(std::int32_t lParam) override { Log("register pattern", lParam); }
  void UnregisterExternalPattern(std::int32_t lParam) override { Log("unregister pattern", lParam); }

 private:
  void Log(const char* what, std::int32_t lParam) { log_.events.push_back(what + (" " + std::to_string(lParam))); }
  EventLog& log_;
};

// A fresh directory under the system's temporary one, removed afterwards.
class TempDir {
 public:
  TempDir() {
    std::random_device seed;
    path_ =
        std::filesystem::temp_directory_path() / ("drovana-test-" + std::to_string(seed()) + std::to_string(seed()));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

  void Write(const std::string& name, std::string_view bytes) const {
    std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  // The file's bytes, or "<missing>".
  std::string Read(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    if (!in) return "<missing>";
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::filesystem::path path_;
};

class FakeMenus : public MenuPort {
 public:
  struct Entry {
    std::uint32_t flags;
    std::int32_t id;
    std::string text;
  };

  explicit FakeMenus(EventLog& log) : log_(log) {}
  Handle Create() override {
    menus_.emplace_back();
    return menus_.size();
  }
  void Append(Handle menu, std::uint32_t flags, std::int32_t id, std::string_view text) override {
    menus_[menu - 1].push_back({flags, id, std::string(text)});
  }
  void Modify(Handle menu, std::int32_t position, std::uint32_t flags, std::int32_t id,
              std::string_view text) override {
    menus_[menu - 1][static_cast<std::size_t>(position)] = {flags, id, std::string(text)};
  }
  // Logs "menu A|B|C" and answers from `answers` (0 when none is left).
  std::int32_t Track(Handle menu, WindowHandle owner) override {
    std::string line = "menu ";
    for (const Entry& entry : menus_[menu - 1]) line += (&entry == &menus_[menu - 1][0] ? "" : "|") + entry.text;
    log_.events.push_back(line);
    lastOwner = owner;
    if (whileOpen) whileOpen();
    std::int32_t answer = 0;
    if (!answers.empty()) {
      answer = answers.front();
      answers.pop_front();
    }
    log_.events.push_back("chosen " + std::to_string(answer));
    return answer;
  }
  void Destroy(Handle menu) override { ++destroyed[menu]; }

  const std::vector<Entry>& Entries(Handle menu) const { return menus_[menu - 1]; }

  std::deque<std::int32_t> answers;
  std::function<void()> whileOpen;  // what happens while the menu is open
  WindowHandle lastOwner = 0;
  std::map<Handle, int> destroyed;

 private:
  EventLog& log_;
  std::vector<std::vector<Entry>> menus_;
};

class FakeProcesses : public ProcessStarter {
 public:
  explicit FakeProcesses(EventLog& log) : log_(log) {}
  bool FileExists(std::string_view path) override { return files.count(std::string(path)) != 0; }
  std::string Start(std::string_view program, std::string_view commandLine) override {
    log_.events.push_back("run " + std::string(commandLine) +
                          (program.empty() ? "" : " (program " + std::string(program) + ")"));
    const auto failure = failures.find(std::string(commandLine));
    return failure != failures.end() ? failure->second : "";
  }
  std::string Open(std::string_view target) override {
    log_.events.push_back("open " + std::string(target));
    const auto failure = failures.find(std::string(target));
    return failure != failures.end() ? failure->second : "";
  }

  std::set<std::string> files;
  std::map<std::string, std::string> failures;  // command line or link -> error text

 private:
  EventLog& log_;
};

class FakePoster : public MessagePoster {
 public:
  explicit FakePoster(EventLog& log) : log_(log) {}
  void Post(WindowHandle window, std::uint32_t message, std::int32_t wParam, std::int32_t lParam) override {
    log_.events.push_back("post " + std::to_string(window) + " " + std::to_string(message) + " " +
                          std::to_string(wParam) + " " + std::to_string(lParam));
  }

 private:
  EventLog& log_;
};

class FakeForeground : public ForegroundPort {
 public:
  explicit FakeForeground(EventLog& log) : log_(log) {}
  WindowHandle TakeForeground() override {
    log_.events.push_back("foreground");
    return previous;
  }
  void GiveBack(WindowHandle window) override { log_.events.push_back("foreground back " + std::to_string(window)); }

  WindowHandle previous = 777;  // the window the user was in

 private:
  EventLog& log_;
};

class FakeEnable : public EnableSwitch {
 public:
  explicit FakeEnable(EventLog& log) : log_(log) {}
  void SetEnabled(bool enabled) override { log_.events.push_back(enabled ? "enable on" : "enable off"); }

 private:
  EventLog& log_;
};

class FakeTree : public PatternTree {
 public:
  explicit FakeTree(EventLog& log) : log_(log) {}
  void FillPatternTree() override { log_.events.push_back("tree"); }
  void ExternalRecordRemoved(std::int32_t application, std::int32_t group, std::int32_t pattern) override {
    log_.events.push_back("tree without " + std::to_string(application) + " " + std::to_string(group) + " " +
                          std::to_string(pattern));
  }

 private:
  EventLog& log_;
};

class FakePassed : public PassedOn {
 public:
  explicit FakePassed(EventLog& log) : log_(log) {}
  void Passed(Kind kind, Trigger button) override {
    log_.events.push_back(std::string(kind == Kind::kClick ? "pass click " : "pass press ") +
                          std::string(TriggerName(button)));
  }

 private:
  EventLog& log_;
};

// The window in front is `now` when looked at.
class FakePause : public PausePort {
 public:
  explicit FakePause(EventLog& log) : log_(log) {}
  FrontWindow FrontNow() override {
    log_.events.push_back("look " + now.program + (now.fullscreen ? ", full screen" : ""));
    return now;
  }
  void PauseChanged(const std::optional<std::string>& reason) override {
    log_.events.push_back(reason ? "pause " + *reason : std::string("resume"));
  }
  FrontWindow now;

 private:
  EventLog& log_;
};

// Logs where keys and window commands act and what they ask; the next
// `failure` is their answer.
class FakeWindows : public WindowActions {
 public:
  explicit FakeWindows(EventLog& log) : log_(log) {}
  std::string SendKeys(ScreenPoint at, std::span<const Chord> chords) override {
    log_.events.push_back("keys " + ChordsText(chords) + " at " + Place(at));
    return std::exchange(failure, {});
  }
  std::string Command(ScreenPoint at, WindowCommand command) override {
    log_.events.push_back("window " + std::string(WindowCommandName(command)) + " at " + Place(at));
    return std::exchange(failure, {});
  }
  ScreenPoint Pointer() override { return pointer; }

  ScreenPoint pointer;
  std::string failure;

 private:
  static std::string Place(ScreenPoint at) { return std::to_string(at.x) + "," + std::to_string(at.y); }
  EventLog& log_;
};

class FakeHints : public HintDisplay {
 public:
  explicit FakeHints(EventLog& log) : log_(log) {}
  void ShowUnderWay(std::span<const GestureHint> hints) override {
    std::string line = "hint";
    for (const GestureHint& hint : hints) line += " | " + HintText(hint);
    log_.events.push_back(hints.empty() ? "hint none" : line);
  }
  void ShowRan(std::string_view name, std::int32_t milliseconds) override {
    log_.events.push_back("hint ran " + std::string(name) + " for " + std::to_string(milliseconds));
  }

 private:
  EventLog& log_;
};

class FakeTrail : public TrailDisplay {
 public:
  explicit FakeTrail(EventLog& log) : log_(log) {}
  void Begin(ScreenPoint at) override { log_.events.push_back("trail " + Point(at)); }
  void Extend(ScreenPoint to) override { log_.events.push_back("trail to " + Point(to)); }
  void End() override { log_.events.push_back("trail end"); }

 private:
  static std::string Point(ScreenPoint at) { return std::to_string(at.x) + "," + std::to_string(at.y); }
  EventLog& log_;
};

class FakeSharedView : public SharedView {
 public:
  std::span<const std::uint8_t> Bytes() override { return bytes; }
  std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(1000);
};

// The recognizer alone, with a dispatch that only records.
struct RecognizerFixture {
  EventLog log;
  FakeTimer timer{log};
  FakeTrace trace{log};
  FakeDisplay display{log};
  FakeDispatch dispatch{log};
  Library library;
  Settings settings;
  Recognizer recognizer{library, settings, {timer, trace, display, dispatch}};
};

// The whole core, wired to recording fakes and a temporary directory.
struct ProgramFixture {
  EventLog log;
  FakeTimer timer{log};
  FakeTrace trace{log};
  FakeDisplay display{log};
  FakeMessages messages{log};
  FakePanel panel{log};
  FakeMenus menus{log};
  FakeProcesses processes{log};
  FakePoster poster{log};
  FakeForeground foreground{log};
  FakeEnable enable{log};
  FakeTree tree{log};
  FakeSharedView sharedView;
  FakePassed passed{log};
  FakePause pause{log};
  FakeWindows windows{log};
  FakeHints hints{log};
  FakeTrail trail{log};
  TempDir dir;
  DirectoryStore files{dir.path()};
  Program program{{.timer = timer,
                   .trace = trace,
                   .display = display,
                   .messages = messages,
                   .files = files,
                   .panel = panel,
                   .menus = menus,
                   .processes = processes,
                   .poster = poster,
                   .foreground = foreground,
                   .enable = enable,
                   .tree = tree,
                   .sharedView = sharedView,
                   .passed = passed,
                   .pause = pause,
                   .windows = windows,
                   .hints = hints,
                   .trail = trail}};
};

inline ActionList Codes(std::string_view text) {
  ActionList codes;
  StringToActions(codes, text);
  return codes;
}

inline PatternRecord Pattern(std::string name, std::string_view actions) {
  PatternRecord pattern;
  pattern.Name = std::move(name);
  pattern.Actions = Codes(actions);
  return pattern;
}

inline GroupRecord Group(std::string name, std::string_view actions, std::vector<PatternRecord> patterns = {}) {
  GroupRecord group;
  group.Name = std::move(name);
  group.Actions = Codes(actions);
  for (auto& p : patterns) group.Patterns.Append(std::move(p));
  return group;
}

// "Tools", a Direct group whose one pattern, "Notes", starts notes.exe when
// drawn right, then down.
inline void AddNotes(Library& library) {
  GroupRecord tools = Group("Tools", "", {Pattern("Notes", "31")});
  tools.Behaviour = kBehaviourDirect;
  tools.Patterns[1].Data = "notes.exe";
  library.InternalGroups.Append(tools);
}

inline ExternalPatternRecord ExternalPattern(std::string name, std::string_view actions) {
  ExternalPatternRecord pattern;
  pattern.Name = std::move(name);
  pattern.Actions = Codes(actions);
  return pattern;
}

inline ExternalGroupRecord ExternalGroup(std::string name, std::string_view actions,
                                         std::vector<ExternalPatternRecord> patterns = {}) {
  ExternalGroupRecord group;
  group.Name = std::move(name);
  group.Actions = Codes(actions);
  for (auto& p : patterns) group.Patterns.Append(std::move(p));
  return group;
}

inline ApplicationRecord Application(std::string name, std::int32_t window, std::vector<ExternalGroupRecord> groups) {
  ApplicationRecord application;
  application.Name = std::move(name);
  application.Window = window;
  for (auto& g : groups) application.Groups.Append(std::move(g));
  return application;
}

}  // namespace drovana::test
