// Message boxes, as the core asks for them. The Win32 program shows real
// ones; the replay tool prints them; tests answer them from a script.
#pragma once

#include <string_view>

namespace drovana {

enum class MessageIcon { kNone, kCritical, kQuestion, kExclamation, kInformation };
enum class MessageButtons { kOk, kYesNoCancel };
enum class MessageAnswer { kOk, kYes, kNo, kCancel };

class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  // Runs a message loop until the user answers.
  virtual MessageAnswer Show(std::string_view text, MessageIcon icon, MessageButtons buttons = MessageButtons::kOk) = 0;
};

}  // namespace drovana
