// `Drovana.exe --record FILE`: every input the program handles, written as
// a drovana-replay trace, so that "why did (or didn't) my gesture fire" can
// be replayed on the same files and attached to a bug report.
//
// Times come from the one clock reading per event that the program itself
// decides by (see MainWindow), so the replay's time-outs fall exactly
// where the program's did. An event handled while another one waits in a
// menu is written after the one that opened the menu, which is the order
// in which the replay can run them.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "actions/ports.h"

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
  // the menus it opens are answered in between.
  void BeginEvent(std::int64_t now, std::string line);
  void EndEvent();
  void MenuAnswered(std::int32_t id);

  // The gesture time-out ran at `now`.
  void TimedOut(std::int64_t now);
  // The user switched recognition on or off.
  void Enabled(std::int64_t now, bool on);

 private:
  struct Frame {
    std::vector<std::string> lines;  // the wait and the menu answers, then the event
    std::vector<std::string> later;  // events handled while this one waited
  };

  void Wait(std::int64_t now, std::vector<std::string>& lines);
  void Emit(std::vector<std::string> lines);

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

}  // namespace drovana
