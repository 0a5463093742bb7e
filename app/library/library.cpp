#include "library/library.h"

namespace drovana {

std::string ActionsToString(const ActionList& actions) {
  std::string text;
  text.reserve(static_cast<std::size_t>(actions.Count()));
  for (DirectionCode code : actions) text += std::to_string(code);
  return text;
}

std::int32_t StringToActions(ActionList& actions, std::string_view text) {
  actions.Clear();
  actions.Resize(static_cast<std::int32_t>(text.size()));
  std::int32_t i = 0;
  for (char c : text) {
    ++i;
    actions[i] = (c >= '0' && c <= '9') ? static_cast<DirectionCode>(c - '0') : DirectionCode{0};
  }
  return actions.Count();
}

bool RemoveGroup(Library& library, std::int32_t g) { return library.InternalGroups.Remove(g); }

bool RemovePattern(Library& library, std::int32_t g, std::int32_t p) {
  GroupRecord* group = library.InternalGroups.Find(g);
  return group != nullptr && group->Patterns.Remove(p);
}

std::string SingleLine(std::string_view text) {
  std::string line(text);
  for (char& c : line) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return line;
}

}  // namespace drovana
