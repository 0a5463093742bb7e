// "preferences.ini": what the user switched on beyond the program's first
// design, one `key=value` a line. With the file missing, or every key at
// its default, the program behaves as it does without it; the three other
// files are never touched for it.
//
// The text is kept line for line: a comment (`#` or `;` first), a line that
// is no `key=value`, a key this program does not know and a value it cannot
// use all stay as they stand when the file is saved again. Keys and values
// are read without regard to letter case, blanks around `=` and at the ends
// are ignored, and the last line of a key counts; a value that cannot be
// used gives its key the default. A list key (`ignore`) counts every line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "library/file_store.h"

namespace drovana {

inline constexpr const char* kPreferencesFile = "preferences.ini";

// What starts and ends a gesture: plain motion (none), or motion while a
// mouse button or a key is held.
enum class Trigger : std::uint8_t { kNone, kRight, kMiddle, kX1, kX2, kCtrl, kShift, kAlt };

// The value's name in the file and the trace: "none", "right", "middle",
// "x1", "x2", "ctrl", "shift", "alt".
std::string_view TriggerName(Trigger trigger);
std::optional<Trigger> ParseTrigger(std::string_view text);
bool IsMouseButton(Trigger trigger);

struct Preferences {
  Trigger trigger = Trigger::kNone;
  bool steady = false;  // recognition sees the motion smoothed against tremor
  // The programs (executables' file names, `*` and `?` as wildcards) in
  // front of which gestures pause, as written, each once.
  std::vector<std::string> ignore = {};
  bool pauseFullscreen = false;  // gestures pause while a window in front covers its monitor
  bool hint = false;             // the gestures under way, and what ran, beside the pointer
  bool trail = false;            // the pointer's path drawn while a trigger is held
  friend bool operator==(const Preferences&, const Preferences&) = default;
};

// The keys, as the file and the trace's `prefer` lines name them.
inline constexpr std::string_view kTriggerKey = "trigger";
inline constexpr std::string_view kSteadyKey = "steady";
inline constexpr std::string_view kIgnoreKey = "ignore";
inline constexpr std::string_view kPauseFullscreenKey = "pause-fullscreen";
inline constexpr std::string_view kHintKey = "hint";
inline constexpr std::string_view kTrailKey = "trail";

// Whether a key takes one line per value rather than one value.
bool IsListKey(std::string_view key);

// Applies one `key=value` to `preferences`: false, changing nothing, for a
// key it does not know; a value it cannot use gives the key its default. A
// list key's value joins the list, unless it is empty or listed already.
bool ApplyPreference(Preferences& preferences, std::string_view key, std::string_view value);
// A list key's value leaves the list (compared without regard to letter
// case); false, changing nothing, for a key that is no list key.
bool RemovePreference(Preferences& preferences, std::string_view key, std::string_view value);

// The file's lines, each kept as it was read until it is set anew.
class PreferencesText {
 public:
  PreferencesText() = default;
  // Any bytes: lines end in CR LF or LF, a last line without one counts.
  explicit PreferencesText(std::string_view bytes);

  Preferences Values() const;
  // The last line of `key` takes `value`; without one, a line is added. A
  // list key gets a line of its own.
  void Set(std::string_view key, std::string_view value);
  // Every line of `key` with `value` (without regard to letter case) goes.
  void Remove(std::string_view key, std::string_view value);
  // Every line, each ending in CR LF.
  std::string Bytes() const;

 private:
  struct Line {
    std::string text;
    std::string key;  // lower case; empty for a line that is no `key=value`
    std::string value;
  };
  static Line Parse(std::string text);

  std::vector<Line> lines_;
};

// The preferences as the program keeps them: the values in force, and the
// file's text to save them into.
struct PreferencesStore {
  Preferences values;
  PreferencesText text;
  // The file exists but could not be read: saving it would lose what it
  // holds, so it is not saved.
  std::string unreadable;

  // Reads the file; a missing one gives the defaults.
  void Load(FileStore& files);
  // One key takes a value, in force at once and in the text to save; a
  // list key's value joins the list. False, changing nothing, for a key
  // this program does not know.
  bool Set(std::string_view key, std::string_view value);
  // A value leaves a list key's list and the text. False, changing
  // nothing, for a key that is no list key.
  bool Remove(std::string_view key, std::string_view value);
  // Replaces the file as a whole: the system's reason for a failure, empty
  // on success.
  std::string Save(FileStore& files) const;
};

}  // namespace drovana
