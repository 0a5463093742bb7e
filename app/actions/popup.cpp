#include "actions/popup.h"

namespace drovana {

Popup::Popup(MenuPort& menus) : menus_(menus), menuHandle_(menus.Create()) {}

Popup::~Popup() {
  if (menuHandle_ != 0) menus_.Destroy(menuHandle_);
}

void Popup::AddItem(std::string_view ItemName, std::uint32_t Flags) {
  ++itemCount_;
  if (menuHandle_ != 0) menus_.Append(menuHandle_, Flags, itemCount_, ItemName);
}

void Popup::AddSpacer() {
  ++itemCount_;
  if (menuHandle_ != 0) menus_.Append(menuHandle_, kMenuSeparator, itemCount_, {});
}

void Popup::AlterItem(std::int32_t ItemIndex, std::uint32_t Flags, std::string_view ItemName) {
  if (menuHandle_ != 0) menus_.Modify(menuHandle_, ItemIndex, Flags | kMenuByPosition, ItemIndex, ItemName);
}

void Popup::SetWindow(WindowHandle theHWND) { ownerWindow_ = theHWND; }

std::int32_t Popup::DoPopup() {
  if (ownerWindow_ == 0 || menuHandle_ == 0) return 0;
  return menus_.Track(menuHandle_, ownerWindow_);
}

}  // namespace drovana
