// `Drovana.exe --record FILE`: every input the program handles, written as
// a drovana-replay trace, so that "why did (or didn't) my gesture fire" can
// be replayed on the same files and attached to a bug report.
//
// Times come from the one clock reading per event that the program itself
// decides by (see MainWindow), so the replay's time-outs fall exactly
// where the program's did.
//
// A menu or message box that an event opens waits in a message loop, and
// the events handled meanwhile run inside the one that opened it. When
// nothing was handled while it waited, the menu's answer is written as a
// `choose` line before the event. Otherwise the event is followed by
// `during`, the events handled while the menu or box waited, and `end`
// with the menu's answer, so that the replay runs them inside it too. An
// event handled during any other wait is written after the event.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "actions/ports.h"
#include "common/message_box.h"

namespace drovana {

// Where the trace goes, a line at a time (the line break is the sink's).
class TextSink {
 public:
  virtual ~TextSink() = default;
  virtual void WriteLine(std::string_view line) = 0;
};

class TraceRecorder {
 public:
  TraceRecorder(TextSink& sink, std::int64_t start);

  // The line that stands for a message of the main window, or empty for a
  // message that is no input. Requests take the bytes of the shared view.
  static std::string EventLine(std::uint32_t message, std::int32_t wParam, std::int32_t lParam,
                               std::span<const std::uint8_t> shared);

  // An input event at `now`, from its arrival until it has been handled;
  // the menus and message boxes it opens wait in between.
  void BeginEvent(std::int64_t now, std::string line);
  void EndEvent();
  // A menu or message box of the event being handled starts to wait; it
  // closes with the menu's answer, or as a box.
  void ModalOpened();
  void MenuAnswered(std::int32_t id);
  void BoxClosed();
  // A command line of the event being handled did not start, for `reason`.
  void StartFailed(std::string_view reason);

  // The gesture time-out ran at `now`.
  void TimedOut(std::int64_t now);
  // The user switched recognition on or off.
  void Enabled(std::int64_t now, bool on);
  // The user changed a preference: a key took a value, or a value left a
  // list key's list.
  void Preferred(std::int64_t now, std::string_view key, std::string_view value, bool removed = false);
  // What the program found out about the desktop: while an event is being
  // handled (and no menu or box of it waits), it goes before the event,
  // which it decided.
  void Noted(std::int64_t now, std::vector<std::string> lines);

 private:
  // A menu or message box of an event, and what was handled while it
  // waited.
  struct Modal {
    bool menu = false;
    bool open = true;
    std::int32_t answer = 0;
    std::vector<std::string> lines;
  };
  struct Frame {
    std::vector<std::string> lines;  // the wait and the failed starts
    std::string event;
    std::vector<Modal> modals;
    std::vector<std::string> later;  // events handled during other waits
  };

  void Wait(std::int64_t now, std::vector<std::string>& lines);
  void Emit(std::vector<std::string> lines);
  void Close(bool menu, std::int32_t answer);

  TextSink& sink_;
  std::int64_t last_;
  std::vector<Frame> open_;
};

// Popup menus whose answers go into the trace as `choose` lines.
class RecordingMenus : public MenuPort {
 public:
  RecordingMenus(MenuPort& menus, TraceRecorder& recorder) : menus_(menus), recorder_(recorder) {}
  Handle Create() override { return menus_.Create(); }
  void Append(Handle menu, std::uint32_t flags, std::int32_t id, std::string_view text) override {
    menus_.Append(menu, flags, id, text);
  }
  void Modify(Handle menu, std::int32_t position, std::uint32_t flags, std::int32_t id,
              std::string_view text) override {
    menus_.Modify(menu, position, flags, id, text);
  }
  std::int32_t Track(Handle menu, WindowHandle owner) override;
  void Destroy(Handle menu) override { menus_.Destroy(menu); }

 private:
  MenuPort& menus_;
  TraceRecorder& recorder_;
};

// Process starts, whose failures go into the trace as `fail` lines: the
// replay cannot know them, and they open a message box.
class RecordingProcesses : public ProcessStarter {
 public:
  RecordingProcesses(ProcessStarter& processes, TraceRecorder& recorder) : processes_(processes), recorder_(recorder) {}
  bool FileExists(std::string_view path) override { return processes_.FileExists(path); }
  std::string Start(std::string_view program, std::string_view commandLine) override;
  std::string Open(std::string_view target) override;

 private:
  ProcessStarter& processes_;
  TraceRecorder& recorder_;
};

// The keys and window commands, whose failures the replay cannot know: the
// trace tells them as it tells a failed start.
class RecordingWindows : public WindowActions {
 public:
  RecordingWindows(WindowActions& windows, TraceRecorder& recorder) : windows_(windows), recorder_(recorder) {}
  std::string SendKeys(ScreenPoint at, std::span<const Chord> chords) override;
  std::string Command(ScreenPoint at, WindowCommand command) override;
  ScreenPoint Pointer() override { return windows_.Pointer(); }

 private:
  WindowActions& windows_;
  TraceRecorder& recorder_;
};

// Message boxes, whose waits the trace marks when input was handled
// during them.
class RecordingMessageBoxes : public MessageBoxes {
 public:
  RecordingMessageBoxes(MessageBoxes& messages, TraceRecorder& recorder) : messages_(messages), recorder_(recorder) {}
  MessageAnswer Show(std::string_view text, MessageIcon icon, MessageButtons buttons) override;

 private:
  MessageBoxes& messages_;
  TraceRecorder& recorder_;
};

}  // namespace drovana
