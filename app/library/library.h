// The pattern library: the user's internal groups of patterns and the
// external groups that other programs register. Records are plain values:
// copying one copies its names, gestures and sub-lists.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "library/gesture_table.h"
#include "library/inline_buffer.h"
#include "library/list.h"

namespace drovana {

// One of the eight stroke directions, 0 to 7 (see direction.h). Codes read
// from a hand-edited file may hold 8 or 9, which never match a stroke.
using DirectionCode = std::uint8_t;

// A gesture's codes; up to 16 of them are kept inside the record.
using ActionList = List<DirectionCode, InlineBuffer<DirectionCode, 16>>;

// A gesture: the direction codes to draw, in order, and how many of the
// leading codes the matcher has seen so far. Every group and pattern has one.
struct Gesture {
  ActionList Actions;
  // Runtime only, never stored. While strokes are being matched the
  // library's gesture table holds it; it is written back before a record is
  // handed out for change (see gesture_table.h).
  std::int32_t Progress = 0;

  std::int32_t ActionCount() const { return Actions.Count(); }
  friend bool operator==(const Gesture&, const Gesture&) = default;
};

// What a group's own gesture does besides opening its menu.
enum Behaviour : std::int32_t {
  kBehaviourNone = 0,    // a new group before its editor has stored a choice
  kBehaviourPopup = 1,   // the group becomes the armed group
  kBehaviourDirect = 2,  // the group's patterns act at any time
};

struct PatternRecord : Gesture {
  std::string Name;
  std::int32_t Kind = 0;     // 0: start Data as a command line; nothing else exists
  std::string Data;          // the command line
  std::int32_t Disable = 0;  // 1: switch recognition off before starting Data
  friend bool operator==(const PatternRecord&, const PatternRecord&) = default;
};

struct GroupRecord : Gesture {
  std::string Name;
  std::int32_t Behaviour = kBehaviourNone;
  List<PatternRecord> Patterns;

  std::int32_t PatternCount() const { return Patterns.Count(); }
  friend bool operator==(const GroupRecord&, const GroupRecord&) = default;
};

struct ExternalPatternRecord : Gesture {
  std::string Name;
  std::int32_t WParam = 0;
  std::int32_t LParam = 0;
  std::int32_t Message = 0;
  friend bool operator==(const ExternalPatternRecord&, const ExternalPatternRecord&) = default;
};

struct ExternalGroupRecord : Gesture {
  std::string Name;
  std::int32_t Behaviour = kBehaviourNone;
  List<ExternalPatternRecord> Patterns;

  std::int32_t PatternCount() const { return Patterns.Count(); }
  friend bool operator==(const ExternalGroupRecord&, const ExternalGroupRecord&) = default;
};

struct ApplicationRecord {
  std::string Name;         // the key of a registration, compared case-sensitively
  std::int32_t Window = 0;  // 0 until the program registers in this run; never stored
  List<ExternalGroupRecord> Groups;

  std::int32_t GroupCount() const { return Groups.Count(); }
  friend bool operator==(const ApplicationRecord&, const ApplicationRecord&) = default;
};

// What a library holds. Library adds the matcher's table beside it.
struct LibraryContents {
  List<GroupRecord> InternalGroups;
  List<ApplicationRecord> Applications;

  // What the main window and the editors are working on: EditApplication 0
  // is the internal library, n the groups of application n.
  std::int32_t EditApplication = 0;
  std::int32_t EditGroup = 0;
  std::int32_t EditPattern = 0;

  std::int32_t InternalGroupCount() const { return InternalGroups.Count(); }
  std::int32_t ApplicationCount() const { return Applications.Count(); }
  friend bool operator==(const LibraryContents&, const LibraryContents&) = default;
};

struct Library : LibraryContents {
  // Every library's lists tell its own table; a copy's or a moved-to
  // library's table starts empty.
  Library() { Watch(); }
  Library(const Library& other) : LibraryContents(other) { Watch(); }
  Library(Library&& other) noexcept : LibraryContents(std::move(other)) { Watch(); }
  Library& operator=(const Library& other) {
    LibraryContents::operator=(other);
    return *this;
  }
  Library& operator=(Library&& other) noexcept {
    LibraryContents::operator=(std::move(other));
    return *this;
  }
  ~Library() = default;

  // The matcher's packed copy of every gesture, current with the records.
  GestureTable& Gestures() {
    gestures_.Update();
    return gestures_;
  }

  friend bool operator==(const Library& a, const Library& b) {
    return static_cast<const LibraryContents&>(a) == static_cast<const LibraryContents&>(b);
  }

 private:
  void Watch() {
    InternalGroups.Watch(&gestures_);
    Applications.Watch(&gestures_);
  }

  GestureTable gestures_{*this};
};

// The text form of a gesture: one decimal digit per code, no separators.
std::string ActionsToString(const ActionList& actions);

// Replaces `actions` with one code per character of `text`: a digit gives its
// value, any other character 0. Returns the new count.
std::int32_t StringToActions(ActionList& actions, std::string_view text);

// Remove internal group g, or pattern p of internal group g, shifting the
// later ones down. Out-of-range indices change nothing and return false.
bool RemoveGroup(Library& library, std::int32_t g);
bool RemovePattern(Library& library, std::int32_t g, std::int32_t p);

// Every line of the pattern files holds one field, so no name, command line
// or other text of the library may hold a line break: each CR and LF becomes
// a blank wherever text enters the library.
std::string SingleLine(std::string_view text);

// Sets the matcher state of every gesture in both halves of the library to 0.
inline void ResetProgress(Library& library) { library.Gestures().ResetProgress(); }

}  // namespace drovana
