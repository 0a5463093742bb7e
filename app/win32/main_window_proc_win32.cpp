#include "win32/main_window_proc_win32.h"

#include <cstdint>

namespace drovana::win32 {

namespace {

// Kept on the window itself rather than in globals: the procedure finds
// them from the handle it is called with.
constexpr char kRouter[] = "Drovana.Router";
constexpr char kPrevious[] = "Drovana.PreviousProc";

}  // namespace

bool InstallMainWindowProc(HWND window, MainWindowMessages& messages) {
  SetPropA(window, kRouter, &messages);
  const LONG previous =
      SetWindowLongA(window, GWL_WNDPROC, static_cast<LONG>(reinterpret_cast<INT_PTR>(&MainWindowProc)));
  if (previous == 0) {
    RemovePropA(window, kRouter);
    return false;
  }
  SetPropA(window, kPrevious, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(previous)));
  return true;
}

void RemoveMainWindowProc(HWND window) {
  const HANDLE previous = GetPropA(window, kPrevious);
  if (previous == nullptr) return;
  SetWindowLongA(window, GWL_WNDPROC, static_cast<LONG>(reinterpret_cast<INT_PTR>(previous)));
  RemovePropA(window, kPrevious);
  RemovePropA(window, kRouter);
}

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* router = static_cast<MainWindowMessages*>(GetPropA(window, kRouter));
  const auto previous = reinterpret_cast<WNDPROC>(GetPropA(window, kPrevious));
  if (router != nullptr) {
    // An exception must not unwind through the system's dispatch: a fault
    // in handling one message costs that message, not the program.
    try {
      router->MainWindowProc(message, static_cast<std::int32_t>(wParam), static_cast<std::int32_t>(lParam));
    } catch (...) {
    }
  }
  return previous != nullptr ? CallWindowProcA(previous, window, message, wParam, lParam)
                             : DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace drovana::win32
