#include "win32/ports_win32.h"

#include <shellapi.h>

#include <vector>

#include "actions/external.h"

namespace drovana::win32 {

namespace {

HWND ToWindow(WindowHandle window) { return reinterpret_cast<HWND>(static_cast<INT_PTR>(window)); }
WindowHandle FromWindow(HWND window) { return static_cast<WindowHandle>(reinterpret_cast<INT_PTR>(window)); }
HMENU ToMenu(MenuPort::Handle menu) { return reinterpret_cast<HMENU>(menu); }

}  // namespace

MenuPort::Handle Menus::Create() { return reinterpret_cast<Handle>(::CreatePopupMenu()); }

void Menus::Append(Handle menu, std::uint32_t flags, std::int32_t id, std::string_view text) {
  ::AppendMenuA(ToMenu(menu), flags, static_cast<UINT_PTR>(id), std::string(text).c_str());
}

void Menus::Modify(Handle menu, std::int32_t position, std::uint32_t flags, std::int32_t id, std::string_view text) {
  ::ModifyMenuA(ToMenu(menu), static_cast<UINT>(position), flags, static_cast<UINT_PTR>(id), std::string(text).c_str());
}

std::int32_t Menus::Track(Handle menu, WindowHandle owner) {
  POINT point = {};
  GetCursorPos(&point);
  // A menu whose owner is not the foreground window does not close when the
  // user clicks elsewhere.
  SetForegroundWindow(ToWindow(owner));
  const BOOL chosen = ::TrackPopupMenu(ToMenu(menu), TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, point.x, point.y,
                                       0, ToWindow(owner), nullptr);
  // Without a message after the menu the owner's next click reopens it or
  // is lost, a long-standing quirk of menus shown for a background window.
  PostMessageA(ToWindow(owner), WM_NULL, 0, 0);
  return static_cast<std::int32_t>(chosen);
}

void Menus::Destroy(Handle menu) { ::DestroyMenu(ToMenu(menu)); }

bool Processes::FileExists(std::string_view path) {
  const DWORD attributes = GetFileAttributesA(std::string(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::string Processes::Start(std::string_view program, std::string_view commandLine) {
  std::string application(program);
  std::string command(commandLine);  // CreateProcessA may write into it
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION process = {};
  if (!CreateProcessA(application.empty() ? nullptr : application.c_str(), command.data(), nullptr, nullptr, FALSE, 0,
                      nullptr, nullptr, &startup, &process)) {
    return SystemErrorText(GetLastError());
  }
  // Nothing waits for the process.
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return {};
}

std::string Processes::Open(std::string_view target) {
  const std::string file(target);
  SHELLEXECUTEINFOA open = {};
  open.cbSize = sizeof open;
  // The shell's own error box would come on top of Drovana's; and the
  // call returns once the link is handed on, not when it opened.
  open.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
  open.lpFile = file.c_str();
  open.nShow = SW_SHOWNORMAL;
  if (!ShellExecuteExA(&open)) return SystemErrorText(GetLastError());
  return {};
}

void Poster::Post(WindowHandle window, std::uint32_t message, std::int32_t wParam, std::int32_t lParam) {
  PostMessageA(ToWindow(window), message, static_cast<WPARAM>(static_cast<UINT32>(wParam)),
               static_cast<LPARAM>(lParam));
}

WindowHandle Foreground::TakeForeground() {
  // The system lets a program take the foreground only from the thread that
  // has it, so the two threads' input is joined for the moment it takes.
  // A window that has stopped answering would make this thread wait with
  // it while the queues are joined, and with it the tray, the menus and
  // every request: then the foreground is only asked for, not taken.
  HWND foreground = GetForegroundWindow();
  const DWORD thread = GetWindowThreadProcessId(foreground, nullptr);
  const DWORD me = GetCurrentThreadId();
  const bool join = thread != 0 && thread != me && !IsHungAppWindow(foreground);
  if (join) AttachThreadInput(thread, me, TRUE);
  const HWND previous = GetForegroundWindow();
  SetForegroundWindow(mainWindow_);
  if (join) AttachThreadInput(thread, me, FALSE);
  return FromWindow(previous);
}

void Foreground::GiveBack(WindowHandle previous) { SetForegroundWindow(ToWindow(previous)); }

void SharedMemory::Release() {
  if (view_ != nullptr) UnmapViewOfFile(view_);
  if (mapping_ != nullptr) CloseHandle(mapping_);
  view_ = nullptr;
  mapping_ = nullptr;
  size_ = 0;
}

bool SharedMemory::Map() {
  mapping_ = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kSharedMemorySize, kSharedMemoryName);
  if (mapping_ == nullptr) return false;
  view_ = static_cast<const std::uint8_t*>(MapViewOfFile(mapping_, FILE_MAP_ALL_ACCESS, 0, 0, 0));
  if (view_ == nullptr) return false;
  // A client may have created the mapping first, and smaller than ours:
  // requests are read only within the view the system really mapped.
  MEMORY_BASIC_INFORMATION region = {};
  size_ = VirtualQuery(view_, &region, sizeof region) != 0 ? region.RegionSize : 0;
  return true;
}

std::span<const std::uint8_t> SharedMemory::Bytes() { return {view_, view_ != nullptr ? size_ : 0}; }

void WindowSystemTimer::Arm(std::int32_t milliseconds) {
  // SetTimer on a running timer starts its interval anew.
  SetTimer(window_, kTimerId, static_cast<UINT>(milliseconds), nullptr);
}

void WindowSystemTimer::Disarm() { KillTimer(window_, kTimerId); }

MessageAnswer MessageBoxesWin32::Show(std::string_view text, MessageIcon icon, MessageButtons buttons) {
  UINT flags = buttons == MessageButtons::kYesNoCancel ? MB_YESNOCANCEL : MB_OK;
  switch (icon) {
    case MessageIcon::kCritical:
      flags |= MB_ICONSTOP;
      break;
    case MessageIcon::kQuestion:
      flags |= MB_ICONQUESTION;
      break;
    case MessageIcon::kExclamation:
      flags |= MB_ICONEXCLAMATION;
      break;
    case MessageIcon::kInformation:
      flags |= MB_ICONINFORMATION;
      break;
    case MessageIcon::kNone:
      break;
  }
  // The window the user works in owns the box: an editor or the options
  // window over the main window, or the main window itself.
  HWND owner = GetActiveWindow();
  if (owner == nullptr || !IsWindowVisible(owner))
    owner = owner_ != nullptr && IsWindowVisible(owner_) ? owner_ : nullptr;
  // Without a visible owner the box would open behind whatever the user
  // is working in.
  if (owner == nullptr) flags |= MB_SETFOREGROUND | MB_TOPMOST;
  switch (MessageBoxA(owner, std::string(text).c_str(), kTitle, flags)) {
    case IDYES:
      return MessageAnswer::kYes;
    case IDNO:
      return MessageAnswer::kNo;
    case IDCANCEL:
      return MessageAnswer::kCancel;
    default:
      return MessageAnswer::kOk;
  }
}

std::string AnsiText(std::wstring_view text) {
  if (text.empty()) return {};
  const int length =
      WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string result(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), result.data(), length, nullptr, nullptr);
  return result;
}

std::wstring WideText(std::string_view text) {
  if (text.empty()) return {};
  const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring result(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), result.data(), length);
  return result;
}

bool ProgramPath(std::wstring& path, DWORD& error) {
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) {
      error = GetLastError();
      return false;
    }
    if (length < buffer.size()) {
      path.assign(buffer.data(), length);
      return true;
    }
    buffer.resize(buffer.size() * 2);
  }
}

std::string SystemErrorText(DWORD error) {
  char* text = nullptr;
  const DWORD length =
      FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string result;
  if (length != 0 && text != nullptr) result.assign(text, length);
  if (text != nullptr) LocalFree(text);
  while (!result.empty() && (result.back() == '\r' || result.back() == '\n' || result.back() == ' ')) result.pop_back();
  if (result.empty()) result = "Error " + std::to_string(error) + ".";
  return result;
}

}  // namespace drovana::win32
