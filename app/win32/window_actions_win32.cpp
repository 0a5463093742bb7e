#include "win32/window_actions_win32.h"

#include <cstring>
#include <vector>

#include "common/ascii.h"
#include "win32/button_hook_win32.h"
#include "win32/ports_win32.h"

namespace drovana::win32 {

namespace {

constexpr const char* kNoWindow = "There is no window under the pointer.";
// How long a window may take to come to the front, in milliseconds.
constexpr int kFrontWait = 500;

bool Ours(HWND window) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  return process == GetCurrentProcessId();
}

// The first top-level window, front to back, that shows at `point` and is
// not Drovana's own.
struct Below {
  POINT point;
  HWND found = nullptr;
  static BOOL CALLBACK Visit(HWND window, LPARAM self) {
    auto& below = *reinterpret_cast<Below*>(self);
    const auto extended = static_cast<DWORD>(GetWindowLongA(window, GWL_EXSTYLE));
    const bool clickThrough = (extended & WS_EX_LAYERED) != 0 && (extended & WS_EX_TRANSPARENT) != 0;
    RECT rect = {};
    if (!IsWindowVisible(window) || IsIconic(window) || clickThrough || Ours(window) || !GetWindowRect(window, &rect) ||
        !PtInRect(&rect, below.point)) {
      return TRUE;
    }
    below.found = window;
    return FALSE;
  }
};

// The top-level window the user sees at `at`, in the screen's own pixels
// (the hooks' coordinates, which a program Windows scales does not share):
// not the desktop, which is there where no window is, and not Drovana's own
// windows, which a menu brings to the front over the window it was opened
// for and which no gesture means.
HWND TopWindowAt(ScreenPoint at) {
  const POINT point{at.x, at.y};
  const HWND hit = WindowFromPhysicalPoint(point);
  HWND top = hit != nullptr ? GetAncestor(hit, GA_ROOT) : nullptr;
  if (top != nullptr && Ours(top)) {
    Below below{point};
    EnumWindows(Below::Visit, reinterpret_cast<LPARAM>(&below));
    top = below.found;
  }
  return top != GetDesktopWindow() ? top : nullptr;
}

// The shell's desktop and task bars: closing the desktop would offer to
// shut Windows down, which no window command means.
bool IsShell(HWND window) {
  if (window == GetShellWindow()) return true;
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  for (const char* shell : {"Progman", "WorkerW", "Shell_TrayWnd", "Shell_SecondaryTrayWnd"}) {
    if (std::strcmp(name, shell) == 0) return true;
  }
  return false;
}

std::string Named(HWND window) {
  char text[128] = {};
  if (GetWindowTextA(window, text, sizeof text) == 0) GetClassNameA(window, text, sizeof text);
  return Quoted(text);
}

// Keys go to the window in front, so the target must be it. Windows lets a
// program hand the foreground on only from the thread that has it, hence
// the joined input, as when Drovana takes the foreground itself.
std::string BringToFront(HWND window) {
  if (GetForegroundWindow() == window) return {};
  if (IsHungAppWindow(window)) return Named(window) + " is not responding, so no keys were sent to it.";
  const HWND foreground = GetForegroundWindow();
  const DWORD thread = foreground != nullptr ? GetWindowThreadProcessId(foreground, nullptr) : 0;
  const DWORD me = GetCurrentThreadId();
  // Joined with a hung window this thread would hang with it.
  const bool join = thread != 0 && thread != me && !IsHungAppWindow(foreground);
  if (join) AttachThreadInput(thread, me, TRUE);
  const BOOL set = SetForegroundWindow(window);
  if (join) AttachThreadInput(thread, me, FALSE);
  // Windows answers at once; Wine hands the foreground on when the
  // window's own thread next handles its messages, a moment later.
  for (int waited = 0; set && GetForegroundWindow() != window && waited < kFrontWait; waited += 10) Sleep(10);
  if (GetForegroundWindow() != window) {
    return Named(window) + " would not come to the front, so no keys were sent to it.";
  }
  return {};
}

}  // namespace

std::string SendKeyEvents(std::span<const KeyEvent> events) {
  std::vector<INPUT> inputs(events.size());
  for (std::size_t i = 0; i < events.size(); ++i) {
    KEYBDINPUT& key = inputs[i].ki;
    inputs[i].type = INPUT_KEYBOARD;
    key.wVk = events[i].key.code;
    // Programs that read scan codes (games, terminals, remote desktops)
    // see the key they expect.
    key.wScan = static_cast<WORD>(MapVirtualKeyA(events[i].key.code, MAPVK_VK_TO_VSC));
    key.dwFlags = (events[i].up ? KEYEVENTF_KEYUP : 0) | (events[i].key.extended ? KEYEVENTF_EXTENDEDKEY : 0);
    key.dwExtraInfo = kDrovanaInput;
  }
  const UINT sent = SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
  if (sent == inputs.size()) return {};
  std::string error = SystemErrorText(GetLastError());
  // Another program's input came between (a secure desktop, a blocked
  // input): what went out and pressed a key is let go.
  const std::vector<KeyEvent> releases = Unfinished(events, sent);
  if (!releases.empty()) SendKeyEvents(releases);
  return error;
}

std::string DesktopWindows::SendKeys(ScreenPoint at, std::span<const Chord> chords) {
  const HWND window = TopWindowAt(at);
  if (window == nullptr) return kNoWindow;
  std::string error = BringToFront(window);
  if (!error.empty()) return error;
  // Read as late as can be: what the user holds now is what is lifted and
  // pressed again around the keys.
  std::vector<Key> held;
  for (const Key& key : HoldableKeys()) {
    if ((GetAsyncKeyState(key.code) & 0x8000) != 0) held.push_back(key);
  }
  return SendKeyEvents(KeystrokePlan(chords, held));
}

std::string DesktopWindows::Command(ScreenPoint at, WindowCommand command) {
  const HWND window = TopWindowAt(at);
  if (window == nullptr || IsShell(window)) return kNoWindow;
  const bool topmost = (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
  const auto order = [window](HWND after) {
    return SetWindowPos(window, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE) != FALSE;
  };
  // Asked as the window's own menu asks, so that a program that minimizes
  // to the tray, or asks before it closes, does so.
  const auto ask = [window](WPARAM what) { return PostMessageA(window, WM_SYSCOMMAND, what, 0) != FALSE; };
  bool done = false;
  switch (WindowChangeFor(command, IsZoomed(window) != FALSE, topmost)) {
    case WindowChange::kMinimize:
      done = ask(SC_MINIMIZE);
      break;
    case WindowChange::kMaximize:
      done = ask(SC_MAXIMIZE);
      break;
    case WindowChange::kRestore:
      done = ask(SC_RESTORE);
      break;
    case WindowChange::kClose:
      done = ask(SC_CLOSE);
      break;
    case WindowChange::kTopmost:
      done = order(HWND_TOPMOST);
      break;
    case WindowChange::kNotTopmost:
      done = order(HWND_NOTOPMOST);
      break;
  }
  return done ? std::string() : SystemErrorText(GetLastError());
}

ScreenPoint DesktopWindows::Pointer() {
  POINT point = {};
  GetPhysicalCursorPos(&point);
  return {point.x, point.y};
}

}  // namespace drovana::win32
