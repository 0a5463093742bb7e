// Keys and window commands for the top-level window under a point of the
// screen, as the core planned them.
#pragma once

#include <windows.h>

#include <span>
#include <string>

#include "actions/ports.h"

namespace drovana::win32 {

// Sends the events as one input, marked as Drovana's own so that its hooks
// pass them by. The reason when the system took fewer than all.
std::string SendKeyEvents(std::span<const KeyEvent> events);

class DesktopWindows : public WindowActions {
 public:
  std::string SendKeys(ScreenPoint at, std::span<const Chord> chords) override;
  std::string Command(ScreenPoint at, WindowCommand command) override;
  ScreenPoint Pointer() override;
};

}  // namespace drovana::win32
