#include "forms/editors_win32.h"

namespace drovana::win32 {

// Stand-ins until the editors exist: nothing is stored.
bool ShowGroupEditor(HWND, Library&, MessageBoxes&) { return false; }
bool ShowPatternEditor(HWND, Library&, MessageBoxes&) { return false; }

}  // namespace drovana::win32
