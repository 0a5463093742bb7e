#include "forms/hint_window_win32.h"

#include "forms/ui_win32.h"

namespace drovana::win32 {

namespace {

constexpr UINT_PTR kHideTimer = 1;
constexpr int kMargin = 4;
// Below and right of the pointer's tip, clear of the cursor's arrow.
constexpr int kOffsetX = 16;
constexpr int kOffsetY = 20;

RECT TextBox(HDC dc, const std::string& text) {
  RECT box = {0, 0, 0, 0};
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &box, DT_CALCRECT | DT_NOPREFIX);
  return box;
}

}  // namespace

HintWindow::~HintWindow() {
  if (window_ != nullptr) DestroyWindow(window_);
}

LRESULT CALLBACK HintWindow::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      const HDC dc = BeginPaint(window, &paint);
      RECT all = {};
      GetClientRect(window, &all);
      FillRect(dc, &all, GetSysColorBrush(COLOR_INFOBK));
      FrameRect(dc, &all, GetSysColorBrush(COLOR_INFOTEXT));
      const std::string text = TextOf(window);
      const HGDIOBJ old = SelectObject(dc, VerdanaFont());
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
      RECT inside = all;
      InflateRect(&inside, -kMargin, -kMargin);
      DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &inside, DT_NOPREFIX);
      SelectObject(dc, old);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_TIMER:
      if (wParam != kHideTimer) break;
      KillTimer(window, kHideTimer);
      ShowWindow(window, SW_HIDE);
      return 0;
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    case WM_NCHITTEST:
      return HTTRANSPARENT;
    default:
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

void HintWindow::Show(const std::string& text) {
  if (window_ == nullptr) {
    if (text.empty()) return;
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = Proc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kHintWindowClass;
    RegisterClassA(&windowClass);
    // Layered and transparent: clicks and the window under the pointer
    // (which keys and window commands look for) go through it.
    window_ = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE | WS_EX_LAYERED | WS_EX_TRANSPARENT,
                              kHintWindowClass, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance, nullptr);
    if (window_ == nullptr) return;
    SetLayeredWindowAttributes(window_, 0, 255, LWA_ALPHA);
  }
  KillTimer(window_, kHideTimer);
  SetWindowTextA(window_, text.c_str());
  if (text.empty()) {
    ShowWindow(window_, SW_HIDE);
    return;
  }
  const HDC dc = GetDC(window_);
  const HGDIOBJ old = SelectObject(dc, VerdanaFont());
  const RECT box = TextBox(dc, text);
  SelectObject(dc, old);
  ReleaseDC(window_, dc);
  const int width = box.right + 2 * kMargin;
  const int height = box.bottom + 2 * kMargin;
  POINT pointer = {};
  GetCursorPos(&pointer);
  // On the pointer's monitor, whichever side of it there is room on.
  MONITORINFO monitor = {};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoA(MonitorFromPoint(pointer, MONITOR_DEFAULTTONEAREST), &monitor);
  const RECT& area = monitor.rcWork;
  int x = pointer.x + kOffsetX;
  int y = pointer.y + kOffsetY;
  if (x + width > area.right) x = pointer.x - kOffsetX - width;
  if (y + height > area.bottom) y = pointer.y - kOffsetY - height;
  SetWindowPos(window_, HWND_TOPMOST, x, y, width, height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
  InvalidateRect(window_, nullptr, TRUE);
}

void HintWindow::ShowUnderWay(std::span<const GestureHint> hints) {
  std::string text;
  for (const GestureHint& hint : hints) text += (text.empty() ? "" : "\r\n") + HintText(hint);
  Show(text);
}

void HintWindow::ShowRan(std::string_view name, std::int32_t milliseconds) {
  Show(RanText(name));
  if (window_ != nullptr) SetTimer(window_, kHideTimer, static_cast<UINT>(milliseconds), nullptr);
}

}  // namespace drovana::win32
