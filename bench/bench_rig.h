// What more than one benchmark file needs: ports that do nothing, the
// program driven through them, and the random library of bench_main.cpp.
#pragma once

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <utility>

#include "program.h"
#include "recognition/trace_buffer.h"

namespace drovana {

// Ports that do nothing: what the Win32 side does with a decision is not
// the core's cost.
struct NullPorts : GestureTimer,
                   DirectionDisplay,
                   MessageBoxes,
                   InputPanel,
                   MenuPort,
                   ProcessStarter,
                   MessagePoster,
                   ForegroundPort,
                   EnableSwitch,
                   PatternTree,
                   SharedView {
  void Restart() override {}
  void Stop() override {}
  void SetInterval(std::int32_t) override {}
  void ShowDirection(DirectionCode) override {}
  void Clear() override {}
  MessageAnswer Show(std::string_view, MessageIcon, MessageButtons) override { return MessageAnswer::kOk; }
  void ShowCoordinates(std::int32_t, std::int32_t) override {}
  void ShowButton(MouseButton, bool) override {}
  Handle Create() override { return 1; }
  void Append(Handle, std::uint32_t, std::int32_t, std::string_view) override {}
  void Modify(Handle, std::int32_t, std::uint32_t, std::int32_t, std::string_view) override {}
  std::int32_t Track(Handle, WindowHandle) override { return 0; }
  void Destroy(Handle) override {}
  bool FileExists(std::string_view) override { return false; }
  std::string Start(std::string_view, std::string_view) override { return {}; }
  void Post(WindowHandle, std::uint32_t, std::int32_t, std::int32_t) override {}
  WindowHandle TakeForeground() override { return 0; }
  void GiveBack(WindowHandle) override {}
  void SetEnabled(bool) override {}
  void FillPatternTree() override {}
  std::span<const std::uint8_t> Bytes() override { return {}; }
};

// A library of `gestures` gestures, half internal and half external, in
// groups of ten (the group's own and nine patterns), of 2 to 5 codes. No
// group has a behaviour, so a completed gesture costs its dispatch but runs
// nothing.
inline Library MakeLibrary(int gestures, std::uint32_t seed = 1) {
  std::mt19937 random(seed);
  const auto gesture = [&random] {
    std::string codes;
    const int length = 2 + static_cast<int>(random() % 4);
    for (int i = 0; i < length; ++i) codes += static_cast<char>('0' + random() % 8);
    ActionList actions;
    StringToActions(actions, codes);
    return actions;
  };
  Library library;
  const int groups = std::max(1, gestures / 10);
  for (int g = 0; g < groups; ++g) {
    if (g % 2 == 0) {
      GroupRecord& group = library.InternalGroups.Append();
      group.Name = "Group " + std::to_string(g);
      group.Actions = gesture();
      for (int p = 0; p < 9; ++p) {
        PatternRecord& pattern = group.Patterns.Append();
        pattern.Name = "Pattern " + std::to_string(p);
        pattern.Data = "C:\\Programs\\tool.exe /x";
        pattern.Actions = gesture();
      }
    } else {
      if (library.ApplicationCount() == 0 || library.Applications[library.ApplicationCount()].GroupCount() == 10) {
        ApplicationRecord& application = library.Applications.Append();
        application.Name = "App " + std::to_string(g);
        application.Window = 1000 + g;
      }
      ExternalGroupRecord& group = library.Applications[library.ApplicationCount()].Groups.Append();
      group.Name = "External " + std::to_string(g);
      group.Actions = gesture();
      for (int p = 0; p < 9; ++p) {
        ExternalPatternRecord& pattern = group.Patterns.Append();
        pattern.Name = "Command " + std::to_string(p);
        pattern.Message = 1034;
        pattern.Actions = gesture();
      }
    }
  }
  return library;
}

// The program with the given ports (a NullPorts, or one that records what
// it is asked) and library, as the benchmarks drive it.
template <class Ports>
struct BasicRig {
  explicit BasicRig(Library library) { program.library = std::move(library); }
  Ports ports;
  TraceBuffer trace;
  MemoryStore files;
  Program program{{.timer = ports,
                   .trace = trace,
                   .display = ports,
                   .messages = ports,
                   .files = files,
                   .panel = ports,
                   .menus = ports,
                   .processes = ports,
                   .poster = ports,
                   .foreground = ports,
                   .enable = ports,
                   .tree = ports,
                   .sharedView = ports}};
};

struct Rig : BasicRig<NullPorts> {
  explicit Rig(int gestures) : BasicRig(MakeLibrary(gestures)) {}
};

}  // namespace drovana
