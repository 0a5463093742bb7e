// Stands in for Drovana's main window until the program exists: the core
// with the real hook library, shared memory, menus, timer and posting, and
// the pattern and settings files of its own folder. Closing it saves them.
#include <windows.h>

#include <memory>
#include <string>

#include "library/file_store.h"
#include "program.h"
#include "recognition/trace_buffer.h"
#include "win32/hook_library_win32.h"
#include "win32/main_window_proc_win32.h"
#include "win32/ports_win32.h"

namespace {

using namespace drovana;

struct Quiet : DirectionDisplay, InputPanel, EnableSwitch, PatternTree {
  void ShowDirection(DirectionCode) override {}
  void Clear() override {}
  void ShowCoordinates(std::int32_t, std::int32_t) override {}
  void ShowButton(MouseButton, bool) override {}
  void SetEnabled(bool) override {}
  void FillPatternTree() override {}
};

struct Boxes : MessageBoxes {
  MessageAnswer Show(std::string_view text, MessageIcon icon, MessageButtons) override {
    MessageBoxA(nullptr, std::string(text).c_str(), "Drovana", icon == MessageIcon::kCritical ? MB_ICONSTOP : MB_OK);
    return MessageAnswer::kOk;
  }
};

struct Host {
  explicit Host(HWND window, const std::wstring& folder)
      : files(folder),
        timer(window),
        foreground(window),
        program({.timer = timer,
                 .trace = trace,
                 .display = quiet,
                 .messages = boxes,
                 .files = files,
                 .panel = quiet,
                 .menus = menus,
                 .processes = processes,
                 .poster = poster,
                 .foreground = foreground,
                 .enable = quiet,
                 .tree = quiet,
                 .sharedView = shared}) {}
  DirectoryStore files;
  win32::WindowTimer timer;
  TraceBuffer trace;
  Quiet quiet;
  Boxes boxes;
  win32::Menus menus;
  win32::Processes processes;
  win32::Poster poster;
  win32::Foreground foreground;
  win32::SharedMemory shared;
  win32::HookLibrary hook;
  Program program;
};

Host* gHost = nullptr;

LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (gHost != nullptr) {
    if (message == WM_TIMER && wParam == win32::WindowTimer::kTimerId) {
      gHost->program.recognizer.theTimer_Timer();
      return 0;
    }
    if (message == WM_CLOSE) {
      gHost->hook.UnhookMe();
      win32::RemoveMainWindowProc(window);
      gHost->program.SaveAtShutdown();
      DestroyWindow(window);
      return 0;
    }
  }
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

std::wstring Folder() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder = path;
  return folder.substr(0, folder.find_last_of(L'\\') + 1);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = HostProc;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = "DrovanaE2EGestureHost";
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  RegisterClassA(&windowClass);
  // Created before the core so that the timer and the menus have their
  // window; found by other programs through its caption.
  HWND window = CreateWindowA("DrovanaE2EGestureHost", "Drovana Control Window", WS_OVERLAPPEDWINDOW, 700, 10, 300, 100,
                              nullptr, nullptr, instance, nullptr);
  if (window == nullptr) return 1;
  auto host = std::make_unique<Host>(window, Folder());
  host->program.dispatcher.mainWindow = static_cast<WindowHandle>(reinterpret_cast<INT_PTR>(window));
  host->program.LoadAtStartup();
  if (!host->shared.Map()) return 3;
  if (!host->hook.HookMe(window).value) return 4;
  // Mouse events and requests reach the core through the replaced
  // procedure, as in the program; this window's own procedure gets every
  // message after it.
  if (!win32::InstallMainWindowProc(window, host->program.router)) return 5;
  gHost = host.get();
  SetWindowTextA(window, "Drovana Control Window");
  ShowWindow(window, SW_SHOWNOACTIVATE);

  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  gHost = nullptr;
  return 0;
}
