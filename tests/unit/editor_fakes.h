// Fakes for the editors' ports: the drawing box, the animation timer, the
// two windows and the file dialog, all writing into one log so that a test
// can assert what was drawn and shown, in order.
#pragma once

#include <deque>
#include <functional>
#include <string>

#include "fakes.h"
#include "forms/editors.h"
#include "forms/preview.h"

namespace drovana::test {

inline std::string ColourText(Colour colour) {
  static const char kHex[] = "0123456789abcdef";
  std::string text = "#";
  for (const std::uint8_t part : {colour.red, colour.green, colour.blue}) {
    text += kHex[part >> 4];
    text += kHex[part & 15];
  }
  return text;
}

inline std::string PointText(PreviewPoint point) { return std::to_string(point.x) + "," + std::to_string(point.y); }

class FakeCanvas : public PreviewCanvas {
 public:
  FakeCanvas(EventLog& log, PreviewSize size) : log_(log), size_(size) {}
  PreviewSize Size() override { return size_; }
  void Clear() override { log_.events.push_back("clear"); }
  void Line(PreviewPoint from, PreviewPoint to, std::int32_t width, Colour colour) override {
    log_.events.push_back("line " + PointText(from) + " " + PointText(to) + " w" + std::to_string(width) + " " +
                          ColourText(colour));
  }
  void Dot(PreviewPoint at, std::int32_t width, Colour colour) override {
    log_.events.push_back("dot " + PointText(at) + " w" + std::to_string(width) + " " + ColourText(colour));
  }

  void Resize(PreviewSize size) { size_ = size; }

 private:
  EventLog& log_;
  PreviewSize size_;
};

class FakeDemoTimer : public DemoTimer {
 public:
  explicit FakeDemoTimer(EventLog& log) : log_(log) {}
  void Start(std::int32_t milliseconds) override {
    running = true;
    log_.events.push_back("start " + std::to_string(milliseconds));
  }
  void Stop() override {
    running = false;
    log_.events.push_back("stop");
  }
  bool running = false;

 private:
  EventLog& log_;
};

// The state both windows show, as the user would see it.
template <class Base>
class FakeEditorWindow : public Base {
 public:
  explicit FakeEditorWindow(EventLog& log) : log_(log) {}
  void SetName(std::string_view text) override {
    name = text;
    log_.events.push_back("name " + name);
  }
  void SetActions(std::string_view text) override {
    actions = text;
    log_.events.push_back("actions " + actions);
  }
  void Unload() override {
    unloaded = true;
    log_.events.push_back("unload");
  }

  std::string name;
  std::string actions;
  bool unloaded = false;

 protected:
  EventLog& log_;
};

class FakePatternWindow : public FakeEditorWindow<PatternEditorWindow> {
 public:
  using FakeEditorWindow::FakeEditorWindow;
  void SetData(std::string_view text) override {
    data = text;
    log_.events.push_back("data " + data);
  }
  // Kept, not logged: it follows every change of the text.
  void SetMeaning(std::string_view text) override { meaning = text; }
  void SetDisable(bool checked) override {
    disable = checked;
    log_.events.push_back(checked ? "disable checked" : "disable clear");
  }
  void EnableSettings(bool enabled) override {
    settingsEnabled = enabled;
    log_.events.push_back(enabled ? "settings enabled" : "settings disabled");
  }

  std::string data;
  std::string meaning;
  bool disable = false;
  bool settingsEnabled = false;
};

class FakeGroupWindow : public FakeEditorWindow<GroupEditorWindow> {
 public:
  using FakeEditorWindow::FakeEditorWindow;
  void SetBehaviour(BehaviourOption option) override {
    behaviour = option;
    log_.events.push_back(option == kDirectOption ? "behaviour Direct" : "behaviour Popup");
  }

  BehaviourOption behaviour = kPopupOption;
};

class FakeFileDialog : public FileDialog {
 public:
  explicit FakeFileDialog(EventLog& log) : log_(log) {}
  std::string ShowOpen(std::string_view filter) override {
    log_.events.push_back("open dialog " + std::string(filter));
    if (whileOpen) whileOpen();
    return answer;
  }

  std::string answer;
  std::function<void()> whileOpen;  // what happens while the dialog is open

 private:
  EventLog& log_;
};

// The menu beside "Act On" and its two boxes: each logs that it opened and
// gives its answer.
class FakeActOnDialogs : public ActOnDialogs {
 public:
  explicit FakeActOnDialogs(EventLog& log) : log_(log) {}
  std::int32_t ShowChoices(std::span<const ActOnChoice> choices) override {
    std::string line = "act menu";
    for (const ActOnChoice& entry : choices) line += "|" + std::string(entry.text);
    log_.events.push_back(line);
    if (whileOpen) whileOpen();
    return choice;
  }
  std::optional<std::string> AskKeystroke() override {
    log_.events.push_back("keystroke box");
    return keys;
  }
  std::optional<std::string> AskAddress(std::string_view address) override {
    log_.events.push_back("address box " + std::string(address));
    return typed;
  }

  std::int32_t choice = 0;
  std::optional<std::string> keys;
  std::optional<std::string> typed;
  std::function<void()> whileOpen;  // what happens while the menu is open

 private:
  EventLog& log_;
};

}  // namespace drovana::test
