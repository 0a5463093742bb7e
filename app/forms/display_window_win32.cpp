#include "forms/display_window_win32.h"

#include <windowsx.h>

#include <cmath>

#include "forms/main_window_ids.h"
#include "forms/ui_win32.h"

namespace drovana::win32 {

namespace {

int Pixels(float twips) { return static_cast<int>(std::nearbyint(twips / kTwipsPerPixel)); }
float Twips(LONG pixels) { return static_cast<float>(pixels) * kTwipsPerPixel; }

// A sizable frame and no title bar: the window is moved by dragging its
// box.
constexpr DWORD kStyle = WS_POPUP | WS_THICKFRAME;
constexpr DWORD kExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;

}  // namespace

DisplayForm::DisplayForm(HINSTANCE instance) {
  WNDCLASSA windowClass = {};
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursor(nullptr, IDC_SIZEALL);
  windowClass.hbrBackground = nullptr;  // the box paints all of it
  windowClass.lpszClassName = kDisplayWindowClass;
  RegisterClassA(&windowClass);
  const DisplayPlacement design;
  window_ = CreateWindowExA(kExStyle, kDisplayWindowClass, "", kStyle, Pixels(design.Left), Pixels(design.Top),
                            Pixels(design.Width), Pixels(design.Height), nullptr, nullptr, instance, this);
}

DisplayForm::~DisplayForm() { Unload(); }

void DisplayForm::ShowDirection(DirectionCode code) {
  direction_ = code;
  if (window_ != nullptr && IsWindowVisible(window_)) InvalidateRect(window_, nullptr, FALSE);
}

void DisplayForm::Clear() {
  if (direction_ < 0) return;
  direction_ = -1;
  if (window_ != nullptr && IsWindowVisible(window_)) InvalidateRect(window_, nullptr, FALSE);
}

bool DisplayForm::IsVisible() { return window_ != nullptr && IsWindowVisible(window_); }

void DisplayForm::SetVisible(bool visible) {
  if (window_ == nullptr) return;
  ShowWindow(window_, visible ? SW_SHOWNOACTIVATE : SW_HIDE);
}

void DisplayForm::MakeTopmost() {
  if (window_ != nullptr) SetWindowPos(window_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
}

void DisplayForm::Place(const DisplayPlacement& placement) {
  if (window_ == nullptr) return;
  const PixelRect at = PlacementPixels(placement);
  RECT rect = {at.left, at.top, at.left + at.width, at.top + at.height};
  // A place saved on a screen that is no longer there would keep the
  // window out of reach: it comes back to the primary screen's corner.
  if (MonitorFromRect(&rect, MONITOR_DEFAULTTONULL) == nullptr) OffsetRect(&rect, -rect.left, -rect.top);
  MoveWindow(window_, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
  SetVisible(placement.Visible);
}

TwipsRect DisplayForm::WindowTwips() const {
  RECT rect = {};
  GetWindowRect(window_, &rect);
  return {Twips(rect.left), Twips(rect.top), Twips(rect.right - rect.left), Twips(rect.bottom - rect.top)};
}

DisplayPlacement DisplayForm::Placement() {
  if (window_ == nullptr) return {};
  const TwipsRect twips = WindowTwips();
  return {twips.left, twips.top, twips.width, twips.height, IsWindowVisible(window_) != FALSE};
}

void DisplayForm::Unload() {
  if (window_ == nullptr) return;
  const HWND window = window_;
  window_ = nullptr;
  DestroyWindow(window);
}

void DisplayForm::KeepSquare() {
  // Setting the size raises the resize again, which then finds it square.
  if (squaring_) return;
  const TwipsRect twips = WindowTwips();
  const float side = SquareSide(twips.width, twips.height);
  if (side == twips.width && side == twips.height) return;
  squaring_ = true;
  SetWindowPos(window_, nullptr, 0, 0, Pixels(side), Pixels(side), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  squaring_ = false;
}

void DisplayForm::Paint() {
  PAINTSTRUCT paint;
  const HDC screen = BeginPaint(window_, &paint);
  RECT client = {};
  GetClientRect(window_, &client);
  // Drawn off screen and copied at once, so that a quick run of strokes
  // does not flicker.
  const HDC dc = CreateCompatibleDC(screen);
  const HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
  const HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  // The box is as wide as the window's inside, and as tall.
  const float side = static_cast<float>(client.right);
  if (const auto line = LineOfDirection(static_cast<DirectionCode>(direction_ < 0 ? 255 : direction_), side, side)) {
    const HPEN pen = CreatePen(PS_SOLID, 4, RGB(0, 0, 0));
    const HGDIOBJ oldPen = SelectObject(dc, pen);
    MoveToEx(dc, static_cast<int>(line->fromX), static_cast<int>(line->fromY), nullptr);
    LineTo(dc, static_cast<int>(line->toX), static_cast<int>(line->toY));
    // The head of the stroke: a dot ten pixels across.
    const HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    const HPEN redPen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    SelectObject(dc, red);
    SelectObject(dc, redPen);
    const int x = static_cast<int>(line->toX);
    const int y = static_cast<int>(line->toY);
    Ellipse(dc, x - 5, y - 5, x + 5, y + 5);
    SelectObject(dc, oldPen);
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(pen);
    DeleteObject(redPen);
    DeleteObject(red);
  }
  BitBlt(screen, 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
  SelectObject(dc, oldBitmap);
  DeleteObject(bitmap);
  DeleteDC(dc);
  EndPaint(window_, &paint);
}

LRESULT DisplayForm::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      Paint();
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_LBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_RBUTTONDOWN:
      SetCapture(window_);
      drag_.MouseDown(static_cast<float>(GET_X_LPARAM(lParam)), static_cast<float>(GET_Y_LPARAM(lParam)));
      return 0;
    case WM_MOUSEMOVE:
      if (const auto to = drag_.MouseMove(static_cast<float>(GET_X_LPARAM(lParam)),
                                          static_cast<float>(GET_Y_LPARAM(lParam)), WindowTwips())) {
        MoveWindow(window_, to->left, to->top, to->width, to->height, TRUE);
      }
      return 0;
    case WM_LBUTTONUP:
    case WM_MBUTTONUP:
    case WM_RBUTTONUP:
      drag_.MouseUp();
      if (GetCapture() == window_) ReleaseCapture();
      return 0;
    case WM_CAPTURECHANGED:
      // A button released elsewhere (a menu, a message box) ends the drag.
      drag_.MouseUp();
      return 0;
    case WM_SIZE:
      KeepSquare();
      InvalidateRect(window_, nullptr, FALSE);
      return 0;
    case WM_GETMINMAXINFO: {
      // As small as the user likes: the system's minimum is made for
      // windows with a title bar.
      auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
      limits->ptMinTrackSize = {kSmallestSide, kSmallestSide};
      return 0;
    }
    case WM_CLOSE:
      // Alt+F4 hides it; the tray menu brings it back.
      SetVisible(false);
      return 0;
    default:
      break;
  }
  return DefWindowProcA(window_, message, wParam, lParam);
}

}  // namespace drovana::win32
