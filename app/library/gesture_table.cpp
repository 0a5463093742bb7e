#include "library/gesture_table.h"

#include <algorithm>

#include "library/library.h"

namespace drovana {

namespace {

// Calls `visit(gesture, position)` for every gesture of the library in the
// matcher's scan order, without telling the lists' watch.
template <class LibraryT, class Visit>
void ForEachGesture(LibraryT& library, Visit visit) {
  std::int32_t g = 0;
  for (auto& group : library.InternalGroups.Unwatched()) {
    ++g;
    visit(group, GestureTable::Position{0, g, 0});
    std::int32_t q = 0;
    for (auto& pattern : group.Patterns.Unwatched()) visit(pattern, GestureTable::Position{0, g, ++q});
  }
  std::int32_t a = 0;
  for (auto& application : library.Applications.Unwatched()) {
    ++a;
    g = 0;
    for (auto& group : application.Groups.Unwatched()) {
      ++g;
      visit(group, GestureTable::Position{a, g, 0});
      std::int32_t q = 0;
      for (auto& pattern : group.Patterns.Unwatched()) visit(pattern, GestureTable::Position{a, g, ++q});
    }
  }
}

}  // namespace

void GestureTable::Add(const Gesture& gesture, Position position) {
  const std::int32_t count = gesture.ActionCount();
  const DirectionCode* codes = gesture.Actions.Data();
  Entry entry;
  if (count <= kShortCodes && gesture.Progress >= 0 && gesture.Progress <= count) {
    entry.count = static_cast<std::uint8_t>(count);
    entry.progress = static_cast<std::uint8_t>(gesture.Progress);
    if (count > 0) std::memcpy(entry.codes, codes, static_cast<std::size_t>(count));
  } else {
    const auto index = static_cast<std::uint32_t>(wide_.size());
    wide_.push_back({count, gesture.Progress, static_cast<std::uint32_t>(overflow_.size())});
    overflow_.insert(overflow_.end(), codes, codes + count);
    entry.count = kWide;
    std::memcpy(entry.codes, &index, sizeof index);
  }
  entries_.push_back(entry);
  positions_.push_back(position);
  first_.push_back(count > 0 ? codes[0] : kNoCode);
  moving_.push_back(count > 0 && gesture.Progress != 0 ? 1 : 0);
}

void GestureTable::Update() {
  if (current_) return;
  entries_.clear();
  wide_.clear();
  positions_.clear();
  applications_.clear();
  overflow_.clear();
  first_.clear();
  moving_.clear();
  internalCount_ = 0;
  settled_.reset();
  ForEachGesture(owner_, [this](const Gesture& gesture, Position position) {
    if (position.application == 0) {
      Add(gesture, position);
      internalCount_ = entries_.size();
      return;
    }
    if (applications_.empty() || positions_[applications_.back().begin].application != position.application) {
      const auto& application = owner_.Applications.Unwatched()[static_cast<std::size_t>(position.application - 1)];
      applications_.push_back({entries_.size(), entries_.size(), application.Window != 0});
    }
    Add(gesture, position);
    applications_.back().end = entries_.size();
  });
  first_.resize(first_.size() + kBlock, kNoCode);
  moving_.resize(moving_.size() + kBlock, 0);
  current_ = true;
}

void GestureTable::ResetProgress() {
  for (Entry& entry : entries_) entry.progress = 0;  // a wide entry's is in wide_
  for (Wide& wide : wide_) wide.progress = 0;
  std::fill(moving_.begin(), moving_.end(), 0);
  settled_.reset();
}

void GestureTable::BeforeChange() {
  if (!current_) return;
  current_ = false;
  // Records are written in the order they were read; a list changed
  // without telling (through a reference kept from before) only loses
  // progress, never gets a write past its end.
  std::size_t e = 0;
  ForEachGesture(owner_, [this, &e](Gesture& gesture, Position) {
    if (e < entries_.size()) gesture.Progress = ProgressOf(e);
    ++e;
  });
}

}  // namespace drovana
