// The trail: a window over the whole monitor under the pointer, above all
// others, that takes no click and never the focus. It is all the trail's
// colour, and its shape (a window region) is the pointer's path. A shape
// works with or without a compositor; a colour key, which the system turns
// into a shape by looking at every pixel each time the window changes,
// cost Wine a millisecond and more a move, and per-pixel alpha comes out
// opaque on a bare X server.
#pragma once

#include <windows.h>

#include <vector>

#include "input/message_router.h"

namespace drovana::win32 {

inline constexpr const char* kTrailWindowClass = "DrovanaTrail";
inline constexpr COLORREF kTrailColour = RGB(0xFF, 0x80, 0x00);

class TrailWindow : public TrailDisplay {
 public:
  TrailWindow() = default;
  ~TrailWindow() override;
  TrailWindow(const TrailWindow&) = delete;
  TrailWindow& operator=(const TrailWindow&) = delete;

  void Begin(ScreenPoint at) override;
  void Extend(ScreenPoint to) override;
  void End() override;

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  // A point of the path in the window's own pixels.
  POINT Inside(ScreenPoint at) const;
  // The pieces drawn since the last showing join the shape; whether it
  // has grown enough since it was last shown to be shown again.
  bool AddPieces();
  // The pieces drawn so far are shown; `retracing` when the pointer has
  // come back onto the trail.
  void ShowShape(bool retracing);
  // The window takes the shape so far, clear of the pointer.
  void Reshape(bool retracing);

  HWND window_ = nullptr;
  // The path drawn so far, and what of it the window shows.
  HRGN shape_ = nullptr;
  HRGN shown_ = nullptr;
  int penWidth_ = 1;
  // How far the shown trail keeps from the pointer while drawing on, and
  // going back over it; nothing but under Wine.
  int clear_ = 0;
  int retraceClear_ = 0;
  // The pixels the shape has grown by since it was last shown.
  long unshown_ = 0;
  // The pointer's last move.
  POINT heading_ = {};
  RECT monitor_ = {};
  // Where the window's pixels were all painted in the trail's colour
  // before it first showed (under Wine), and whether what a new shape adds
  // must be painted.
  RECT filled_ = {};
  bool paintAdded_ = true;
  bool wine_ = false;
  // The path since the last showing, from the point shown last.
  std::vector<POINT> pending_;
  bool drawing_ = false;
  bool timing_ = false;
};

}  // namespace drovana::win32
