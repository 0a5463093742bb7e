// A library with the hook library's first export but not its second: the
// program must refuse it before calling anything in it.
#include <windows.h>

extern "C" BOOL WINAPI HookMe(HWND) { return TRUE; }
