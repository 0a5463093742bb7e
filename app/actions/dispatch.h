// What a recognised gesture does: a group's gesture opens its menu (and a
// "Popup" group becomes the armed group), a pattern's gesture starts its
// command line or posts its message, if its group is armed or "Direct".
#pragma once

#include <cstdint>
#include <string>

#include "actions/ports.h"
#include "common/message_box.h"
#include "library/library.h"
#include "recognition/ports.h"

namespace drovana {

struct ActionPorts {
  MenuPort& menus;
  ProcessStarter& processes;
  MessagePoster& poster;
  ForegroundPort& foreground;
  EnableSwitch& enable;
  MessageBoxes& messages;
  WindowActions& windows;
};

// Told when a gesture or a menu's choice acts: a group's menu shows, a
// pattern runs, a command is posted.
class ActionWatch {
 public:
  virtual ~ActionWatch() = default;
  virtual void Acted(std::int32_t application, std::int32_t group, std::int32_t pattern) = 0;
};

class Dispatcher : public GestureDispatch {
 public:
  Dispatcher(Library& library, ActionPorts ports);

  void DispatchInternal(std::int32_t g, std::int32_t p) override;
  void DispatchExternal(std::int32_t a, std::int32_t g, std::int32_t p) override;

  // Each of these looks its records up by index when it runs, and again
  // after anything that waits for the user: requests from other programs
  // are handled meanwhile and may remove or move records. A record that is
  // gone is not acted on.
  void ShowGroupMenu(std::int32_t g);
  void ShowExternalGroupMenu(std::int32_t a, std::int32_t g);
  void RunPattern(std::int32_t g, std::int32_t p);
  void PostExternalPattern(std::int32_t a, std::int32_t g, std::int32_t p);
  void TakeForeground();

  // Where gestures began, which keys and window commands act at; none
  // until it is set (they act at (0, 0) then).
  void SetOrigin(const GestureOrigin* origin) { origin_ = origin; }
  // Who is told of what acts; nobody by default.
  void SetWatch(ActionWatch* watch) { watch_ = watch; }

  // Whether the gesture of pattern `p` of group `g` (0: the group's own) of
  // application `a` (0: the internal library) would act if it completed
  // now: a group's when it is Popup or Direct, a pattern's when its group
  // is armed or Direct.
  bool Acts(std::int32_t a, std::int32_t g, std::int32_t p) const;

  // The main window, which owns every menu; 0 until it exists.
  WindowHandle mainWindow = 0;

  // The one armed group of the program: ArmedSource 0 is the internal
  // library, n application n; ArmedGroup 0 arms nothing.
  std::int32_t ArmedSource = 0;
  std::int32_t ArmedGroup = 0;
  WindowHandle PreviousForeground = 0;

 private:
  // Shows a menu of the group's patterns; returns the chosen pattern's
  // index, or 0. A choice counts only if the group and the chosen pattern
  // are still there under the names the menu showed: the records may have
  // moved while it was open.
  // `findGroup` looks the group up afresh each time it is called.
  template <class FindGroup>
  std::int32_t ShowMenu(FindGroup findGroup);
  // RunPattern, for the window under `at`.
  void RunPatternAt(std::int32_t g, std::int32_t p, ScreenPoint at);
  ScreenPoint Origin() const { return origin_ != nullptr ? origin_->Origin() : ScreenPoint{}; }

  const Library& library_;
  ActionPorts ports_;
  const GestureOrigin* origin_ = nullptr;
  ActionWatch* watch_ = nullptr;
  void Tell(std::int32_t a, std::int32_t g, std::int32_t p) {
    if (watch_ != nullptr) watch_->Acted(a, g, p);
  }
};

// A platform's error text without its trailing line break.
std::string WithoutTrailingLineBreak(std::string text);

}  // namespace drovana
