// Small helpers shared by the program's windows: the Verdana font their
// text is in, child controls made in one call, and window text as the
// program's ANSI strings.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace drovana::win32 {

// Verdana at 8 points, made once for the life of the program.
HFONT VerdanaFont();

// A child control in the font above. Its identifier is `id`.
HWND CreateControl(HWND parent, const char* className, std::string_view text, DWORD style, int x, int y, int width,
                   int height, int id, DWORD exStyle = 0);

std::string TextOf(HWND window);
void SetText(HWND window, std::string_view text);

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
