// What a pattern's "Act On" text asks for. A command line keeps the meaning
// it always had; text that starts with a scheme (a letter, one or more
// letters, digits, '+', '-' or '.', then a colon) names an action instead:
// "keys:Ctrl+W", "window:minimize", or a link the shell opens
// ("https://...", "mailto:...", "ms-settings:..."). No program path starts
// that way on Windows, where a colon follows a single drive letter, so no
// command line that starts a program today changes its meaning.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace drovana {

// A key as Windows names it: its virtual-key code, and whether it is one of
// the extended keys (the arrows and the editing block beside the typing
// keys, the right-hand Ctrl and Alt, the keypad's Enter and '/', Win, the
// media keys), which a program tells from the keypad's by that flag.
struct Key {
  std::uint8_t code = 0;
  bool extended = false;
  friend bool operator==(const Key&, const Key&) = default;
};

// One key word of "keys:", as written and documented.
struct KeyName {
  std::string_view name;
  Key key;
  bool modifier = false;  // Ctrl, Shift, Alt, Win
};

// Every key word, in the order the keystroke picker lists them. Each key
// has one name here; `FindKey` also takes a few common other spellings.
std::span<const KeyName> KeyNames();
// The key a word names, without regard to case; nothing when none.
const KeyName* FindKey(std::string_view word);
// The name of a key of the table; nothing when it has none.
const KeyName* NameOf(Key key);

// Keys pressed together: pressed in order, released in reverse.
using Chord = std::vector<Key>;

enum class WindowCommand { kMinimize, kMaximize, kRestore, kClose, kTopmost };
std::string_view WindowCommandName(WindowCommand command);

// What a window command does to a window in the given state: "maximize"
// restores a maximized window, "topmost" takes an always-on-top window off
// the top.
enum class WindowChange { kMinimize, kMaximize, kRestore, kClose, kTopmost, kNotTopmost };
WindowChange WindowChangeFor(WindowCommand command, bool maximized, bool topmost);

struct Action {
  enum class Kind {
    kCommandLine,  // `text` is the command line
    kKeys,         // `chords`, one after the other
    kWindow,       // `window`
    kOpen,         // `text` is what the shell opens
    kBad,          // `text` says why it cannot be carried out
  };
  Kind kind = Kind::kCommandLine;
  std::string text;
  std::vector<Chord> chords;
  WindowCommand window = WindowCommand::kMinimize;
};

// The length of the scheme `data` starts with, colon included; 0 when it
// starts with none.
std::size_t SchemeLength(std::string_view data);

Action ParseAction(std::string_view data);

// Chords as "keys:" writes them, by the table's names, a blank between
// two: "Ctrl+K Ctrl+C".
std::string ChordsText(std::span<const Chord> chords);

// What the text will do, in words, for the pattern editor: "Sends Ctrl+W to
// the window under the pointer". Empty for empty text.
std::string DescribeAction(std::string_view data);

// A key going down or up, as the desktop is asked to send it.
struct KeyEvent {
  Key key;
  bool up = false;
  friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

// A key no keyboard has and no program takes (0xE8 is unassigned): pressed
// between a lone Alt or Win going down and up, it keeps that release from
// opening the menu bar or the Start menu.
inline constexpr Key kMaskKey{0xE8, false};

// What to send for `chords` while the keys `held` are down (the user holds
// a trigger key, or a modifier for another reason): those are released
// first, so that they add nothing to what is sent, and pressed again at the
// end, so that the system's state of the keyboard is what the user's hands
// make it, and a trigger key held stays held. A held Alt or Win is masked
// before each of its releases is seen alone.
std::vector<KeyEvent> KeystrokePlan(std::span<const Chord> chords, std::span<const Key> held);

// When only the first `sent` events of `plan` went out: the releases of the
// keys they pressed and did not release, last pressed first, so that none
// is left down.
std::vector<KeyEvent> Unfinished(std::span<const KeyEvent> plan, std::size_t sent);

// The modifier keys, left and right, that `KeystrokePlan` is told are held.
std::span<const Key> HoldableKeys();

}  // namespace drovana
