// What the end-to-end tests do on the desktop: start the probe program,
// talk to its windows, and move and press the mouse through SendInput.
// Every wait has a deadline.
#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "probe_protocol.h"

namespace drovana::e2e {

// Long enough for a loaded machine, short enough that a lost message fails
// the test instead of the suite's time-out.
constexpr DWORD kWaitMilliseconds = 10000;

// Polls until the condition holds or the deadline passes; true if it held.
template <typename Condition>
[[nodiscard]] bool WaitUntil(Condition condition, DWORD milliseconds = kWaitMilliseconds) {
  const ULONGLONG deadline = GetTickCount64() + milliseconds;
  for (;;) {
    if (condition()) return true;
    if (GetTickCount64() >= deadline) return false;
    Sleep(2);
  }
}

// The folder of the running test program, with a trailing backslash.
std::wstring ProgramDirectory();

// A file's bytes; empty when it is missing.
std::string ReadFile(const std::wstring& path);
void WriteFile(const std::wstring& path, std::string_view bytes);
// The lines of a text, without their line ends (CR LF or LF).
std::vector<std::string> Lines(const std::string& text);

// Runs a program to its end; its exit code, or ~0 if it did not start or end.
DWORD RunToEnd(const std::wstring& commandLine);

// A program started by the test. The destructor ends it if it still runs.
class Process {
 public:
  explicit Process(const std::wstring& commandLine, const std::wstring& directory = {});
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  bool Started() const { return process_.hProcess != nullptr; }
  DWORD Id() const { return process_.dwProcessId; }
  bool Ended() const { return WaitForSingleObject(process_.hProcess, 0) == WAIT_OBJECT_0; }
  // Waits for the end; its exit code, or nothing after the deadline.
  std::optional<DWORD> WaitForEnd(DWORD milliseconds = kWaitMilliseconds);
  // Ends it as a crash would, and waits until it is gone.
  [[nodiscard]] bool Kill();

 private:
  PROCESS_INFORMATION process_ = {};
};

bool operator==(const ProbeRecord& a, const ProbeRecord& b);
void PrintTo(const ProbeRecord& record, std::ostream* out);

// What a window gets of a right click or drag: the press at `down`, the
// release and the context menu's request at `up`.
std::vector<ProbeRecord> RightClickRecords(POINT down, POINT up);

// One running drovana_e2e_probe.exe and its window.
class Probe {
 public:
  // Starts the probe in one of its roles (see probe.cpp) and waits for its
  // window; nullptr, with a test failure, if it does not appear.
  static std::unique_ptr<Probe> Start(const std::wstring& role, int slot = 0);
  ~Probe();  // closes the window and waits for the process; kills it if it hangs
  Probe(const Probe&) = delete;
  Probe& operator=(const Probe&) = delete;

  HWND window() const { return window_; }

  // Ends the probe as a crash would, without closing anything, and waits
  // until the process and its window are gone.
  [[nodiscard]] bool Kill();

  LRESULT Send(UINT command, WPARAM wParam = 0, LPARAM lParam = 0) const;
  LRESULT HookMe() const { return Send(kProbeHookMe); }
  LRESULT UnhookMe() const { return Send(kProbeUnhookMe); }

  std::size_t RecordCount() const;
  std::vector<ProbeRecord> Records() const;
  // Waits until the record is among those from index `from` on.
  bool WaitForRecord(const ProbeRecord& record, std::size_t from) const;
  // Every record added since the last call, once the probe has handled all
  // that was posted to it before this call. For a host, call it after the
  // pad has retrieved the last input: the hook posts while the pad
  // retrieves, so nothing the hook made of that input can arrive later.
  std::vector<ProbeRecord> NewRecords();
  // The same, moves left out.
  std::vector<ProbeRecord> NewButtonRecords();

 private:
  Probe() = default;

  PROCESS_INFORMATION process_ = {};
  HWND window_ = nullptr;
  std::size_t taken_ = 0;  // records returned by NewRecords so far
};

// The X server's buttons.
enum class MouseButton { kLeft = 1, kMiddle = 2, kRight = 3 };

// Pointer input as a mouse gives it. Each returns once the X server has
// it, false (with a test failure) if it could not be given; a move also
// waits until Wine reports the pointer at its point. The window under the
// pointer may still be retrieving what it caused: wait for that as well.
[[nodiscard]] bool MovePointer(POINT point);
[[nodiscard]] bool PressButton(MouseButton button);
[[nodiscard]] bool ReleaseButton(MouseButton button);
// A press and its release, at once.
[[nodiscard]] bool ClickButton(MouseButton button);
// A press and a move to the point, at once: a press followed by motion
// within the moment it takes, however long starting a process takes.
[[nodiscard]] bool PressAndMove(MouseButton button, POINT point);
[[nodiscard]] bool TurnWheel();  // one notch away from the user
// A key pressed and released, by its X name ("Escape", "Return", "Down",
// "shift+Home").
[[nodiscard]] bool PressKey(const std::string& name);
// A key pressed and held, or released.
[[nodiscard]] bool HoldKey(const std::string& name, bool down);
// Text typed on the keyboard into the window that has the focus.
[[nodiscard]] bool TypeText(const std::string& text);

// Moves the pointer from `from` by (dx, dy) in `steps` equal moves.
[[nodiscard]] bool Draw(POINT from, int dx, int dy, int steps);

}  // namespace drovana::e2e
