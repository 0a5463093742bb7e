// The main window's replaced procedure: every message goes to the core's
// routing first and then, unchanged, to the window's own procedure, whose
// result is returned.
#pragma once

#include <windows.h>

#include "input/message_router.h"

namespace drovana::win32 {

// Puts MainWindowProc in place of the window's procedure. False when the
// system refuses (SetWindowLongA returns 0); nothing is changed then.
bool InstallMainWindowProc(HWND window, MainWindowMessages& messages);

// Puts the window's own procedure back.
void RemoveMainWindowProc(HWND window);

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace drovana::win32
