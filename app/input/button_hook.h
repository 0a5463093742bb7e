// The port of the low-level mouse hook that a mouse-button trigger needs.
#pragma once

#include <string>
#include <vector>

#include "library/preferences.h"

namespace drovana {

// On a thread of its own it holds the trigger's presses back until they
// are decided (see TriggerPress), and while it runs it is the source of
// every mouse event recognition sees (see MSG_LOW_LEVEL).
class ButtonHook {
 public:
  virtual ~ButtonHook() = default;
  // False when it could not be installed.
  virtual bool Start(Trigger button) = 0;
  virtual void Stop() = 0;
  // What pauses gestures, as the hook's thread must know before it holds
  // a press back: it looks at the window in front itself, at the press.
  virtual void PauseFor(const std::vector<std::string>& ignore, bool whenFullScreen) = 0;
};

}  // namespace drovana
