#include "library/gesture_table.h"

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
  Entry entry;
  entry.count = gesture.ActionCount();
  entry.progress = gesture.Progress;
  const DirectionCode* codes = gesture.Actions.Data();
  if (entry.count <= kInlineCodes) {
    if (entry.count > 0) std::memcpy(entry.codes, codes, static_cast<std::size_t>(entry.count));
  } else {
    const auto offset = static_cast<std::uint32_t>(overflow_.size());
    std::memcpy(entry.codes, &offset, sizeof offset);
    overflow_.insert(overflow_.end(), codes, codes + entry.count);
  }
  entries_.push_back(entry);
  positions_.push_back(position);
}

void GestureTable::Update() {
  if (current_) return;
  entries_.clear();
  positions_.clear();
  applications_.clear();
  overflow_.clear();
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
  current_ = true;
}

void GestureTable::ResetProgress() {
  for (Entry& entry : entries_) entry.progress = 0;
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
    if (e < entries_.size()) gesture.Progress = entries_[e].progress;
    ++e;
  });
}

}  // namespace drovana
