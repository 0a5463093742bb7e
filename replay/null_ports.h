// Every port of the program, doing nothing: for the front-ends that drive
// the core with no desktop behind it (the benchmarks, the library check).
// Each overrides what it wants to see of the program's decisions.
#pragma once

#include <span>

#include "program.h"

namespace drovana {

class NullPorts : public GestureTimer,
                  public DebugTrace,
                  public DirectionDisplay,
                  public MessageBoxes,
                  public InputPanel,
                  public MenuPort,
                  public ProcessStarter,
                  public MessagePoster,
                  public ForegroundPort,
                  public EnableSwitch,
                  public PatternTree,
                  public SharedView,
                  public PassedOn,
                  public PausePort,
                  public WindowActions,
                  public HintDisplay,
                  public TrailDisplay {
 public:
  // The program's ports: this object for all but its files and its trace.
  ProgramPorts Ports(FileStore& files, DebugTrace& trace) {
    return {.timer = *this,
            .trace = trace,
            .display = *this,
            .messages = *this,
            .files = files,
            .panel = *this,
            .menus = *this,
            .processes = *this,
            .poster = *this,
            .foreground = *this,
            .enable = *this,
            .tree = *this,
            .sharedView = *this,
            .passed = *this,
            .pause = *this,
            .windows = *this,
            .hints = *this,
            .trail = *this};
  }
  ProgramPorts Ports(FileStore& files) { return Ports(files, *this); }

  void Restart() override {}
  void Stop() override {}
  void SetInterval(std::int32_t) override {}
  void Add(const TraceLine&) override {}
  void ShowDirection(DirectionCode) override {}
  void Clear() override {}
  MessageAnswer Show(std::string_view, MessageIcon, MessageButtons) override { return MessageAnswer::kOk; }
  void ShowCoordinates(std::int32_t, std::int32_t) override {}
  void ShowButton(MouseButton, bool) override {}
  Handle Create() override { return 1; }
  void Append(Handle, std::uint32_t, std::int32_t, std::string_view) override {}
  void Modify(Handle, std::int32_t, std::uint32_t, std::int32_t, std::string_view) override {}
  std::int32_t Track(Handle, WindowHandle) override { return 0; }  // the menu is dismissed
  void Destroy(Handle) override {}
  bool FileExists(std::string_view) override { return false; }
  std::string Start(std::string_view, std::string_view) override { return {}; }
  std::string Open(std::string_view) override { return {}; }
  std::string SendKeys(ScreenPoint, std::span<const Chord>) override { return {}; }
  std::string Command(ScreenPoint, WindowCommand) override { return {}; }
  ScreenPoint Pointer() override { return {}; }
  void ShowUnderWay(std::span<const GestureHint>) override {}
  void ShowRan(std::string_view, std::int32_t) override {}
  void Begin(ScreenPoint) override {}
  void Extend(ScreenPoint) override {}
  void End() override {}
  void Post(WindowHandle, std::uint32_t, std::int32_t, std::int32_t) override {}
  WindowHandle TakeForeground() override { return 0; }
  void GiveBack(WindowHandle) override {}
  void SetEnabled(bool) override {}
  void FillPatternTree() override {}
  void ExternalRecordRemoved(std::int32_t, std::int32_t, std::int32_t) override {}
  std::span<const std::uint8_t> Bytes() override { return {}; }
  void Passed(Kind, Trigger) override {}
  FrontWindow FrontNow() override { return {}; }
  void PauseChanged(const std::optional<std::string>&) override {}
};

}  // namespace drovana
