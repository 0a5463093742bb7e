// When gestures pause: while the window in front belongs to a program the
// user listed, or covers its whole monitor with the full-screen switch on.
// The program in front is told by the desktop (or the trace); what it means
// is decided here, for the program and the replay alike.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "library/preferences.h"

namespace drovana {

// The window in front, as far as a pause cares.
struct FrontWindow {
  // The file name of its program's executable, without the path; "?" when
  // it cannot be read, empty before anything was told.
  std::string program;
  bool fullscreen = false;  // it covers its monitor
  friend bool operator==(const FrontWindow&, const FrontWindow&) = default;
};

// The reason shown and traced for a full-screen pause.
inline constexpr std::string_view kFullScreenReason = "full screen";

// What follows the last `\` or `/` of a path; all of it without one.
std::string_view FileNameOf(std::string_view path);

// Whether `name` (an executable's file name) is what `entry` of the ignore
// list stands for: compared without regard to letter case, `*` standing
// for any run of characters and `?` for one. An entry with a path stands
// for its file name.
bool IsListedProgram(std::string_view entry, std::string_view name);

// Whether `program` is on the ignore list.
bool IsListed(const Preferences& preferences, std::string_view program);

// Why gestures pause in front of `front`: the program's name as the
// window in front gives it, or kFullScreenReason; nothing when they go on.
std::optional<std::string> PauseReason(const Preferences& preferences, const FrontWindow& front);

// The window in front, watched only while a preference can pause gestures.
class FrontWatch {
 public:
  virtual ~FrontWatch() = default;
  // While on, every change of the window in front is told to
  // MainWindow::FrontChanged.
  virtual void Watch(bool on) = 0;
  // Whether it covers its monitor is looked at only when asked for.
  virtual FrontWindow Current(bool withFullScreen) = 0;
};

// Whether anything in the preferences can pause gestures: only then is the
// foreground watched and traced.
bool WatchesForeground(const Preferences& preferences);

}  // namespace drovana
