// frmAbout: the library's about box, shown modally.
#pragma once

#include <windows.h>

namespace drovana::pellix {

// Shows the box over `owner` (may be null) until OK closes it.
void ShowAboutBox(HWND owner);

}  // namespace drovana::pellix
