// One popup menu: entries get the identifiers 1, 2, 3, ... in the order they
// are appended, spacers included, so a caller maps the answer back to its
// own list by position.
#pragma once

#include <cstdint>
#include <string_view>

#include "actions/ports.h"

namespace drovana {

class Popup {
 public:
  explicit Popup(MenuPort& menus);
  ~Popup();
  Popup(const Popup&) = delete;
  Popup& operator=(const Popup&) = delete;

  void AddItem(std::string_view ItemName, std::uint32_t Flags);
  void AddSpacer();
  // Gives the entry at zero-based position ItemIndex the text, flags and the
  // identifier ItemIndex.
  void AlterItem(std::int32_t ItemIndex, std::uint32_t Flags, std::string_view ItemName);
  void SetWindow(WindowHandle theHWND);
  // Shows the menu at the pointer and returns the chosen identifier; 0 when
  // dismissed, or at once when no owner window was set.
  std::int32_t DoPopup();

 private:
  MenuPort& menus_;
  MenuPort::Handle menuHandle_;
  WindowHandle ownerWindow_ = 0;
  std::int32_t itemCount_ = 0;
};

}  // namespace drovana
