// Small helpers shared by the program's windows: the Verdana font their
// text is in, child controls made in one call, and window text as the
// program's ANSI strings.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

namespace drovana::win32 {

// Verdana at 8 points, made once for the life of the program.
HFONT VerdanaFont();

// A child control in the font above. Its identifier is `id`.
HWND CreateControl(HWND parent, const char* className, std::string_view text, DWORD style, int x, int y, int width,
                   int height, int id, DWORD exStyle = 0);

// A modal dialog of the standard class with no items, in Verdana at 8
// points, for DialogBoxIndirectParam: its controls are made at load, in
// pixels.
std::vector<WORD> DialogTemplate(const wchar_t* caption);

// A control made at a dialog's load, in the dialog's font, at `box`.
struct Box {
  int x;
  int y;
  int width;
  int height;
};
HWND MakeControl(HWND dialog, const char* windowClass, const char* text, DWORD style, DWORD extendedStyle, int id,
                 Box box);

// Gives a dialog a client area of the size given, over its owner while it
// shows, else in the middle of the work area; never off it.
void PlaceDialog(HWND dialog, HWND owner, int clientWidth, int clientHeight);

std::string TextOf(HWND window);
void SetText(HWND window, std::string_view text);

// Shows `window` over `owner`, which takes no input meanwhile, and runs the
// messages of every window (the program goes on handling mouse events and
// requests) until `closed` is set or `window` is cleared, both by the
// form's own handlers. A quit on the way is posted again for the main loop.
void RunModal(HWND owner, const HWND& window, const bool& closed);

// A window that belongs to one object: CreateWindowEx hands the object in
// (its last argument) and every message of the window reaches Handle from
// then on, exceptions stopped. Register the class with WindowProc.
class FormWindow {
 public:
  virtual ~FormWindow() = default;
  HWND window() const { return window_; }

 protected:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) = 0;

  // A dialog-like window: the class (registered once per name), a caption
  // and a close box, a client area of the size given. Sets window_.
  static void RegisterDialogClass(HINSTANCE instance, const char* className);
  void CreateDialogWindow(HINSTANCE instance, const char* className, const char* caption, int width, int height);

  // Set when the window is made; cleared by a form that destroys its window
  // and may make another, so that the old one's last messages go by.
  HWND window_ = nullptr;
};

// Runs `action` and lets no exception through: a window procedure must
// never unwind into the system.
template <class Action>
void Guarded(Action action) noexcept {
  try {
    action();
  } catch (...) {
  }
}

}  // namespace drovana::win32
