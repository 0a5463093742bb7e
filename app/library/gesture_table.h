// What the matcher reads of every gesture, packed apart from the records.
//
// A stroke steps every gesture of the library. Read from the records, that
// streams whole records (names, command lines, sub-lists) for a few bytes
// each, and a large library no longer fits the caches. The table holds each
// gesture's codes and progress in 8 bytes, in the order the matcher scans
// them, and its first code and whether it is under way in one byte each, so
// a stroke reads small contiguous arrays and steps only the gestures the
// code can change.
//
// While the table is current it, not the records, holds the progress. The
// library's record lists tell it before they hand out a record for change
// or change themselves, and before they are copied or compared; it then
// writes the progress back into the records and is rebuilt at the next
// stroke. Reading a record through a const library tells nobody: its
// progress may lag until then.
#pragma once

#include <bit>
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

  // What the matcher needs of one gesture.
  struct View {
    const DirectionCode* codes;
    std::int32_t count;
    std::int32_t progress;
  };

  explicit GestureTable(Library& owner) : owner_(owner) {}
  GestureTable(const GestureTable&) = delete;
  GestureTable& operator=(const GestureTable&) = delete;
  ~GestureTable() = default;

  // Builds the table from the records unless it is current.
  void Update();

  // The internal gestures come first, then every application's.
  std::size_t InternalCount() const { return internalCount_; }
  std::span<const Application> Applications() const { return applications_; }
  const Position& PositionOf(std::size_t entry) const { return positions_[entry]; }

  View ViewOf(std::size_t entry) const {
    const Entry& e = entries_[entry];
    if (e.count != kWide) return {e.codes, e.count, e.progress};
    const Wide& wide = wide_[WideIndex(e)];
    return {overflow_.data() + wide.offset, wide.count, wide.progress};
  }

  // Progress from 0 to the gesture's count.
  void SetProgress(std::size_t entry, std::int32_t progress) {
    Entry& e = entries_[entry];
    if (e.count != kWide) {
      e.progress = static_cast<std::uint8_t>(progress);
    } else {
      wide_[WideIndex(e)].progress = progress;
    }
    moving_[entry] = progress != 0 ? 1 : 0;
  }

  // Calls `visit(entry)` in order for the entries of [begin, end) that a
  // code can change: those under way, and those at rest that begin with
  // it. Every other one stays at rest with its progress 0, so it is left
  // alone. Stops, returning true, when `visit` returns true.
  template <class Visit>
  bool ForEachCandidate(std::size_t begin, std::size_t end, DirectionCode code, Visit visit) const;

  void ResetProgress();

  // Calls `visit(entry)` in order for every entry whose progress is not 0.
  template <class Visit>
  void ForEachUnderWay(Visit visit) const {
    for (std::size_t entry = 0; entry < positions_.size(); ++entry) {
      if (moving_[entry] != 0) visit(entry);
    }
  }

  // The code after which a further report of the same code would change no
  // progress: the matcher skips such repeats until anything else happens.
  bool IsSettled(DirectionCode code) const { return settled_ == code; }
  void Settle(std::optional<DirectionCode> code) { settled_ = code; }

  void BeforeChange() override;

 private:
  // Eight bytes a gesture: a short gesture with its progress in range is
  // kept whole; any other is marked kWide and kept in `wide_`, its index
  // in `codes`.
  static constexpr std::uint8_t kWide = 0xFF;
  static constexpr std::int32_t kShortCodes = 6;
  struct Entry {
    std::uint8_t count = 0;
    std::uint8_t progress = 0;
    DirectionCode codes[kShortCodes] = {};
  };
  struct Wide {
    std::int32_t count = 0;
    std::int32_t progress = 0;  // as the record held it, which may be out of range
    std::uint32_t offset = 0;   // of its codes in `overflow_`
  };
  static std::uint32_t WideIndex(const Entry& entry) {
    std::uint32_t index = 0;
    std::memcpy(&index, entry.codes, sizeof index);
    return index;
  }

  void Add(const Gesture& gesture, Position position);
  std::int32_t ProgressOf(std::size_t entry) const { return ViewOf(entry).progress; }

  Library& owner_;
  bool current_ = false;
  std::vector<Entry> entries_;
  std::vector<Wide> wide_;
  std::vector<DirectionCode> overflow_;
  std::vector<Position> positions_;
  std::vector<Application> applications_;
  // Per entry, one byte each, with kBlock bytes of padding after the last:
  // its first code (kNoCode for a gesture without codes, which no code
  // changes), and 1 when its progress is not 0.
  static constexpr std::size_t kBlock = 8;
  static constexpr DirectionCode kNoCode = 0xFF;
  std::vector<DirectionCode> first_;
  std::vector<std::uint8_t> moving_;
  std::size_t internalCount_ = 0;
  std::optional<DirectionCode> settled_;
};

template <class Visit>
bool GestureTable::ForEachCandidate(std::size_t begin, std::size_t end, DirectionCode code, Visit visit) const {
  // Eight entries at a time, without a branch per entry: most of them are
  // at rest and do not begin with the code, and which ones do cannot be
  // predicted.
  static_assert(std::endian::native == std::endian::little, "entry k is byte k of the loaded word");
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7F;
  const std::uint64_t wanted = kOnes * code;
  for (std::size_t block = begin; block < end; block += kBlock) {
    std::uint64_t first = 0;
    std::uint64_t moving = 0;
    std::memcpy(&first, first_.data() + block, kBlock);
    std::memcpy(&moving, moving_.data() + block, kBlock);
    const std::uint64_t x = first ^ wanted;
    // The top bit of each byte: set where x's byte is 0 or the entry moves.
    const std::uint64_t hits = ~(((x & kLow7) + kLow7) | x | kLow7) | (moving << 7);
    // Gathers the eight top bits into one byte, entry k at bit k.
    auto bits = static_cast<unsigned>(((hits >> 7) * 0x0102040810204080) >> 56);
    if (end - block < kBlock) bits &= (1U << (end - block)) - 1;
    while (bits != 0) {
      const std::size_t entry = block + static_cast<std::size_t>(std::countr_zero(bits));
      bits &= bits - 1;
      if (visit(entry)) return true;
    }
  }
  return false;
}

}  // namespace drovana
