// drovana_wine_host.exe: the baseline of the mouse-path benchmark under
// Wine. It binds "Drovana dll.dll" beside itself with the program's own
// binding, installs the same hook through its exports when asked, and its
// window does nothing with the hook's messages but count them: what any
// receiver of the hook pays, without Drovana's routing, trace and core.
//
// The commands, sent to its window (class kHostClass):
//   kHostHookMe    HookMe(this window): its result, or -1 when not bound
//   kHostUnhookMe  UnhookMe(): its result, or -1
//   kHostCount     the number of hook messages (WM_USER+0 to +6) so far
#include <windows.h>

#include "win32/hook_library_win32.h"
#include "wine_bench_protocol.h"

namespace {

drovana::win32::HookLibrary* library = nullptr;
LRESULT counted = 0;

LRESULT CALLBACK HostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message >= WM_USER && message <= WM_USER + 6) {
    ++counted;
    return 0;
  }
  switch (message) {
    case drovana::wine_bench::kHostHookMe: {
      const drovana::win32::HookCall call = library->HookMe(window);
      return call.Called() ? call.value : -1;
    }
    case drovana::wine_bench::kHostUnhookMe: {
      const drovana::win32::HookCall call = library->UnhookMe();
      return call.Called() ? call.value : -1;
    }
    case drovana::wine_bench::kHostCount:
      return counted;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  drovana::win32::HookLibrary hookLibrary;
  library = &hookLibrary;

  WNDCLASSW windowClass = {};
  windowClass.lpfnWndProc = HostWindowProc;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = drovana::wine_bench::kHostClass;
  if (RegisterClassW(&windowClass) == 0) return 2;
  // A window like Drovana's main window, off the benchmark's pad.
  const HWND window = CreateWindowExW(0, drovana::wine_bench::kHostClass, L"Drovana Wine Bench Host",
                                      WS_OVERLAPPEDWINDOW, 620, 600, 300, 100, nullptr, nullptr, instance, nullptr);
  if (window == nullptr) return 3;
  ShowWindow(window, SW_SHOWNOACTIVATE);

  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  hookLibrary.UnhookMe();
  return 0;
}
