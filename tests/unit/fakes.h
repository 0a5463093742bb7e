// Port fakes that write what the core asked for into one shared log, so a
// test can assert the exact order of timer, trace, display and dispatch.
#pragma once

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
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
  }

  // Stands in for what happens while a dispatch waits in a menu.
  std::function<void()> onInternal;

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
    if (answers.empty()) return buttons == MessageButtons::kOk ? MessageAnswer::kOk : MessageAnswer::kCancel;
    const MessageAnswer answer = answers.front();
    answers.pop_front();
    return answer;
  }

  std::deque<MessageAnswer> answers;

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

// A Program wired to recording fakes and a temporary directory.
struct ProgramFixture {
  EventLog log;
  FakeTimer timer{log};
  FakeTrace trace{log};
  FakeDisplay display{log};
  FakeDispatch dispatch{log};
  FakeMessages messages{log};
  FakePanel panel{log};
  FakeRequests requests{log};
  TempDir dir;
  DirectoryStore files{dir.path()};
  Program program{{timer, trace, display, dispatch, messages, files, panel, requests}};

  Library& library() { return program.library; }
  Settings& settings() { return program.settings; }
  Recognizer& recognizer() { return program.recognizer; }
};

inline List<DirectionCode> Codes(std::string_view text) {
  List<DirectionCode> codes;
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
