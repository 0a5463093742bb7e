// The menu beside the pattern editor's "Act On", and the two boxes it
// opens: "Keystroke" (keys pressed in a capture field, or picked from a
// list with modifiers) and "Web Page" (an address).
#pragma once

#include <windows.h>

#include "forms/editors.h"

namespace drovana::win32 {

// Control identifiers of the two boxes, by which the end-to-end tests find
// them. OK and Cancel are the system's IDOK and IDCANCEL.
namespace act_on_ids {
inline constexpr int kCapture = 101;  // "Keystroke": the field that takes the keys pressed
inline constexpr int kKeyList = 102;  // the list of every key word
inline constexpr int kCtrl = 103;     // the modifiers for the key picked: Ctrl, Shift, Alt, Win
inline constexpr int kAdd = 107;      // "Add": the key picked, with the modifiers checked
inline constexpr int kClear = 108;    // "Clear"
inline constexpr int kAddress = 111;  // "Web Page": the address
}  // namespace act_on_ids

class ActOnDialogsWin32 : public ActOnDialogs {
 public:
  // The editor, and its button the menu opens under.
  void Attach(HWND dialog, int button) {
    dialog_ = dialog;
    button_ = button;
  }
  std::int32_t ShowChoices(std::span<const ActOnChoice> choices) override;
  std::optional<std::string> AskKeystroke() override;
  std::optional<std::string> AskAddress(std::string_view address) override;

 private:
  HWND dialog_ = nullptr;
  int button_ = 0;
};

}  // namespace drovana::win32
