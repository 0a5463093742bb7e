#include "actions/hints.h"

#include <algorithm>

#include "recognition/direction.h"

namespace drovana {

namespace {

// The name the tree shows for the record at `position`; empty if it is gone.
std::string NameAt(const Library& library, std::int32_t a, std::int32_t g, std::int32_t p) {
  if (a == 0) {
    const GroupRecord* group = library.InternalGroups.Find(g);
    if (group == nullptr) return {};
    if (p == 0) return group->Name;
    const PatternRecord* pattern = group->Patterns.Find(p);
    return pattern != nullptr ? pattern->Name : std::string();
  }
  const ApplicationRecord* application = library.Applications.Find(a);
  const ExternalGroupRecord* group = application != nullptr ? application->Groups.Find(g) : nullptr;
  if (group == nullptr) return {};
  if (p == 0) return group->Name;
  const ExternalPatternRecord* pattern = group->Patterns.Find(p);
  return pattern != nullptr ? pattern->Name : std::string();
}

}  // namespace

std::vector<GestureHint> GesturesUnderWay(Library& library, const Dispatcher& dispatcher, std::size_t limit) {
  std::vector<GestureHint> hints;
  const GestureTable& table = library.Gestures();
  table.ForEachUnderWay([&](std::size_t entry) {
    const GestureTable::View view = table.ViewOf(entry);
    // A one-code gesture keeps its progress after it ran: it is done.
    if (view.progress <= 0 || view.progress >= view.count) return;
    const GestureTable::Position& at = table.PositionOf(entry);
    if (!dispatcher.Acts(at.application, at.group, at.pattern)) return;
    hints.push_back(
        {NameAt(library, at.application, at.group, at.pattern), view.progress, view.count, view.codes[view.progress]});
  });
  std::stable_sort(hints.begin(), hints.end(),
                   [](const GestureHint& a, const GestureHint& b) { return a.progress > b.progress; });
  if (hints.size() > limit) hints.resize(limit);
  return hints;
}

std::string HintText(const GestureHint& hint) { return hint.name + " (" + DirectionName(hint.next) + ")"; }

std::string RanText(std::string_view name) { return "Ran: " + std::string(name); }

void HintFeed::Show(std::vector<GestureHint> hints) {
  if (hints == shown_) return;
  shown_ = std::move(hints);
  display_.ShowUnderWay(shown_);
}

void HintFeed::Matched() {
  if (!preferences_.hint) return;
  Show(GesturesUnderWay(library_, dispatcher_, kHintCount));
}

void HintFeed::GestureEnded() {
  if (shown_.empty()) return;
  Show({});
}

void HintFeed::Acted(std::int32_t application, std::int32_t group, std::int32_t pattern) {
  if (!preferences_.hint) return;
  // What ran takes the place of what was under way.
  shown_.clear();
  display_.ShowRan(NameAt(library_, application, group, pattern), kRanHintMilliseconds);
}

}  // namespace drovana
