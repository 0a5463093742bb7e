// What more than one benchmark file needs: the program driven through
// ports that do nothing, and the random library of bench_main.cpp.
#pragma once

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <utility>

#include "program.h"
#include "recognition/trace_buffer.h"
#include "replay/null_ports.h"

namespace drovana {

// External group `g` (0-based, of all groups) of a benchmark library: the
// last registered application takes ten groups before another one starts.
inline ExternalGroupRecord& AppendExternalGroup(Library& library, int g) {
  if (library.ApplicationCount() == 0 || library.Applications[library.ApplicationCount()].GroupCount() == 10) {
    ApplicationRecord& application = library.Applications.Append();
    application.Name = "App " + std::to_string(g);
    application.Window = 1000 + g;
  }
  ExternalGroupRecord& group = library.Applications[library.ApplicationCount()].Groups.Append();
  group.Name = "External " + std::to_string(g);
  return group;
}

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
      ExternalGroupRecord& group = AppendExternalGroup(library, g);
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
  Program program{ports.Ports(files, trace)};
};

struct Rig : BasicRig<NullPorts> {
  explicit Rig(int gestures) : BasicRig(MakeLibrary(gestures)) {}
};

}  // namespace drovana
