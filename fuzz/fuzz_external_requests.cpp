// Any bytes as a run of other programs' requests against one library: no
// crash, no hang, and after every request the library holds exactly what a
// plain model of the requests says, with no line break in any name, and the
// matcher's table still matches the records (codes, and the progress it held
// before the request, on the same records). At the end the externals file
// written from the library reads back to the same records and bytes.
//
// The input is a sequence of requests, each
//   H L0 L1 BYTES...
// H & 0x7F modulo 3 is the request's wParam (0 application, 1 command,
// 2 removal); H & 0x80 makes the mapping end after BYTES, as a mapping
// another program created smaller would. (L0 | L1 << 8) modulo 1001 bytes
// follow (fewer at the input's end); they are written at offset 0 of the
// 1000-byte view, whose later bytes stay as earlier requests left them.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "actions/external.h"
#include "library/pattern_files.h"

namespace {

using namespace drovana;

void Require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "fuzz_external_requests: %s\n", what);
  std::abort();
}

// Gestures in both halves, long ones that the table keeps apart, and
// numbers at the ends of 32 bits, so that requests shift records that carry
// them and the file round trip sees them.
constexpr std::string_view kInternal =
    "Web\r\n 1 \r\n0\r\n 1 \r\n"
    "Mail\r\n 0 \r\nmail.exe\r\n 1 \r\n2301\r\n"
    "Quick\r\n 2 \r\n1\r\n 0 \r\n";
constexpr std::string_view kExternal =
    "Player\r\n 2 \r\n"
    "Transport\r\n 2 \r\n31\r\n 2 \r\n"
    "Next\r\n 1034 \r\n 1 \r\n 0 \r\n31\r\n"
    "Back\r\n 1034 \r\n 2 \r\n 0 \r\n3120456701\r\n"
    "Volume\r\n 1 \r\n\r\n 1 \r\n"
    "Up\r\n 1035 \r\n 0 \r\n 0 \r\n04\r\n"
    "Editor\r\n 1 \r\n"
    "Edit\r\n 0 \r\n71234567\r\n 2 \r\n"
    "Undo\r\n 100 \r\n 0 \r\n 0 \r\n72\r\n"
    "Redo\r\n-2147483648 \r\n-1 \r\n 2147483647 \r\n\r\n";

class View : public SharedView {
 public:
  std::span<const std::uint8_t> Bytes() override { return std::span(bytes).first(size); }
  std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(kSharedMemorySize);
  std::size_t size = kSharedMemorySize;
};

// What the tree was told: rebuilds after a command was added, and each
// removal as (application, group, pattern or 0 for the whole group).
class Tree : public PatternTree {
 public:
  void FillPatternTree() override { ++fills; }
  void ExternalRecordRemoved(std::int32_t application, std::int32_t group, std::int32_t pattern) override {
    removals.push_back({application, group, pattern});
  }
  int fills = 0;
  std::vector<std::array<std::int32_t, 3>> removals;
};

// What the requests should leave, kept apart from the library's lists.
struct ModelPattern {
  std::string name;
  std::int32_t message, wParam, lParam;
  std::string codes;
};
struct ModelGroup {
  std::string name;
  std::int32_t behaviour;
  std::string codes;
  std::vector<ModelPattern> patterns;
};
struct ModelApp {
  std::string name;
  std::int32_t window;
  std::vector<ModelGroup> groups;
};
using Model = std::vector<ModelApp>;

Model ModelOf(const List<ApplicationRecord>& applications) {
  Model model;
  for (const ApplicationRecord& a : applications) {
    ModelApp& app = model.emplace_back(ModelApp{a.Name, a.Window, {}});
    for (const ExternalGroupRecord& g : a.Groups) {
      ModelGroup& group = app.groups.emplace_back(ModelGroup{g.Name, g.Behaviour, ActionsToString(g.Actions), {}});
      for (const ExternalPatternRecord& p : g.Patterns)
        group.patterns.push_back({p.Name, p.Message, p.WParam, p.LParam, ActionsToString(p.Actions)});
    }
  }
  return model;
}

// The record as the client lays it out, read without the decoder.
std::uint32_t WordAt(std::span<const std::uint8_t> view, std::size_t offset) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(view[offset + i]) << (8 * i);
  return value;
}

std::string NameAt(std::span<const std::uint8_t> view, std::size_t offset) {
  std::string name;
  for (std::size_t i = offset; i < offset + kTextFieldSize && view[i] != 0; ++i)
    name += (view[i] == '\r' || view[i] == '\n') ? ' ' : static_cast<char>(view[i]);
  return name;
}

template <class Item, class Match>
Item* First(std::vector<Item>& items, Match match) {
  const auto it = std::find_if(items.begin(), items.end(), match);
  return it != items.end() ? &*it : nullptr;
}

// What the tree should be told of a request.
struct TreeNews {
  bool fill = false;
  std::optional<std::array<std::int32_t, 3>> removal;
};

TreeNews Apply(Model& model, int wParam, std::span<const std::uint8_t> view) {
  if (wParam == 0) {
    if (view.size() < kApplicationRequestSize) return {};
    const auto window = static_cast<std::int32_t>(WordAt(view, 0));
    const std::string name = NameAt(view, 4);
    if (name.empty()) return {};
    if (ModelApp* app = First(model, [&](const ModelApp& a) { return a.name == name; })) {
      app->window = window;
    } else {
      model.push_back({name, window, {}});
    }
    return {};
  }
  if (view.size() < kPatternRequestSize) return {};
  const auto window = static_cast<std::int32_t>(WordAt(view, 0));
  const std::string groupName = NameAt(view, 4);
  const std::string patternName = NameAt(view, 104);
  const auto wp = static_cast<std::int32_t>(WordAt(view, 204));
  const auto lp = static_cast<std::int32_t>(WordAt(view, 208));
  const auto message = static_cast<std::int32_t>(WordAt(view, 212));
  const auto named = [](const std::string& name) { return [&name](const auto& item) { return item.name == name; }; };
  if (wParam == 1) {
    ModelApp* app = First(model, [&](const ModelApp& a) { return a.window == window; });
    if (app == nullptr) return {};
    ModelGroup* group = First(app->groups, named(groupName));
    if (group == nullptr) {
      app->groups.push_back({groupName, kBehaviourNone, "", {{patternName, message, wp, lp, ""}}});
      return {};
    }
    if (ModelPattern* pattern = First(group->patterns, named(patternName))) {
      pattern->message = message;
      pattern->wParam = wp;
      pattern->lParam = lp;
      return {};
    }
    group->patterns.push_back({patternName, message, wp, lp, ""});
    return {true, std::nullopt};
  }
  std::int32_t a = 0;
  for (ModelApp& app : model) {
    ++a;
    if (app.window != window) continue;
    for (auto group = app.groups.begin(); group != app.groups.end(); ++group) {
      if (group->name != groupName) continue;
      const auto pattern = std::find_if(group->patterns.begin(), group->patterns.end(), named(patternName));
      if (pattern == group->patterns.end()) continue;
      const auto g = static_cast<std::int32_t>(group - app.groups.begin()) + 1;
      const auto p = static_cast<std::int32_t>(pattern - group->patterns.begin()) + 1;
      group->patterns.erase(pattern);
      const bool emptied = group->patterns.empty();
      if (emptied) app.groups.erase(group);
      return {false, std::array<std::int32_t, 3>{a, g, emptied ? 0 : p}};
    }
  }
  return {};
}

// The starting records' codes are digits; requests add records without codes.
bool SameCodes(const ActionList& actions, const std::string& codes) {
  return std::equal(actions.begin(), actions.end(), codes.begin(), codes.end(),
                    [](DirectionCode code, char digit) { return code == digit - '0'; });
}

// Windows are compared only where the library keeps them (not in a file).
// The model's names come from NameAt, so names equal to them hold no line
// break.
void RequireSame(const List<ApplicationRecord>& applications, const Model& model, bool windows, const char* what) {
  Require(applications.Count() == static_cast<std::int32_t>(model.size()), what);
  auto app = model.begin();
  for (const ApplicationRecord& a : applications) {
    Require(a.Name == app->name && !a.Name.empty(), what);
    Require(!windows || a.Window == app->window, what);
    Require(a.GroupCount() == static_cast<std::int32_t>(app->groups.size()), what);
    auto group = app->groups.begin();
    for (const ExternalGroupRecord& g : a.Groups) {
      Require(g.Name == group->name && g.Behaviour == group->behaviour, what);
      Require(SameCodes(g.Actions, group->codes), what);
      Require(g.PatternCount() == static_cast<std::int32_t>(group->patterns.size()), what);
      auto pattern = group->patterns.begin();
      for (const ExternalPatternRecord& p : g.Patterns) {
        Require(p.Name == pattern->name, what);
        Require(p.Message == pattern->message && p.WParam == pattern->wParam && p.LParam == pattern->lParam, what);
        Require(SameCodes(p.Actions, pattern->codes), what);
        ++pattern;
      }
      ++group;
    }
    ++app;
  }
}

// Every line of the externals file holds one field.
void RequireSingleLineNames(const List<ApplicationRecord>& applications) {
  const auto single = [](const std::string& name) { return name.find_first_of("\r\n") == std::string::npos; };
  for (const ApplicationRecord& a : applications) {
    Require(single(a.Name), "a line break in an application's name");
    for (const ExternalGroupRecord& g : a.Groups) {
      Require(single(g.Name), "a line break in a group's name");
      for (const ExternalPatternRecord& p : g.Patterns) Require(single(p.Name), "a line break in a command's name");
    }
  }
}

// The progress the table is given for a record: any value in range that
// another record is unlikely to share, so that progress written back to
// the wrong record shows.
std::int32_t Stamp(const std::string& name, const Gesture& gesture) {
  std::uint32_t hash = 2166136261U;
  for (char c : name) hash = (hash ^ static_cast<std::uint8_t>(c)) * 16777619U;
  return static_cast<std::int32_t>(hash % static_cast<std::uint32_t>(gesture.ActionCount() + 1));
}

// Calls `visit(name, gesture, position)` for every gesture in the table's
// order, reading the records through a const library so that no list tells
// the table.
template <class Visit>
void ForEachRecord(const Library& library, Visit visit) {
  std::int32_t g = 0;
  for (const GroupRecord& group : library.InternalGroups) {
    visit(group.Name, group, GestureTable::Position{0, ++g, 0});
    std::int32_t p = 0;
    for (const PatternRecord& pattern : group.Patterns) visit(pattern.Name, pattern, GestureTable::Position{0, g, ++p});
  }
  std::int32_t a = 0;
  for (const ApplicationRecord& application : library.Applications) {
    ++a;
    g = 0;
    for (const ExternalGroupRecord& group : application.Groups) {
      visit(group.Name, group, GestureTable::Position{a, ++g, 0});
      std::int32_t p = 0;
      for (const ExternalPatternRecord& pattern : group.Patterns)
        visit(pattern.Name, pattern, GestureTable::Position{a, g, ++p});
    }
  }
}

void StampTable(Library& library) {
  GestureTable& table = library.Gestures();
  std::size_t entry = 0;
  ForEachRecord(library, [&](const std::string& name, const Gesture& gesture, GestureTable::Position) {
    table.SetProgress(entry++, Stamp(name, gesture));
  });
}

void RequireTableMatches(Library& library) {
  const GestureTable& table = library.Gestures();
  std::size_t entry = 0;
  ForEachRecord(library, [&](const std::string& name, const Gesture& gesture, GestureTable::Position position) {
    const GestureTable::Position& at = table.PositionOf(entry);
    Require(at.application == position.application && at.group == position.group && at.pattern == position.pattern,
            "a table entry at another record's position");
    const GestureTable::View view = table.ViewOf(entry);
    Require(view.count == gesture.ActionCount() &&
                std::equal(view.codes, view.codes + view.count, gesture.Actions.begin(), gesture.Actions.end()),
            "a table entry with other codes than its record");
    Require(view.progress == Stamp(name, gesture), "progress lost or moved to another record");
    ++entry;
  });
  const auto ranges = table.Applications();
  Require(entry == (ranges.empty() ? table.InternalCount() : ranges.back().end),
          "the table holds other gestures than the library");
  // One range per application with gestures, marked registered while it has a window.
  auto range = ranges.begin();
  std::int32_t a = 0;
  for (const ApplicationRecord& application : static_cast<const Library&>(library).Applications) {
    ++a;
    if (application.GroupCount() == 0) continue;
    Require(range != ranges.end() && range->begin < range->end && table.PositionOf(range->begin).application == a &&
                table.PositionOf(range->end - 1).application == a &&
                (range->end == entry || table.PositionOf(range->end).application != a) &&
                range->registered == (application.Window != 0),
            "an application's range in the table");
    ++range;
  }
  Require(range == ranges.end(), "a range for an application without gestures");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Library library;
  Require(ReadInternalGroups(kInternal, library.InternalGroups) && ReadApplications(kExternal, library.Applications),
          "the starting library does not load");
  const std::string internal = WriteInternalGroups(library.InternalGroups);
  View view;
  Tree tree;
  ExternalInterface external(library, view, tree);
  Model model = ModelOf(library.Applications);
  StampTable(library);

  std::span<const std::uint8_t> input(data, size);
  while (input.size() >= 3) {
    const int wParam = (input[0] & 0x7F) % 3;
    const bool shortMapping = (input[0] & 0x80) != 0;
    const std::size_t length = std::min<std::size_t>(
        (input[1] | static_cast<std::size_t>(input[2]) << 8) % (kSharedMemorySize + 1), input.size() - 3);
    std::copy_n(input.begin() + 3, length, view.bytes.begin());
    view.size = shortMapping ? length : kSharedMemorySize;
    input = input.subspan(3 + length);

    const int fills = tree.fills;
    tree.removals.clear();
    const TreeNews news = Apply(model, wParam, view.Bytes());
    if (wParam == 0) external.RegisterApplication(0);
    if (wParam == 1) external.RegisterExternalPattern(0);
    if (wParam == 2) external.UnregisterExternalPattern(0);
    Require(tree.fills == fills + (news.fill ? 1 : 0), "the tree rebuilt when it should not be, or not when it should");
    Require(news.removal ? tree.removals.size() == 1 && tree.removals[0] == *news.removal : tree.removals.empty(),
            "the tree was not told of the removal, or of another one");
    RequireSame(static_cast<const Library&>(library).Applications, model, true, "the library differs from the model");
    RequireTableMatches(library);
  }

  Require(WriteInternalGroups(library.InternalGroups) == internal, "a request changed the internal groups");
  RequireSingleLineNames(static_cast<const Library&>(library).Applications);
  const std::string saved = WriteApplications(library.Applications);
  List<ApplicationRecord> reloaded;
  Require(ReadApplications(saved, reloaded), "the saved externals do not load to their end");
  for (ModelApp& app : model) app.window = 0;
  RequireSame(reloaded, model, false, "the saved externals load to other records");
  Require(WriteApplications(reloaded) == saved, "the reloaded externals save to other bytes");
  return 0;
}
