// What the actions ask of the desktop: menus, program starts, posted
// messages, the foreground window, the recognition switch and the tree.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "actions/action_text.h"
#include "recognition/ports.h"

namespace drovana {

// A window, as the 32-bit handles that the library and requests carry.
using WindowHandle = std::int32_t;

// Popup menus, one handle each. Identifiers are the caller's.
class MenuPort {
 public:
  using Handle = std::uintptr_t;
  virtual ~MenuPort() = default;
  virtual Handle Create() = 0;  // 0 when none could be made
  virtual void Append(Handle menu, std::uint32_t flags, std::int32_t id, std::string_view text) = 0;
  virtual void Modify(Handle menu, std::int32_t position, std::uint32_t flags, std::int32_t id,
                      std::string_view text) = 0;
  // Shows the menu at the pointer for `owner` and waits, running a message
  // loop, until it closes. The chosen identifier, or 0 when dismissed.
  virtual std::int32_t Track(Handle menu, WindowHandle owner) = 0;
  virtual void Destroy(Handle menu) = 0;
};

// Menu flags the program uses.
inline constexpr std::uint32_t kMenuString = 0x0;
inline constexpr std::uint32_t kMenuChecked = 0x8;
inline constexpr std::uint32_t kMenuByPosition = 0x400;
inline constexpr std::uint32_t kMenuSeparator = 0x800;

class ProcessStarter {
 public:
  virtual ~ProcessStarter() = default;
  // Whether `path` names an existing file.
  virtual bool FileExists(std::string_view path) = 0;
  // Starts a process with its window shown normally; nothing waits for it.
  // `program` is the file to run, or empty to take it from the start of
  // `commandLine`. Returns the system's description of a failure, empty on
  // success.
  virtual std::string Start(std::string_view program, std::string_view commandLine) = 0;
  // Opens `target` (a link such as "https://..." or "mailto:...") the way
  // the Run box would. The system's description of a failure, or empty.
  virtual std::string Open(std::string_view target) = 0;
};

// What the actions do to the top-level window under a point of the screen:
// the window the user drew the gesture over. Each returns why nothing was
// done (no window there, one that would not come to the front, one that
// refused), or empty when it was done.
class WindowActions {
 public:
  virtual ~WindowActions() = default;
  // Brings the window to the front and sends it `chords` as KeystrokePlan
  // plans them around the keys held at that moment.
  virtual std::string SendKeys(ScreenPoint at, std::span<const Chord> chords) = 0;
  // Carries out the change WindowChangeFor decides from the window's state.
  // The desktop and the task bar are no window to act on.
  virtual std::string Command(ScreenPoint at, WindowCommand command) = 0;
  // Where the pointer is now.
  virtual ScreenPoint Pointer() = 0;
};

class MessagePoster {
 public:
  virtual ~MessagePoster() = default;
  // Posts without waiting; a failure is not reported.
  virtual void Post(WindowHandle window, std::uint32_t message, std::int32_t wParam, std::int32_t lParam) = 0;
};

class ForegroundPort {
 public:
  virtual ~ForegroundPort() = default;
  // Brings the main window to the foreground, which the system allows only
  // while attached to the input of the current foreground thread. Returns
  // the window that had the foreground.
  virtual WindowHandle TakeForeground() = 0;
  virtual void GiveBack(WindowHandle previous) = 0;
};

// The "Enable Drovana" check box of the options window: clearing it removes
// the mouse hook, so nothing more is recognised until it is set again.
class EnableSwitch {
 public:
  virtual ~EnableSwitch() = default;
  virtual void SetEnabled(bool enabled) = 0;
};

// The main window's tree of groups and patterns.
class PatternTree {
 public:
  virtual ~PatternTree() = default;
  // The library grew: the tree is rebuilt.
  virtual void FillPatternTree() = 0;
  // Pattern `pattern` of group `group` of external application
  // `application` is gone, or with pattern 0 the whole group; the later
  // ones moved down by one. The tree is rebuilt.
  virtual void ExternalRecordRemoved(std::int32_t application, std::int32_t group, std::int32_t pattern) = 0;
};

// The shared memory through which other programs pass their requests: the
// view as mapped, as long as it really is (another program may have created
// the mapping smaller than ours).
class SharedView {
 public:
  virtual ~SharedView() = default;
  virtual std::span<const std::uint8_t> Bytes() = 0;
};

}  // namespace drovana
