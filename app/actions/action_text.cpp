#include "actions/action_text.h"

#include <array>

#include "common/ascii.h"

namespace drovana {

namespace {

constexpr bool kExt = true;

constexpr std::array kKeyTable = {
    // The modifiers first: the picker offers them as check boxes as well.
    KeyName{"Ctrl", {0x11, false}, true},
    KeyName{"Shift", {0x10, false}, true},
    KeyName{"Alt", {0x12, false}, true},
    KeyName{"Win", {0x5B, kExt}, true},
    KeyName{"Tab", {0x09, false}},
    KeyName{"Enter", {0x0D, false}},
    KeyName{"Escape", {0x1B, false}},
    KeyName{"Space", {0x20, false}},
    KeyName{"Backspace", {0x08, false}},
    KeyName{"Insert", {0x2D, kExt}},
    KeyName{"Delete", {0x2E, kExt}},
    KeyName{"Home", {0x24, kExt}},
    KeyName{"End", {0x23, kExt}},
    KeyName{"PageUp", {0x21, kExt}},
    KeyName{"PageDown", {0x22, kExt}},
    KeyName{"Left", {0x25, kExt}},
    KeyName{"Up", {0x26, kExt}},
    KeyName{"Right", {0x27, kExt}},
    KeyName{"Down", {0x28, kExt}},
    KeyName{"A", {'A', false}},
    KeyName{"B", {'B', false}},
    KeyName{"C", {'C', false}},
    KeyName{"D", {'D', false}},
    KeyName{"E", {'E', false}},
    KeyName{"F", {'F', false}},
    KeyName{"G", {'G', false}},
    KeyName{"H", {'H', false}},
    KeyName{"I", {'I', false}},
    KeyName{"J", {'J', false}},
    KeyName{"K", {'K', false}},
    KeyName{"L", {'L', false}},
    KeyName{"M", {'M', false}},
    KeyName{"N", {'N', false}},
    KeyName{"O", {'O', false}},
    KeyName{"P", {'P', false}},
    KeyName{"Q", {'Q', false}},
    KeyName{"R", {'R', false}},
    KeyName{"S", {'S', false}},
    KeyName{"T", {'T', false}},
    KeyName{"U", {'U', false}},
    KeyName{"V", {'V', false}},
    KeyName{"W", {'W', false}},
    KeyName{"X", {'X', false}},
    KeyName{"Y", {'Y', false}},
    KeyName{"Z", {'Z', false}},
    KeyName{"0", {'0', false}},
    KeyName{"1", {'1', false}},
    KeyName{"2", {'2', false}},
    KeyName{"3", {'3', false}},
    KeyName{"4", {'4', false}},
    KeyName{"5", {'5', false}},
    KeyName{"6", {'6', false}},
    KeyName{"7", {'7', false}},
    KeyName{"8", {'8', false}},
    KeyName{"9", {'9', false}},
    KeyName{"F1", {0x70, false}},
    KeyName{"F2", {0x71, false}},
    KeyName{"F3", {0x72, false}},
    KeyName{"F4", {0x73, false}},
    KeyName{"F5", {0x74, false}},
    KeyName{"F6", {0x75, false}},
    KeyName{"F7", {0x76, false}},
    KeyName{"F8", {0x77, false}},
    KeyName{"F9", {0x78, false}},
    KeyName{"F10", {0x79, false}},
    KeyName{"F11", {0x7A, false}},
    KeyName{"F12", {0x7B, false}},
    KeyName{"F13", {0x7C, false}},
    KeyName{"F14", {0x7D, false}},
    KeyName{"F15", {0x7E, false}},
    KeyName{"F16", {0x7F, false}},
    KeyName{"F17", {0x80, false}},
    KeyName{"F18", {0x81, false}},
    KeyName{"F19", {0x82, false}},
    KeyName{"F20", {0x83, false}},
    KeyName{"F21", {0x84, false}},
    KeyName{"F22", {0x85, false}},
    KeyName{"F23", {0x86, false}},
    KeyName{"F24", {0x87, false}},
    // The punctuation keys by what a US keyboard prints on them; Windows
    // names the same keys so on every layout.
    KeyName{"Plus", {0xBB, false}},
    KeyName{"Minus", {0xBD, false}},
    KeyName{"Comma", {0xBC, false}},
    KeyName{"Period", {0xBE, false}},
    KeyName{"Semicolon", {0xBA, false}},
    KeyName{"Slash", {0xBF, false}},
    KeyName{"Backquote", {0xC0, false}},
    KeyName{"LeftBracket", {0xDB, false}},
    KeyName{"Backslash", {0xDC, false}},
    KeyName{"RightBracket", {0xDD, false}},
    KeyName{"Quote", {0xDE, false}},
    KeyName{"Num0", {0x60, false}},
    KeyName{"Num1", {0x61, false}},
    KeyName{"Num2", {0x62, false}},
    KeyName{"Num3", {0x63, false}},
    KeyName{"Num4", {0x64, false}},
    KeyName{"Num5", {0x65, false}},
    KeyName{"Num6", {0x66, false}},
    KeyName{"Num7", {0x67, false}},
    KeyName{"Num8", {0x68, false}},
    KeyName{"Num9", {0x69, false}},
    KeyName{"NumMultiply", {0x6A, false}},
    KeyName{"NumPlus", {0x6B, false}},
    KeyName{"NumMinus", {0x6D, false}},
    KeyName{"NumDecimal", {0x6E, false}},
    KeyName{"NumDivide", {0x6F, kExt}},
    KeyName{"NumEnter", {0x0D, kExt}},
    KeyName{"VolumeMute", {0xAD, kExt}},
    KeyName{"VolumeDown", {0xAE, kExt}},
    KeyName{"VolumeUp", {0xAF, kExt}},
    KeyName{"MediaNext", {0xB0, kExt}},
    KeyName{"MediaPrevious", {0xB1, kExt}},
    KeyName{"MediaStop", {0xB2, kExt}},
    KeyName{"MediaPlayPause", {0xB3, kExt}},
    KeyName{"BrowserBack", {0xA6, kExt}},
    KeyName{"BrowserForward", {0xA7, kExt}},
    KeyName{"BrowserRefresh", {0xA8, kExt}},
    KeyName{"BrowserHome", {0xAC, kExt}},
    KeyName{"Apps", {0x5D, kExt}},
    KeyName{"PrintScreen", {0x2C, kExt}},
    KeyName{"Pause", {0x13, false}},
    KeyName{"CapsLock", {0x14, false}},
    KeyName{"NumLock", {0x90, kExt}},
    KeyName{"ScrollLock", {0x91, false}},
};

struct OtherSpelling {
  std::string_view word;
  std::string_view name;
};

constexpr std::array kOtherSpellings = {
    OtherSpelling{"Control", "Ctrl"},  OtherSpelling{"Esc", "Escape"}, OtherSpelling{"Return", "Enter"},
    OtherSpelling{"Del", "Delete"},    OtherSpelling{"Ins", "Insert"}, OtherSpelling{"PgUp", "PageUp"},
    OtherSpelling{"PgDn", "PageDown"},
};

bool SameWord(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

Action Made(Action::Kind kind, std::string text = {}) {
  Action action;
  action.kind = kind;
  action.text = std::move(text);
  return action;
}

Action Bad(std::string why) { return Made(Action::Kind::kBad, std::move(why)); }

// "Ctrl + W" is "Ctrl+W": blanks next to a '+' join, the others separate.
std::vector<std::string> Combinations(std::string_view text) {
  std::vector<std::string> combinations;
  std::string current;
  bool joining = false;  // the last character that was not a blank was '+'
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (!IsBlank(c)) {
      current += c;
      joining = c == '+';
      continue;
    }
    std::size_t next = i;
    while (next < text.size() && IsBlank(text[next])) ++next;
    const bool joins = joining || (next < text.size() && text[next] == '+');
    if (!joins && !current.empty()) {
      combinations.push_back(std::move(current));
      current.clear();
    }
    i = next - 1;
  }
  if (!current.empty()) combinations.push_back(std::move(current));
  return combinations;
}

Action ParseKeys(std::string_view written, std::string_view keys) {
  std::vector<std::string> combinations = Combinations(keys);
  if (combinations.empty()) return Bad("No keys follow \"keys:\" in " + Quoted(written) + ".");
  Action action = Made(Action::Kind::kKeys);
  for (const std::string& combination : combinations) {
    Chord chord;
    std::size_t start = 0;
    while (true) {
      const std::size_t plus = combination.find('+', start);
      const std::string_view word =
          std::string_view(combination).substr(start, plus == std::string::npos ? std::string::npos : plus - start);
      if (word.empty()) {
        return Bad("A key is missing in " + Quoted(combination) + ": the plus key is written Plus, as in Ctrl+Plus.");
      }
      const KeyName* key = FindKey(word);
      if (key == nullptr) return Bad(Quoted(word) + " is not a key name (in " + Quoted(written) + ").");
      for (const Key& earlier : chord) {
        if (earlier == key->key) return Bad(Quoted(key->name) + " is named twice in " + Quoted(combination) + ".");
      }
      chord.push_back(key->key);
      if (plus == std::string::npos) break;
      start = plus + 1;
    }
    action.chords.push_back(std::move(chord));
  }
  return action;
}

constexpr std::array kWindowCommands = {
    std::pair{WindowCommand::kMinimize, std::string_view("minimize")},
    std::pair{WindowCommand::kMaximize, std::string_view("maximize")},
    std::pair{WindowCommand::kRestore, std::string_view("restore")},
    std::pair{WindowCommand::kClose, std::string_view("close")},
    std::pair{WindowCommand::kTopmost, std::string_view("topmost")},
};

Action ParseWindow(std::string_view written, std::string_view command) {
  command = TrimBlanks(command);
  for (const auto& [value, name] : kWindowCommands) {
    if (SameWord(command, name)) {
      Action action = Made(Action::Kind::kWindow);
      action.window = value;
      return action;
    }
  }
  return Bad(Quoted(written) +
             " names no window command: write window: and minimize, maximize, restore, close or "
             "topmost.");
}

}  // namespace

std::span<const KeyName> KeyNames() { return kKeyTable; }

const KeyName* FindKey(std::string_view word) {
  for (const OtherSpelling& other : kOtherSpellings) {
    if (SameWord(word, other.word)) return FindKey(other.name);
  }
  for (const KeyName& key : kKeyTable) {
    if (SameWord(word, key.name)) return &key;
  }
  return nullptr;
}

const KeyName* NameOf(Key key) {
  for (const KeyName& name : kKeyTable) {
    if (name.key == key) return &name;
  }
  return nullptr;
}

std::string_view WindowCommandName(WindowCommand command) {
  for (const auto& [value, name] : kWindowCommands) {
    if (value == command) return name;
  }
  return {};
}

WindowChange WindowChangeFor(WindowCommand command, bool maximized, bool topmost) {
  switch (command) {
    case WindowCommand::kMinimize:
      return WindowChange::kMinimize;
    case WindowCommand::kMaximize:
      return maximized ? WindowChange::kRestore : WindowChange::kMaximize;
    case WindowCommand::kRestore:
      return WindowChange::kRestore;
    case WindowCommand::kClose:
      return WindowChange::kClose;
    case WindowCommand::kTopmost:
      return topmost ? WindowChange::kNotTopmost : WindowChange::kTopmost;
  }
  return WindowChange::kMinimize;
}

std::size_t SchemeLength(std::string_view data) {
  if (data.size() < 3 || !IsLetter(data[0])) return 0;
  std::size_t i = 1;
  while (i < data.size() &&
         (IsLetter(data[i]) || IsDigit(data[i]) || data[i] == '+' || data[i] == '-' || data[i] == '.')) {
    ++i;
  }
  // A drive letter is a single letter before the colon.
  if (i < 2 || i >= data.size() || data[i] != ':') return 0;
  return i + 1;
}

Action ParseAction(std::string_view data) {
  const std::size_t scheme = SchemeLength(data);
  if (scheme == 0) return Made(Action::Kind::kCommandLine, std::string(data));
  const std::string_view name = data.substr(0, scheme - 1);
  const std::string_view rest = data.substr(scheme);
  if (SameWord(name, "keys")) return ParseKeys(data, rest);
  if (SameWord(name, "window")) return ParseWindow(data, rest);
  return Made(Action::Kind::kOpen, std::string(data));
}

std::string ChordsText(std::span<const Chord> chords) {
  std::string text;
  for (const Chord& chord : chords) {
    if (!text.empty()) text += ' ';
    for (std::size_t i = 0; i < chord.size(); ++i) {
      if (i != 0) text += '+';
      const KeyName* name = NameOf(chord[i]);
      text += name != nullptr ? std::string(name->name) : "?";
    }
  }
  return text;
}

std::string DescribeAction(std::string_view data) {
  if (TrimBlanks(data).empty()) return {};
  const Action action = ParseAction(data);
  switch (action.kind) {
    case Action::Kind::kCommandLine:
      return "Starts this command line";
    case Action::Kind::kKeys: {
      std::string keys;
      for (std::size_t i = 0; i < action.chords.size(); ++i) {
        if (i != 0) keys += i + 1 == action.chords.size() ? ", then " : ", ";
        keys += ChordsText(std::span(&action.chords[i], 1));
      }
      return "Sends " + keys + " to the window under the pointer";
    }
    case Action::Kind::kWindow:
      switch (action.window) {
        case WindowCommand::kMinimize:
          return "Minimizes the window under the pointer";
        case WindowCommand::kMaximize:
          return "Maximizes the window under the pointer, or restores it if it is maximized";
        case WindowCommand::kRestore:
          return "Restores the window under the pointer";
        case WindowCommand::kClose:
          return "Closes the window under the pointer";
        case WindowCommand::kTopmost:
          return "Keeps the window under the pointer on top of others, or no longer";
      }
      return {};
    case Action::Kind::kOpen:
      return "Opens " + action.text + " as the Run box would";
    case Action::Kind::kBad:
      return action.text;
  }
  return {};
}

std::vector<KeyEvent> Unfinished(std::span<const KeyEvent> plan, std::size_t sent) {
  std::vector<Key> down;
  for (std::size_t i = 0; i < sent && i < plan.size(); ++i) {
    if (!plan[i].up) {
      down.push_back(plan[i].key);
    } else {
      std::erase(down, plan[i].key);
    }
  }
  std::vector<KeyEvent> releases;
  for (auto key = down.rbegin(); key != down.rend(); ++key) releases.push_back({*key, true});
  return releases;
}

std::span<const Key> HoldableKeys() {
  // Left and right Ctrl, Shift, Alt and Win: released and pressed again by
  // side, so that a right-hand key stays the one the user holds.
  static constexpr std::array kHoldable = {
      Key{0xA2, false}, Key{0xA3, true}, Key{0xA0, false}, Key{0xA1, false},
      Key{0xA4, false}, Key{0xA5, true}, Key{0x5B, true},  Key{0x5C, true},
  };
  return kHoldable;
}

std::vector<KeyEvent> KeystrokePlan(std::span<const Chord> chords, std::span<const Key> held) {
  const auto opensSomething = [](Key key) {
    return key.code == 0xA4 || key.code == 0xA5 || key.code == 0x5B || key.code == 0x5C;
  };
  bool mask = false;
  for (const Key& key : held) mask = mask || opensSomething(key);
  std::vector<KeyEvent> plan;
  const auto masked = [&] {
    if (!mask) return;
    plan.push_back({kMaskKey, false});
    plan.push_back({kMaskKey, true});
  };
  masked();
  for (const Key& key : held) plan.push_back({key, true});
  for (const Chord& chord : chords) {
    for (const Key& key : chord) plan.push_back({key, false});
    for (auto key = chord.rbegin(); key != chord.rend(); ++key) plan.push_back({*key, true});
  }
  for (const Key& key : held) plan.push_back({key, false});
  // The user's own release of Alt or Win comes next, after nothing else.
  masked();
  return plan;
}

}  // namespace drovana
