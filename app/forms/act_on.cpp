#include "forms/act_on.h"

#include <array>

#include "common/ascii.h"

namespace drovana {

namespace {

constexpr std::array kChoices = {
    ActOnChoice{kChooseKeystroke, "Keystroke..."},
    ActOnChoice{0, {}},
    ActOnChoice{kChooseWindow + static_cast<std::int32_t>(WindowCommand::kMinimize), "Minimize Window"},
    ActOnChoice{kChooseWindow + static_cast<std::int32_t>(WindowCommand::kMaximize), "Maximize or Restore Window"},
    ActOnChoice{kChooseWindow + static_cast<std::int32_t>(WindowCommand::kRestore), "Restore Window"},
    ActOnChoice{kChooseWindow + static_cast<std::int32_t>(WindowCommand::kClose), "Close Window"},
    ActOnChoice{kChooseWindow + static_cast<std::int32_t>(WindowCommand::kTopmost), "Always on Top, or Not"},
    ActOnChoice{0, {}},
    ActOnChoice{kChooseWebPage, "Web Page..."},
};

}  // namespace

std::span<const ActOnChoice> ActOnChoices() { return kChoices; }

std::string WindowChoiceText(std::int32_t id) {
  const std::int32_t command = id - kChooseWindow;
  if (command < 0 || command > static_cast<std::int32_t>(WindowCommand::kTopmost)) return {};
  return "window:" + std::string(WindowCommandName(static_cast<WindowCommand>(command)));
}

std::string WebPageText(std::string_view typed) {
  typed = TrimBlanks(typed);
  if (typed.empty()) return {};
  // "localhost:8080" is a host and its port, not a scheme.
  const std::size_t scheme = SchemeLength(typed);
  const bool port = scheme != 0 && scheme < typed.size() && typed[scheme] >= '0' && typed[scheme] <= '9';
  if (scheme != 0 && !port) return std::string(typed);
  return "https://" + std::string(typed);
}

void KeystrokePicker::Add(Key key, Modifiers modifiers) {
  Chord chord;
  const auto with = [&chord, key](bool on, std::string_view name) {
    const Key modifier = FindKey(name)->key;
    if (on && !(modifier == key)) chord.push_back(modifier);
  };
  with(modifiers.ctrl, "Ctrl");
  with(modifiers.shift, "Shift");
  with(modifiers.alt, "Alt");
  with(modifiers.win, "Win");
  chord.push_back(key);
  chords_.push_back(std::move(chord));
}

bool KeystrokePicker::Pressed(Key key, Modifiers held) {
  const KeyName* name = NameOf(key);
  // The keypad's arrows and editing keys come without the extended flag
  // while Num Lock is off: to a program they are the same keys.
  if (name == nullptr) name = NameOf({key.code, !key.extended});
  if (name == nullptr || name->modifier) return false;
  key = name->key;
  Add(key, held);
  return true;
}

bool KeystrokePicker::Picked(std::string_view name, Modifiers checked) {
  const KeyName* key = FindKey(name);
  if (key == nullptr) return false;
  Add(key->key, checked);
  return true;
}

std::string KeystrokePicker::ActOnText() const { return empty() ? std::string() : "keys:" + Text(); }

}  // namespace drovana
