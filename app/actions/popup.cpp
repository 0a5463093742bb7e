#include "actions/popup.h"

namespace drovana {

Popup::Popup(MenuPort& menus) : menus_(menus), menuHandle_(menus.CreatePopupMenu()) {}

Popup::~Popup() {
  if (menuHandle_ != 0) menus_.DestroyMenu(menuHandle_);
}

void Popup::AddItem(std::string_view ItemName, std::uint32_t Flags) {
  ++itemCount_;
  if (menuHandle_ != 0) menus_.AppendMenu(menuHandle_, Flags, itemCount_, ItemName);
}

void Popup::AddSpacer() {
  ++itemCount_;
  if (menuHandle_ != 0) menus_.AppendMenu(menuHandle_, MF_SEPARATOR, itemCount_, {});
}

void Popup::AlterItem(std::int32_t ItemIndex, std::uint32_t Flags, std::string_view ItemName) {
  if (menuHandle_ != 0) menus_.ModifyMenu(menuHandle_, ItemIndex, Flags | MF_BYPOSITION, ItemIndex, ItemName);
}

void Popup::SetWindow(WindowHandle theHWND) { ownerWindow_ = theHWND; }

std::int32_t Popup::DoPopup() {
  if (ownerWindow_ == 0 || menuHandle_ == 0) return 0;
  return menus_.TrackPopupMenu(menuHandle_, ownerWindow_);
}

}  // namespace drovana
