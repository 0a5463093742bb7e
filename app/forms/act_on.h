// Filling the pattern editor's "Act On" without typing its syntax: a menu
// beside the field offers a keystroke, the window commands and a web page,
// and each writes the text the actions read ("keys:Ctrl+W",
// "window:minimize", "https://...").
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "actions/action_text.h"

namespace drovana {

// One entry of the menu; id 0 is a spacer.
struct ActOnChoice {
  std::int32_t id;
  std::string_view text;
};

enum : std::int32_t { kChooseKeystroke = 1, kChooseWebPage = 2, kChooseWindow = 10 };

// The menu's entries: "Keystroke...", the window commands (kChooseWindow
// plus the command), "Web Page...".
std::span<const ActOnChoice> ActOnChoices();

// The "Act On" text of a window command's entry; empty for other ids.
std::string WindowChoiceText(std::int32_t id);

// What the web page's box writes for the address typed: as typed when it
// names its scheme, else an "https://" address ("localhost:8080" names a
// port, not a scheme); empty when nothing was typed.
std::string WebPageText(std::string_view typed);

// The modifiers held or checked with a key.
struct Modifiers {
  bool ctrl = false;
  bool shift = false;
  bool alt = false;
  bool win = false;
};

// The keystroke box: keys pressed in its capture field, or picked from its
// list (for keys the field leaves to the box, Tab, Enter and Escape, and
// those Windows keeps for itself, Win among them), one combination after
// another.
class KeystrokePicker {
 public:
  // A key pressed in the capture field with `held`. A modifier alone and a
  // key that has no name are not taken (false): the user is still
  // pressing the combination.
  bool Pressed(Key key, Modifiers held);
  // The key of `name` from the list, with the modifiers checked; false for
  // a name that is no key.
  bool Picked(std::string_view name, Modifiers checked);
  void Clear() { chords_.clear(); }

  bool empty() const { return chords_.empty(); }
  // "Ctrl+K Ctrl+C", as the field shows it.
  std::string Text() const { return ChordsText(chords_); }
  // "keys:Ctrl+K Ctrl+C", what OK writes into "Act On"; empty when
  // nothing was pressed.
  std::string ActOnText() const;

 private:
  void Add(Key key, Modifiers modifiers);

  std::vector<Chord> chords_;
};

}  // namespace drovana
