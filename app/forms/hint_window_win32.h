// The hint beside the pointer: a small window above all others that takes
// no click and never the focus. Its text (what WM_GETTEXT reads) is the
// lines it shows.
#pragma once

#include <windows.h>

#include <string>

#include "actions/hints.h"

namespace drovana::win32 {

inline constexpr const char* kHintWindowClass = "DrovanaHint";

class HintWindow : public HintDisplay {
 public:
  HintWindow() = default;
  ~HintWindow() override;
  HintWindow(const HintWindow&) = delete;
  HintWindow& operator=(const HintWindow&) = delete;

  void ShowUnderWay(std::span<const GestureHint> hints) override;
  void ShowRan(std::string_view name, std::int32_t milliseconds) override;

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  // Shows `text` beside the pointer; empty text hides the window.
  void Show(const std::string& text);

  HWND window_ = nullptr;
};

}  // namespace drovana::win32
