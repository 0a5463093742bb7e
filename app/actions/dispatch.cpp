#include "actions/dispatch.h"

#include <vector>

#include "actions/popup.h"

namespace drovana {

Dispatcher::Dispatcher(Library& library, ActionPorts ports) : library_(library), ports_(ports) {}

void Dispatcher::DispatchInternal(std::int32_t g, std::int32_t p) {
  const GroupRecord* group = library_.InternalGroups.Find(g);
  if (group == nullptr) return;
  const std::int32_t behaviour = group->Behaviour;
  if (p == 0) {
    if (behaviour == kBehaviourPopup) {
      ShowGroupMenu(g);
      ArmedSource = 0;
      ArmedGroup = g;
    } else if (behaviour == kBehaviourDirect) {
      ShowGroupMenu(g);
    }
    return;
  }
  if (Acts(0, g, p)) RunPattern(g, p);
}

bool Dispatcher::Acts(std::int32_t a, std::int32_t g, std::int32_t p) const {
  std::int32_t behaviour = 0;
  if (a == 0) {
    const GroupRecord* group = library_.InternalGroups.Find(g);
    if (group == nullptr) return false;
    behaviour = group->Behaviour;
  } else {
    const ApplicationRecord* application = library_.Applications.Find(a);
    const ExternalGroupRecord* group = application != nullptr ? application->Groups.Find(g) : nullptr;
    if (group == nullptr) return false;
    behaviour = group->Behaviour;
  }
  if (p == 0) return behaviour == kBehaviourPopup || behaviour == kBehaviourDirect;
  return (ArmedSource == a && ArmedGroup == g) || behaviour == kBehaviourDirect;
}

void Dispatcher::DispatchExternal(std::int32_t a, std::int32_t g, std::int32_t p) {
  const ApplicationRecord* application = library_.Applications.Find(a);
  const ExternalGroupRecord* group = application != nullptr ? application->Groups.Find(g) : nullptr;
  if (group == nullptr) return;
  const std::int32_t behaviour = group->Behaviour;
  if (p == 0) {
    if (behaviour == kBehaviourPopup) {
      ShowExternalGroupMenu(a, g);
      ArmedSource = a;
      ArmedGroup = g;
    } else if (behaviour == kBehaviourDirect) {
      ShowExternalGroupMenu(a, g);
    }
    return;
  }
  if (Acts(a, g, p)) PostExternalPattern(a, g, p);
}

template <class FindGroup>
std::int32_t Dispatcher::ShowMenu(FindGroup findGroup) {
  const auto* group = findGroup();
  if (group == nullptr) return 0;
  const std::string groupName = group->Name;
  std::vector<std::string> shown;
  Popup popup(ports_.menus);
  for (const auto& pattern : group->Patterns) {
    shown.push_back(pattern.Name);
    popup.AddItem(pattern.Name, kMenuString);  // pattern k gets identifier k
  }
  popup.SetWindow(mainWindow);
  const std::int32_t c = popup.DoPopup();
  if (c < 1 || static_cast<std::size_t>(c) > shown.size()) return 0;
  group = findGroup();
  if (group == nullptr || group->Name != groupName) return 0;
  const auto* pattern = group->Patterns.Find(c);
  return pattern != nullptr && pattern->Name == shown[static_cast<std::size_t>(c - 1)] ? c : 0;
}

void Dispatcher::ShowGroupMenu(std::int32_t g) {
  Tell(0, g, 0);
  TakeForeground();
  // A choice acts on the window the menu opened over, not where the
  // gesture that opened it began.
  const ScreenPoint at = ports_.windows.Pointer();
  const std::int32_t c = ShowMenu([this, g] { return library_.InternalGroups.Find(g); });
  if (c != 0) RunPatternAt(g, c, at);
}

void Dispatcher::ShowExternalGroupMenu(std::int32_t a, std::int32_t g) {
  Tell(a, g, 0);
  TakeForeground();
  const ApplicationRecord* application = library_.Applications.Find(a);
  if (application == nullptr) return;
  const std::string applicationName = application->Name;
  const std::int32_t c = ShowMenu([this, a, g, &applicationName]() -> const ExternalGroupRecord* {
    const ApplicationRecord* found = library_.Applications.Find(a);
    return found != nullptr && found->Name == applicationName ? found->Groups.Find(g) : nullptr;
  });
  if (c == 0) return;
  // The command is meant for the window the user was working in.
  ports_.foreground.GiveBack(PreviousForeground);
  PostExternalPattern(a, g, c);
}

namespace {

template <class List>
auto FindPattern(List& groups, std::int32_t g, std::int32_t p) {
  auto* group = groups.Find(g);
  return group != nullptr ? group->Patterns.Find(p) : nullptr;
}

}  // namespace

void Dispatcher::RunPattern(std::int32_t g, std::int32_t p) { RunPatternAt(g, p, Origin()); }

void Dispatcher::RunPatternAt(std::int32_t g, std::int32_t p, ScreenPoint at) {
  const PatternRecord* pattern = FindPattern(library_.InternalGroups, g, p);
  if (pattern == nullptr) return;
  // Copied: switching recognition off and taking the foreground both let
  // other messages through, and with them changes to the library.
  const bool disable = pattern->Disable == 1;
  const bool start = pattern->Kind == 0;
  const std::string data = pattern->Data;
  Tell(0, g, p);

  // Before the start, so that recognition is off even if the start fails.
  if (disable) ports_.enable.SetEnabled(false);
  if (!start) return;
  const Action action = ParseAction(data);
  std::string error;
  switch (action.kind) {
    case Action::Kind::kCommandLine:
      TakeForeground();
      // A whole command line that names an existing file is that file,
      // blanks and all: split at its first blank it could start another
      // program ("C:\Program.exe" for "C:\Program Files\...").
      error = !data.empty() && ports_.processes.FileExists(data) ? ports_.processes.Start(data, "\"" + data + "\"")
                                                                 : ports_.processes.Start({}, data);
      break;
    case Action::Kind::kOpen:
      // As for a program: the window that opens the link may come to the
      // front only if Drovana has it.
      TakeForeground();
      error = ports_.processes.Open(action.text);
      break;
    case Action::Kind::kKeys:
      error = ports_.windows.SendKeys(at, action.chords);
      break;
    case Action::Kind::kWindow:
      error = ports_.windows.Command(at, action.window);
      break;
    case Action::Kind::kBad:
      error = action.text;
      break;
  }
  if (!error.empty()) ports_.messages.Show(WithoutTrailingLineBreak(error), MessageIcon::kCritical);
}

void Dispatcher::PostExternalPattern(std::int32_t a, std::int32_t g, std::int32_t p) {
  const ApplicationRecord* application = library_.Applications.Find(a);
  if (application == nullptr) return;
  // An application that has not registered in this run has no window; a
  // post to no window would land in our own queue, where a message such as
  // WM_QUIT would end the program without saving.
  if (application->Window == 0) return;
  const ExternalPatternRecord* pattern = FindPattern(application->Groups, g, p);
  if (pattern == nullptr) return;
  const WindowHandle window = application->Window;
  const auto message = static_cast<std::uint32_t>(pattern->Message);
  const std::int32_t wParam = pattern->WParam;
  const std::int32_t lParam = pattern->LParam;
  Tell(a, g, p);
  ports_.poster.Post(window, message, wParam, lParam);
}

void Dispatcher::TakeForeground() { PreviousForeground = ports_.foreground.TakeForeground(); }

std::string WithoutTrailingLineBreak(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

}  // namespace drovana
