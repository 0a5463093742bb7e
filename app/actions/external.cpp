#include "actions/external.h"

#include <algorithm>
#include <array>

namespace drovana {

std::string BytesToText(std::span<const std::uint8_t> field) {
  const auto end = std::find(field.begin(), field.end(), std::uint8_t{0});
  return std::string(field.begin(), end);
}

namespace {

std::uint32_t Word(std::span<const std::uint8_t> bytes, std::size_t offset) {
  return static_cast<std::uint32_t>(bytes[offset]) | static_cast<std::uint32_t>(bytes[offset + 1]) << 8 |
         static_cast<std::uint32_t>(bytes[offset + 2]) << 16 | static_cast<std::uint32_t>(bytes[offset + 3]) << 24;
}

std::int32_t SignedWord(std::span<const std::uint8_t> bytes, std::size_t offset) {
  return static_cast<std::int32_t>(Word(bytes, offset));
}

std::string Text(std::span<const std::uint8_t> bytes, std::size_t offset) {
  return SingleLine(BytesToText(bytes.subspan(offset, kTextFieldSize)));
}

// The client may rewrite the shared memory at any moment: every field is
// read from one copy of the record.
template <std::size_t kSize>
std::optional<std::array<std::uint8_t, kSize>> CopyRecord(std::span<const std::uint8_t> view) {
  if (view.size() < kSize) return std::nullopt;
  std::array<std::uint8_t, kSize> record;
  std::copy_n(view.begin(), kSize, record.begin());
  return record;
}

}  // namespace

std::optional<ApplicationRequest> DecodeApplicationRequest(std::span<const std::uint8_t> view) {
  const auto record = CopyRecord<kApplicationRequestSize>(view);
  if (!record) return std::nullopt;
  return ApplicationRequest{SignedWord(*record, 0), Text(*record, 4)};
}

std::optional<PatternRequest> DecodePatternRequest(std::span<const std::uint8_t> view) {
  const auto record = CopyRecord<kPatternRequestSize>(view);
  if (!record) return std::nullopt;
  return PatternRequest{SignedWord(*record, 0),   Text(*record, 4),         Text(*record, 104),
                        SignedWord(*record, 204), SignedWord(*record, 208), Word(*record, 212)};
}

bool RemoveExternalPattern(Library& library, std::int32_t a, std::int32_t g, std::int32_t p) {
  ApplicationRecord* application = library.Applications.Find(a);
  ExternalGroupRecord* group = application != nullptr ? application->Groups.Find(g) : nullptr;
  return group != nullptr && group->Patterns.Remove(p);
}

bool RemoveExternalGroup(Library& library, std::int32_t a, std::int32_t g) {
  ApplicationRecord* application = library.Applications.Find(a);
  return application != nullptr && application->Groups.Remove(g);
}

ExternalInterface::ExternalInterface(Library& library, SharedView& view, PatternTree& tree)
    : library_(library), view_(view), tree_(tree) {}

namespace {

template <class List, class Match>
std::int32_t FindFirst(List& list, Match match) {
  std::int32_t index = 0;
  for (auto& item : list) {
    ++index;
    if (match(item)) return index;
  }
  return 0;
}

}  // namespace

void ExternalInterface::RegisterApplication(std::int32_t) {
  const auto request = DecodeApplicationRequest(view_.Bytes());
  // A nameless application could not be read back from the file.
  if (!request || request->AppName.empty()) return;
  const std::int32_t i =
      FindFirst(library_.Applications, [&](const ApplicationRecord& app) { return app.Name == request->AppName; });
  if (i != 0) {
    library_.Applications[i].Window = request->Window;
    return;
  }
  ApplicationRecord& application = library_.Applications.Append();
  application.Name = request->AppName;
  application.Window = request->Window;
}

void ExternalInterface::RegisterExternalPattern(std::int32_t) {
  const auto request = DecodePatternRequest(view_.Bytes());
  if (!request) return;
  const std::int32_t i =
      FindFirst(library_.Applications, [&](const ApplicationRecord& app) { return app.Window == request->Window; });
  if (i == 0) return;
  ApplicationRecord& application = library_.Applications[i];
  const auto fill = [&request](ExternalPatternRecord& pattern) {
    pattern.Message = static_cast<std::int32_t>(request->Message);
    pattern.WParam = request->WParam;
    pattern.LParam = request->LParam;
  };

  const std::int32_t j =
      FindFirst(application.Groups, [&](const ExternalGroupRecord& group) { return group.Name == request->GroupName; });
  if (j == 0) {
    // A new group acts on nothing until the user gives it a behaviour.
    ExternalGroupRecord& group = application.Groups.Append();
    group.Name = request->GroupName;
    ExternalPatternRecord& pattern = group.Patterns.Append();
    pattern.Name = request->PatternName;
    fill(pattern);
    return;
  }
  ExternalGroupRecord& group = application.Groups[j];
  const std::int32_t k = FindFirst(
      group.Patterns, [&](const ExternalPatternRecord& pattern) { return pattern.Name == request->PatternName; });
  if (k != 0) {
    fill(group.Patterns[k]);  // the user's gesture for it stays
    return;
  }
  ExternalPatternRecord& pattern = group.Patterns.Append();
  pattern.Name = request->PatternName;
  fill(pattern);
  tree_.FillPatternTree();
}

void ExternalInterface::UnregisterExternalPattern(std::int32_t) {
  const auto request = DecodePatternRequest(view_.Bytes());
  if (!request) return;
  std::int32_t i = 0;
  for (ApplicationRecord& application : library_.Applications) {
    ++i;
    if (application.Window != request->Window) continue;
    std::int32_t j = 0;
    for (ExternalGroupRecord& group : application.Groups) {
      ++j;
      if (group.Name != request->GroupName) continue;
      const std::int32_t k = FindFirst(
          group.Patterns, [&](const ExternalPatternRecord& pattern) { return pattern.Name == request->PatternName; });
      if (k == 0) continue;
      RemoveExternalPattern(library_, i, j, k);
      const bool empty = library_.Applications[i].Groups[j].PatternCount() == 0;
      if (empty) RemoveExternalGroup(library_, i, j);
      // The tree's keys after the removed record name other records now.
      tree_.ExternalRecordRemoved(i, j, empty ? 0 : k);
      return;
    }
  }
}

}  // namespace drovana
