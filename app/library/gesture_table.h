// What the matcher reads of every gesture, packed apart from the records.
//
// A stroke steps every gesture of the library. Read from the records, that
// streams whole records (names, command lines, sub-lists) for a few bytes
// each, and a large library no longer fits the caches. The table holds each
// gesture's codes and progress in 16 bytes, in the order the matcher scans
// them, so a stroke reads one small contiguous array.
//
// While the table is current it, not the records, holds the progress. The
// library's record lists tell it before they hand out a record for change
// or change themselves, and before they are copied or compared; it then
// writes the progress back into the records and is rebuilt at the next
// stroke. Reading a record through a const library tells nobody: its
// progress may lag until then.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

#include "library/list.h"

namespace drovana {

struct Gesture;
struct Library;
using DirectionCode = std::uint8_t;

class GestureTable final : public ListWatch {
 public:
  static constexpr std::int32_t kInlineCodes = 8;

  struct Entry {
    std::int32_t count = 0;
    std::int32_t progress = 0;
    // Up to kInlineCodes codes; a longer gesture keeps here the offset of
    // its codes in the table's overflow array.
    DirectionCode codes[kInlineCodes] = {};
  };

  // Where a gesture lives: application 0 is the internal library, pattern 0
  // a group's own gesture.
  struct Position {
    std::int32_t application = 0;
    std::int32_t group = 0;
    std::int32_t pattern = 0;
  };

  // The entries of an application with gestures, and whether it registered
  // in this run.
  struct Application {
    std::size_t begin = 0;
    std::size_t end = 0;
    bool registered = false;
  };

  explicit GestureTable(Library& owner) : owner_(owner) {}
  GestureTable(const GestureTable&) = delete;
  GestureTable& operator=(const GestureTable&) = delete;
  ~GestureTable() = default;

  // Builds the table from the records unless it is current.
  void Update();

  // The internal gestures come first, then every application's.
  std::span<Entry> Entries() { return entries_; }
  std::size_t InternalCount() const { return internalCount_; }
  std::span<const Application> Applications() const { return applications_; }
  const Position& PositionOf(std::size_t entry) const { return positions_[entry]; }

  const DirectionCode* Codes(const Entry& entry) const {
    if (entry.count <= kInlineCodes) return entry.codes;
    std::uint32_t offset = 0;
    std::memcpy(&offset, entry.codes, sizeof offset);
    return overflow_.data() + offset;
  }

  void ResetProgress();

  // The code after which a further report of the same code would change no
  // progress: the matcher skips such repeats until anything else happens.
  bool IsSettled(DirectionCode code) const { return settled_ == code; }
  void Settle(std::optional<DirectionCode> code) { settled_ = code; }

  void BeforeChange() override;

 private:
  void Add(const Gesture& gesture, Position position);

  Library& owner_;
  bool current_ = false;
  std::vector<Entry> entries_;
  std::vector<Position> positions_;
  std::vector<Application> applications_;
  std::vector<DirectionCode> overflow_;
  std::size_t internalCount_ = 0;
  std::optional<DirectionCode> settled_;
};

}  // namespace drovana
