// drovana_e2e_probe.exe: the stand-in windows of the end-to-end tests.
//   drovana_e2e_probe.exe host <caption> <slot>  binds the hook library, installs the hook on
//                                                request and records what the hook posts to it
//   drovana_e2e_probe.exe movedhost <caption> <slot>  the same, with the library kept off its
//                                                usual address in this process
//   drovana_e2e_probe.exe pad <caption>          an application window under the pointer, which
//                                                records its mouse messages and WM_CONTEXTMENU
//   drovana_e2e_probe.exe peekpad <caption>      the same, but it peeks at mouse input before
//                                                taking it
//   drovana_e2e_probe.exe keypad <caption>       an ordinary window, which records its key
//                                                messages and answers for its state
// The commands are in probe_protocol.h.
#include <windows.h>

#include <shellapi.h>

#include <cwchar>
#include <string>
#include <vector>

#include "probe_protocol.h"
#include "win32/hook_library_win32.h"

namespace drovana::e2e {
namespace {

enum class Role { kHost, kMovedHost, kPad, kPeekPad, kKeypad };

struct Probe {
  Role role = Role::kHost;
  win32::HookLibrary library;
  std::vector<ProbeRecord> records;
  WPARAM lastMark = 0;
  HWND cover = nullptr;

  bool IsHost() const { return role == Role::kHost || role == Role::kMovedHost; }
};

Probe* probe = nullptr;

bool Watched(UINT message) {
  if (probe->IsHost()) return message >= WM_USER && message < WM_USER + 0x10;
  if (probe->role == Role::kKeypad) {
    return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN || message == WM_SYSKEYUP;
  }
  // The context menu is what a right click is for, in most windows.
  return (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) || message == WM_CONTEXTMENU;
}

LRESULT CALLBACK ProbeWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (Watched(message)) {
    if (probe->IsHost()) {
      probe->records.push_back({message, static_cast<LONG>(wParam), static_cast<LONG>(lParam)});
    } else if (probe->role == Role::kKeypad) {
      // GetKeyState is the keyboard as it was when this message was queued.
      probe->records.push_back({message, static_cast<LONG>(wParam), (GetKeyState(VK_CONTROL) & 0x8000) != 0 ? 1 : 0});
    } else {
      // The same screen terms for every mouse message, whatever its lParam.
      const DWORD position = GetMessagePos();
      probe->records.push_back({message, static_cast<SHORT>(LOWORD(position)), static_cast<SHORT>(HIWORD(position))});
    }
    return DefWindowProcW(window, message, wParam, lParam);
  }
  switch (message) {
    case kProbeHookMe: {
      const win32::HookCall call = probe->library.HookMe(window);
      return call.Called() ? call.value : kProbeCallFailed;
    }
    case kProbeUnhookMe: {
      const win32::HookCall call = probe->library.UnhookMe();
      return call.Called() ? call.value : kProbeCallFailed;
    }
    case kProbeRecordCount:
      return static_cast<LRESULT>(probe->records.size());
    case kProbeRecordField: {
      if (wParam >= probe->records.size()) return -1;
      const ProbeRecord& record = probe->records[wParam];
      return lParam == 0 ? static_cast<LRESULT>(record.message) : lParam == 1 ? record.x : record.y;
    }
    case kProbeMark:
      probe->lastMark = wParam;
      return 0;
    case kProbeLastMark:
      return static_cast<LRESULT>(probe->lastMark);
    case kProbeCover:
      // A window appearing or vanishing under the pointer makes the system
      // send the window then under it a move at the unchanged position.
      if (probe->cover != nullptr) {
        DestroyWindow(probe->cover);
        probe->cover = nullptr;
      } else {
        POINT cursor;
        GetCursorPos(&cursor);
        probe->cover =
            CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, kProbeWindowClass, L"cover", WS_POPUP, cursor.x - 10,
                            cursor.y - 10, 20, 20, window, nullptr, GetModuleHandleW(nullptr), nullptr);
        ShowWindow(probe->cover, SW_SHOWNOACTIVATE);
      }
      return 0;
    case kProbeFullScreen: {
      // As a program's own full-screen key does it: the window in front
      // changes size, and nothing else comes to the front.
      RECT rect;
      GetWindowRect(window, &rect);
      const bool covers = rect.left <= 0 && rect.top <= 0;
      const RECT to = covers ? kPadRect : RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
      SetWindowPos(window, HWND_TOPMOST, to.left, to.top, to.right - to.left, to.bottom - to.top, SWP_NOACTIVATE);
      return covers ? 0 : 1;
    }
    case kProbeWindowState:
      return (IsIconic(window) ? kProbeMinimized : 0) | (IsZoomed(window) ? kProbeMaximized : 0) |
             ((GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0 ? kProbeTopmost : 0);
    case kProbeRestore:
      ShowWindow(window, SW_RESTORE);
      SetWindowPos(window, HWND_NOTOPMOST, kKeypadRect.left, kKeypadRect.top, kKeypadRect.right - kKeypadRect.left,
                   kKeypadRect.bottom - kKeypadRect.top, SWP_NOACTIVATE);
      return 0;
    case kProbeLibraryBase:
      return reinterpret_cast<LRESULT>(GetModuleHandleW(win32::HookLibrary::kFileName));
    case WM_DESTROY:
      if (window != probe->cover) PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

// Takes the address range that the hook library's file asks for, so that
// the system has to map the library elsewhere in this process.
bool ReserveLibraryAddress() {
  wchar_t path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring file(path, length);
  file = file.substr(0, file.find_last_of(L'\\') + 1) + win32::HookLibrary::kFileName;

  HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  IMAGE_DOS_HEADER dos = {};
  IMAGE_NT_HEADERS32 nt = {};
  DWORD read = 0;
  const bool ok = ReadFile(handle, &dos, sizeof dos, &read, nullptr) && read == sizeof dos &&
                  SetFilePointer(handle, dos.e_lfanew, nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER &&
                  ReadFile(handle, &nt, sizeof nt, &read, nullptr) && read == sizeof nt;
  CloseHandle(handle);
  if (!ok) return false;
  return VirtualAlloc(reinterpret_cast<void*>(static_cast<ULONG_PTR>(nt.OptionalHeader.ImageBase)),
                      nt.OptionalHeader.SizeOfImage, MEM_RESERVE, PAGE_NOACCESS) != nullptr;
}

int Run(Role role, const wchar_t* caption, int slot) {
  if (role == Role::kMovedHost && !ReserveLibraryAddress()) return 4;

  Probe state;
  state.role = role;
  probe = &state;

  WNDCLASSW windowClass = {};
  windowClass.lpfnWndProc = ProbeWindowProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  windowClass.lpszClassName = kProbeWindowClass;  // no CS_DBLCLKS: a second press stays a press
  if (RegisterClassW(&windowClass) == 0) return 2;

  HWND window = nullptr;
  if (state.IsHost()) {
    // Shown without taking the focus from the pad, which must get the
    // wheel: the wheel goes to the focus window, not to the one under the
    // pointer.
    window = CreateWindowExW(0, kProbeWindowClass, caption, WS_OVERLAPPEDWINDOW, kHostLeft,
                             kHostTop + slot * (kHostHeight + 10), kHostWidth, kHostHeight, nullptr, nullptr,
                             windowClass.hInstance, nullptr);
    if (window != nullptr) ShowWindow(window, SW_SHOWNOACTIVATE);
  } else if (role == Role::kKeypad) {
    window = CreateWindowExW(0, kProbeWindowClass, caption, WS_OVERLAPPEDWINDOW | WS_VISIBLE, kKeypadRect.left,
                             kKeypadRect.top, kKeypadRect.right - kKeypadRect.left,
                             kKeypadRect.bottom - kKeypadRect.top, nullptr, nullptr, windowClass.hInstance, nullptr);
  } else {
    window = CreateWindowExW(WS_EX_TOPMOST, kProbeWindowClass, caption, WS_POPUP | WS_BORDER | WS_VISIBLE,
                             kPadRect.left, kPadRect.top, kPadRect.right - kPadRect.left,
                             kPadRect.bottom - kPadRect.top, nullptr, nullptr, windowClass.hInstance, nullptr);
    if (window != nullptr) SetForegroundWindow(window);
  }
  if (window == nullptr) return 3;

  MSG message;
  for (;;) {
    MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    if (role == Role::kPeekPad) {
      // A look without taking: the hook sees the event first as a peek
      // (HC_NOREMOVE), then again when the loop below removes it.
      PeekMessageW(&message, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_NOREMOVE);
    }
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) return static_cast<int>(message.wParam);
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
}

}  // namespace
}  // namespace drovana::e2e

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  using drovana::e2e::Role;
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  if (arguments == nullptr || count < 3) return 1;
  const std::wstring role = arguments[1];
  const int slot = count > 3 ? _wtoi(arguments[3]) : 0;
  if (role == L"host") return drovana::e2e::Run(Role::kHost, arguments[2], slot);
  if (role == L"movedhost") return drovana::e2e::Run(Role::kMovedHost, arguments[2], slot);
  if (role == L"pad") return drovana::e2e::Run(Role::kPad, arguments[2], 0);
  if (role == L"peekpad") return drovana::e2e::Run(Role::kPeekPad, arguments[2], 0);
  if (role == L"keypad") return drovana::e2e::Run(Role::kKeypad, arguments[2], 0);
  return 1;
}
