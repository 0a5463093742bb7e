// frmDisplay: the small, always-on-top, square tool window that shows the
// last direction recognised. It is dragged by its drawing box and keeps
// itself square when resized.
#pragma once

#include <windows.h>

#include "forms/display_window.h"
#include "forms/ports.h"
#include "forms/ui_win32.h"
#include "recognition/ports.h"

namespace drovana::win32 {

class DisplayForm : public FormWindow, public DirectionDisplay, public DisplayWindow {
 public:
  explicit DisplayForm(HINSTANCE instance);
  ~DisplayForm() override;
  DisplayForm(const DisplayForm&) = delete;
  DisplayForm& operator=(const DisplayForm&) = delete;

  void ShowDirection(DirectionCode code) override;
  void Clear() override;

  bool IsVisible() override;
  void SetVisible(bool visible) override;
  void MakeTopmost() override;
  void Place(const DisplayPlacement& placement) override;
  DisplayPlacement Placement() override;
  void Unload() override;

 private:
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override;
  void Paint();
  void KeepSquare();
  TwipsRect WindowTwips() const;

  DisplayDrag drag_;
  int direction_ = -1;  // the direction shown; -1 for none
  bool squaring_ = false;
};

}  // namespace drovana::win32
