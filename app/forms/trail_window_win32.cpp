#include "forms/trail_window_win32.h"

#include <algorithm>
#include <cstdlib>

namespace drovana::win32 {

namespace {

// Three pixels at 96 dots per inch, as many more as the display has.
constexpr int kWidthAt96 = 3;
// Under Wine, the X server sends the pointer's motion to the window whose
// shape is under it, whatever Windows makes of a transparent window: over
// the trail, each move would be handed on through Drovana's process (it
// doubled the mouse path's cost in Drovana). So there the trail keeps clear
// of the pointer: by a few pixels while drawing on, which leaves it behind,
// and by a wider square going back over it, so that the clearing (a new
// shape) has to move only every few dozen moves.
constexpr int kClearAt96 = 6;
constexpr int kRetraceClearAt96 = 100;
// What was drawn since the last showing is shown at most this often, in
// milliseconds: each showing hands the system the window's new shape, which
// costs Wine about half a millisecond whatever the shape.
constexpr UINT kShowEvery = 40;
// ... and once it has grown by this many squares of the pen's width.
constexpr long kShowAfter = 4;
constexpr UINT_PTR kShowTimer = 1;
// An ended trail's window is hidden once no other has begun for this long
// (in milliseconds).
constexpr UINT_PTR kHideTimer = 2;
constexpr UINT kHideAfter = 2000;

HRGN EmptyRegion() { return CreateRectRgn(0, 0, 0, 0); }

// The pixels in `region`.
long Area(HRGN region) {
  const DWORD size = GetRegionData(region, 0, nullptr);
  std::vector<char> buffer(size);
  auto* data = reinterpret_cast<RGNDATA*>(buffer.data());
  if (size == 0 || GetRegionData(region, size, data) != size) return 0;
  const auto* rects = reinterpret_cast<const RECT*>(data->Buffer);
  long area = 0;
  for (DWORD i = 0; i < data->rdh.nCount; ++i)
    area += static_cast<long>(rects[i].right - rects[i].left) * (rects[i].bottom - rects[i].top);
  return area;
}

bool UnderWine() {
  const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

}  // namespace

TrailWindow::~TrailWindow() {
  if (window_ != nullptr) DestroyWindow(window_);
  if (shape_ != nullptr) DeleteObject(shape_);
  if (shown_ != nullptr) DeleteObject(shown_);
}

LRESULT CALLBACK TrailWindow::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* trail = reinterpret_cast<TrailWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  switch (message) {
    case WM_NCCREATE:
      SetWindowLongPtrA(window, GWLP_USERDATA,
                        reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams));
      break;
    case WM_ERASEBKGND: {
      // All of the window is the trail's colour: its shape is the path.
      RECT all = {};
      GetClientRect(window, &all);
      const HBRUSH colour = CreateSolidBrush(kTrailColour);
      FillRect(reinterpret_cast<HDC>(wParam), &all, colour);
      DeleteObject(colour);
      return 1;
    }
    case WM_TIMER:
      if (trail == nullptr) break;
      if (wParam == kShowTimer) trail->ShowShape(false);
      if (wParam == kHideTimer) {
        KillTimer(window, kHideTimer);
        ShowWindow(window, SW_HIDE);
      }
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

POINT TrailWindow::Inside(ScreenPoint at) const {
  // The hooks give the screen's own pixels; a window of a program that
  // Windows scales lives in scaled ones.
  POINT point{at.x, at.y};
  if (window_ != nullptr) PhysicalToLogicalPoint(window_, &point);
  return {point.x - monitor_.left, point.y - monitor_.top};
}

bool TrailWindow::AddPieces() {
  if (pending_.size() < 2) return false;
  // The pieces drawn since the last showing, widened to the pen's width
  // as one outline: one region for them all, not one a move.
  const HDC dc = CreateCompatibleDC(nullptr);
  const HPEN pen = CreatePen(PS_SOLID, penWidth_, kTrailColour);
  const HGDIOBJ old = SelectObject(dc, pen);
  BeginPath(dc);
  Polyline(dc, pending_.data(), static_cast<int>(pending_.size()));
  EndPath(dc);
  WidenPath(dc);
  const HRGN pieces = PathToRegion(dc);
  SelectObject(dc, old);
  DeleteObject(pen);
  DeleteDC(dc);
  pending_.erase(pending_.begin(), pending_.end() - 1);
  if (pieces == nullptr) return false;
  // Pieces that go over the trail already there change nothing to show,
  // and going back over it, the ends of the pieces add a pixel or two: the
  // trail is shown again once it has grown by a few pen widths.
  const HRGN added = EmptyRegion();
  if (CombineRgn(added, pieces, shape_, RGN_DIFF) != NULLREGION) {
    unshown_ += Area(added);
    CombineRgn(shape_, shape_, pieces, RGN_OR);
  }
  DeleteObject(added);
  DeleteObject(pieces);
  return unshown_ >= kShowAfter * penWidth_ * penWidth_;
}

void TrailWindow::ShowShape(bool retracing) {
  KillTimer(window_, kShowTimer);
  timing_ = false;
  if (AddPieces() || retracing) Reshape(retracing);
}

void TrailWindow::Reshape(bool retracing) {
  unshown_ = 0;
  if (shown_ == nullptr) shown_ = EmptyRegion();
  const HRGN before = EmptyRegion();
  CombineRgn(before, shown_, nullptr, RGN_COPY);
  CombineRgn(shown_, shape_, nullptr, RGN_COPY);
  const int clear = retracing ? retraceClear_ : clear_;
  if (clear > 0) {
    // Going back over the trail, the clearing reaches twice as far again
    // ahead of the pointer, the way it is going.
    const POINT at = pending_.back();
    RECT free = {at.x - clear, at.y - clear, at.x + clear + 1, at.y + clear + 1};
    if (retracing) {
      const int dx = heading_.x, dy = heading_.y;
      const int length = std::max(std::abs(dx), std::abs(dy));
      if (length > 0) {
        const int aheadX = MulDiv(dx, 2 * clear, length), aheadY = MulDiv(dy, 2 * clear, length);
        free.left += std::min(aheadX, 0);
        free.right += std::max(aheadX, 0);
        free.top += std::min(aheadY, 0);
        free.bottom += std::max(aheadY, 0);
      }
    }
    const HRGN around = CreateRectRgnIndirect(&free);
    CombineRgn(shown_, shown_, around, RGN_DIFF);
    DeleteObject(around);
  }
  // The system takes the region it is given: it gets a copy. Nothing is
  // repainted by it: only what the window did not show before is painted
  // (a window's pixels outside its region are never painted).
  const HRGN given = EmptyRegion();
  CombineRgn(given, shown_, nullptr, RGN_COPY);
  SetWindowRgn(window_, given, FALSE);
  // Painted at once, not through WM_PAINT: under Wine, invalidating and
  // painting a region made each showing cost 1-2 ms.
  if (paintAdded_ && CombineRgn(before, shown_, before, RGN_DIFF) != NULLREGION) {
    const HDC dc = GetDC(window_);
    const HBRUSH colour = CreateSolidBrush(kTrailColour);
    FillRgn(dc, before, colour);
    DeleteObject(colour);
    ReleaseDC(window_, dc);
  }
  DeleteObject(before);
}

void TrailWindow::Begin(ScreenPoint at) {
  if (window_ == nullptr) {
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = Proc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kTrailWindowClass;
    RegisterClassA(&windowClass);
    // Layered (opaque) and transparent: clicks and the window under the
    // pointer (which keys and window commands look for) go through it.
    window_ = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE | WS_EX_LAYERED | WS_EX_TRANSPARENT,
                              kTrailWindowClass, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance, this);
    if (window_ == nullptr) return;
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    penWidth_ = MulDiv(kWidthAt96, dpi, 96);
    wine_ = UnderWine();
    if (wine_) {
      clear_ = MulDiv(kClearAt96, dpi, 96);
      retraceClear_ = MulDiv(kRetraceClearAt96, dpi, 96);
    }
  }
  POINT point{at.x, at.y};
  PhysicalToLogicalPoint(window_, &point);
  MONITORINFO monitor = {};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoA(MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST), &monitor);
  monitor_ = monitor.rcMonitor;
  const POINT start = Inside(at);
  pending_.assign(1, start);
  if (shape_ != nullptr) DeleteObject(shape_);
  if (shown_ != nullptr) SetRectRgn(shown_, 0, 0, 0, 0);
  // A dot where the trail starts.
  const int half = penWidth_ / 2 + 1;
  shape_ = CreateRectRgn(start.x - half, start.y - half, start.x + half + 1, start.y + half + 1);
  KillTimer(window_, kHideTimer);
  if (!IsWindowVisible(window_)) {
    if (wine_) {
      // Wine maps a layered window only once its attributes are set (and
      // forgets them when the style loses WS_EX_LAYERED): shown whole
      // before that, the window paints all of its pixels in the trail's
      // colour and nothing reaches the screen. It keeps them while it is
      // shown, so that what a new shape adds needs no painting, which cost
      // Wine more than all the rest of the trail.
      const LONG_PTR style = GetWindowLongPtrA(window_, GWL_EXSTYLE);
      SetWindowLongPtrA(window_, GWL_EXSTYLE, style & ~WS_EX_LAYERED);
      SetWindowLongPtrA(window_, GWL_EXSTYLE, style);
      SetWindowRgn(window_, nullptr, FALSE);
      SetWindowPos(window_, HWND_TOPMOST, monitor_.left, monitor_.top, monitor_.right - monitor_.left,
                   monitor_.bottom - monitor_.top, SWP_NOACTIVATE | SWP_SHOWWINDOW);
      RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
      filled_ = monitor_;
    }
    Reshape(false);
    SetWindowPos(window_, HWND_TOPMOST, monitor_.left, monitor_.top, monitor_.right - monitor_.left,
                 monitor_.bottom - monitor_.top, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    SetLayeredWindowAttributes(window_, 0, 255, LWA_ALPHA);
  } else {
    Reshape(false);
    // Above any topmost window that came up since.
    SetWindowPos(window_, HWND_TOPMOST, monitor_.left, monitor_.top, monitor_.right - monitor_.left,
                 monitor_.bottom - monitor_.top, SWP_NOACTIVATE);
  }
  // Pixels filled for another size of monitor are not these: what a shape
  // adds is painted then, as it always is on Windows.
  paintAdded_ = !EqualRect(&filled_, &monitor_);
  drawing_ = true;
}

void TrailWindow::Extend(ScreenPoint to) {
  if (!drawing_) return;
  // Only the new piece joins the shape, with the others drawn since the
  // last showing, at the next.
  const POINT at = Inside(to);
  heading_ = {at.x - pending_.back().x, at.y - pending_.back().y};
  pending_.push_back(at);
  // Back on the trail: the clearing moves to the pointer now, not at the
  // next showing.
  if (retraceClear_ > 0 && PtInRegion(shown_, at.x, at.y) != FALSE) return ShowShape(true);
  if (!timing_) {
    timing_ = true;
    SetTimer(window_, kShowTimer, kShowEvery, nullptr);
  }
}

void TrailWindow::End() {
  if (!drawing_) return;
  drawing_ = false;
  KillTimer(window_, kShowTimer);
  timing_ = false;
  // Gone at once as an empty shape; the window goes when no gesture has
  // followed for a while.
  SetWindowRgn(window_, EmptyRegion(), FALSE);
  SetRectRgn(shown_, 0, 0, 0, 0);
  SetTimer(window_, kHideTimer, kHideAfter, nullptr);
}

}  // namespace drovana::win32
