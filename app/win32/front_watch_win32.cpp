#include "win32/front_watch_win32.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "common/ascii.h"
#include "win32/ports_win32.h"

namespace drovana::win32 {

namespace {

// The one watch that runs: an out-of-context event procedure has no
// argument to carry its object, and only the main window watches.
FrontWatchAdapter* watching = nullptr;

std::string ProgramOfProcess(DWORD process) {
  const HANDLE handle = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process);
  if (handle == nullptr) return "?";
  wchar_t path[MAX_PATH * 2];
  DWORD size = static_cast<DWORD>(std::size(path));
  const BOOL read = QueryFullProcessImageNameW(handle, 0, path, &size);
  CloseHandle(handle);
  if (!read) return "?";
  const std::wstring_view full(path, size);
  const std::string name(FileNameOf(AnsiText(full)));
  return name.empty() ? "?" : name;
}

bool IsShellWindow(HWND window) {
  if (window == GetDesktopWindow() || window == GetShellWindow()) return true;
  char name[32] = {};
  GetClassNameA(window, name, sizeof name);
  // The desktop's own windows and the task bars, on the first monitor and
  // the others.
  for (const char* shell : {"Progman", "WorkerW", "Shell_TrayWnd", "Shell_SecondaryTrayWnd"}) {
    if (std::strcmp(name, shell) == 0) return true;
  }
  return false;
}

}  // namespace

std::string ProgramOf(HWND window) {
  DWORD process = 0;
  if (window == nullptr || GetWindowThreadProcessId(window, &process) == 0) return "?";
  return ProgramOfProcess(process);
}

const std::string& ProgramNames::Of(HWND window) {
  DWORD process = 0;
  if (window == nullptr || GetWindowThreadProcessId(window, &process) == 0) process = 0;
  if (process != process_ || process == 0) {
    process_ = process;
    name_ = process == 0 ? "?" : ProgramOfProcess(process);
  }
  return name_;
}

bool CoversMonitor(HWND window) {
  if (window == nullptr || IsShellWindow(window)) return false;
  const auto style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
  if ((style & WS_CAPTION) == WS_CAPTION && IsZoomed(window)) return false;
  RECT rect;
  const HMONITOR monitor = MonitorFromWindow(window, MONITOR_DEFAULTTONULL);
  MONITORINFO info = {};
  info.cbSize = sizeof info;
  if (monitor == nullptr || !GetWindowRect(window, &rect) || !GetMonitorInfoW(monitor, &info)) return false;
  return rect.left <= info.rcMonitor.left && rect.top <= info.rcMonitor.top && rect.right >= info.rcMonitor.right &&
         rect.bottom >= info.rcMonitor.bottom;
}

namespace {

BOOL CALLBACK AddProcess(HWND window, LPARAM processes) {
  DWORD process = 0;
  if (IsWindowVisible(window) && GetWindow(window, GW_OWNER) == nullptr &&
      GetWindowThreadProcessId(window, &process) != 0 && process != GetCurrentProcessId()) {
    reinterpret_cast<std::set<DWORD>*>(processes)->insert(process);
  }
  return TRUE;
}

}  // namespace

std::vector<std::string> OpenPrograms() {
  std::set<DWORD> processes;
  EnumWindows(AddProcess, reinterpret_cast<LPARAM>(&processes));
  std::vector<std::string> names;
  for (const DWORD process : processes) {
    std::string name = ProgramOfProcess(process);
    if (name != "?") names.push_back(std::move(name));
  }
  const auto before = [](const std::string& a, const std::string& b) { return AsciiLower(a) < AsciiLower(b); };
  const auto same = [](const std::string& a, const std::string& b) { return AsciiLower(a) == AsciiLower(b); };
  std::sort(names.begin(), names.end(), before);
  names.erase(std::unique(names.begin(), names.end(), same), names.end());
  return names;
}

void FrontWatchAdapter::Watch(bool on) {
  if (on == (hook_ != nullptr)) return;
  if (!on) {
    UnhookWinEvent(hook_);
    hook_ = nullptr;
    if (watching == this) watching = nullptr;
    return;
  }
  // Out of context: the event comes through this thread's message loop,
  // never into another process, and costs the mouse path nothing.
  hook_ =
      SetWinEventHook(EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND, nullptr, Changed, 0, 0, WINEVENT_OUTOFCONTEXT);
  if (hook_ != nullptr) watching = this;
}

FrontWindow FrontWatchAdapter::Current(bool withFullScreen) {
  const HWND window = GetForegroundWindow();
  return {names_.Of(window), withFullScreen && CoversMonitor(window)};
}

void CALLBACK FrontWatchAdapter::Changed(HWINEVENTHOOK, DWORD, HWND, LONG, LONG, DWORD, DWORD) {
  // The window the event names may have lost the front again already: the
  // one in front now is what counts, read by Current.
  if (watching != nullptr && watching->changed_) watching->changed_();
}

}  // namespace drovana::win32
