// What the screen shows, as the user sees it: its pixels, the icons in the
// notification area, the shell's tool tip, screenshots for the people who
// read the tests' output.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace drovana::e2e {

RECT TaskbarRect();

// The screen's pixels in a rectangle, top row first, as COLORREFs.
std::vector<COLORREF> ScreenPixels(const RECT& area);

// The centres of the icons of one colour in the notification area, right
// to left along the taskbar's middle row.
std::vector<POINT> TrayIcons(COLORREF colour);

// Waits for exactly one icon of the colour and returns its centre.
std::optional<POINT> WaitForOneIcon(COLORREF colour);
[[nodiscard]] bool WaitForNoIcon(COLORREF colour);

// The text of the tool tip showing on the screen; empty if none shows.
std::wstring ShownToolTip();

// Points away from the icon, then at it, until the shell's tool tip shows.
std::wstring ToolTipAt(POINT icon);

// A screenshot of the whole screen, as a bitmap file beside the tests.
void SaveScreenshot(const std::wstring& name);
// A screenshot of a window with `margin` pixels of what surrounds it (kept
// to the screen), as a bitmap file beside the tests: the pictures of the
// README are made from these (scripts/screenshots.sh).
void SaveWindowShot(const std::wstring& name, HWND window, int margin = 2);
void SaveAreaShot(const std::wstring& name, RECT area);

}  // namespace drovana::e2e
