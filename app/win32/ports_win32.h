// The Win32 side of the core's ports: each turns one decision of the core
// into the API calls that carry it out, and decides nothing itself.
#pragma once

#include <windows.h>

#include <cstdint>
#include <span>
#include <string>

#include "actions/ports.h"
#include "common/message_box.h"
#include "recognition/gesture_timeout.h"
#include "recognition/ports.h"
#include "win32/hook_library_win32.h"

namespace drovana::win32 {

class Menus : public MenuPort {
 public:
  Handle Create() override;
  void Append(Handle menu, std::uint32_t flags, std::int32_t id, std::string_view text) override;
  void Modify(Handle menu, std::int32_t position, std::uint32_t flags, std::int32_t id, std::string_view text) override;
  std::int32_t Track(Handle menu, WindowHandle owner) override;
  void Destroy(Handle menu) override;
};

class Processes : public ProcessStarter {
 public:
  bool FileExists(std::string_view path) override;
  std::string Start(std::string_view program, std::string_view commandLine) override;
  std::string Open(std::string_view target) override;
};

class Poster : public MessagePoster {
 public:
  void Post(WindowHandle window, std::uint32_t message, std::int32_t wParam, std::int32_t lParam) override;
};

class Foreground : public ForegroundPort {
 public:
  explicit Foreground(HWND mainWindow) : mainWindow_(mainWindow) {}
  WindowHandle TakeForeground() override;
  void GiveBack(WindowHandle previous) override;

 private:
  HWND mainWindow_;
};

// The named shared memory through which other programs send requests.
class SharedMemory : public SharedView {
 public:
  SharedMemory() = default;
  ~SharedMemory() override { Release(); }
  SharedMemory(const SharedMemory&) = delete;
  SharedMemory& operator=(const SharedMemory&) = delete;

  // Creates the mapping (or opens it, if a client made it first) and maps
  // it. False, with GetLastError set, when no view could be mapped.
  bool Map();
  void Release();
  std::span<const std::uint8_t> Bytes() override;

 private:
  HANDLE mapping_ = nullptr;
  const std::uint8_t* view_ = nullptr;
  std::size_t size_ = 0;
};

// The system timer behind the gesture time-out: WM_TIMER with kTimerId
// reaches the window.
class WindowSystemTimer : public SystemTimer {
 public:
  static constexpr UINT_PTR kTimerId = 1;
  explicit WindowSystemTimer(HWND window) : window_(window) {}
  void Arm(std::int32_t milliseconds) override;
  void Disarm() override;

 private:
  HWND window_;
};

class TickClock : public Clock {
 public:
  std::int64_t NowMilliseconds() override { return static_cast<std::int64_t>(GetTickCount64()); }
};

// Message boxes under the program's name, owned by the program's active
// window or the main window while one shows (so that it waits for the
// answer), and by nothing while only the tray icon is there.
class MessageBoxesWin32 : public MessageBoxes {
 public:
  static constexpr const char* kTitle = "Drovana";
  void SetOwner(HWND owner) { owner_ = owner; }
  MessageAnswer Show(std::string_view text, MessageIcon icon, MessageButtons buttons = MessageButtons::kOk) override;

 private:
  HWND owner_ = nullptr;
};

// Text between the program's ANSI strings and the system's UTF-16 ones.
std::string AnsiText(std::wstring_view text);
std::wstring WideText(std::string_view text);

// The full path of the running program's executable (longer than MAX_PATH
// if need be); false, with the system's error code, when it cannot be had.
bool ProgramPath(std::wstring& path, DWORD& error);

// The text of a system error code, as FormatMessage words it, without the
// line break it ends with, so that it can close a sentence.
std::string SystemErrorText(DWORD error);

}  // namespace drovana::win32
