// The hyperlink label's window, which the NavLink control and the about box
// place on their windows, and the NavLink control's class factory entry.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "navlink.h"

namespace drovana::pellix {

struct LinkCallbacks {
  std::function<void(const LinkEvent&)> event;  // after a click's shell call
  std::function<void()> destroyed;              // the window is gone
};

// A child of `parent` at (x, y), sized to its caption in `font` (the
// parent's when null). Its window text is the caption.
HWND CreateLinkWindow(HWND parent, int x, int y, int id, const std::wstring& hyperLink, const std::wstring& caption,
                      HFONT font, LinkCallbacks callbacks);
void SetLinkHyperLink(HWND link, const std::wstring& hyperLink);
// UpdateLabel: the new caption, and the window resized to it.
void SetLinkCaption(HWND link, const std::wstring& caption);
void SetLinkCallbacks(HWND link, LinkCallbacks callbacks);

HRESULT CreateLinkControl(REFIID iid, void** object);

}  // namespace drovana::pellix
