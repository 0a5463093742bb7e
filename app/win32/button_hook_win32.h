// The low-level mouse hook that a mouse-button trigger needs, on a thread
// of its own. Windows calls a low-level hook on the thread that installed
// it and removes it without a word when the hook keeps the system waiting,
// so this thread never waits for the program's window: it only posts to it.
//
// While it runs it is the source of every mouse event recognition sees, in
// the order they happened (the hook library's messages come only when the
// window under the pointer retrieves them). A press of the trigger is held
// back until TriggerPress decides it: a click reaches the window under the
// pointer as one, a press held still goes on as the start of a drag, a
// gesture's press and release reach no window at all. What it passes on is
// marked, and never taken for input again.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>

#include "input/button_hook.h"
#include "input/trigger_press.h"
#include "library/preferences.h"
#include "win32/front_watch_win32.h"

namespace drovana::win32 {

// What the program sends as input carries this in its extra information.
inline constexpr ULONG_PTR kDrovanaInput = 0x44524F56;  // "DROV"

class ButtonHook : public drovana::ButtonHook {
 public:
  explicit ButtonHook(HWND window) : window_(window) {}
  ~ButtonHook() override { Stop(); }
  ButtonHook(const ButtonHook&) = delete;
  ButtonHook& operator=(const ButtonHook&) = delete;

  // Installs the hook for `button`; false when it could not be. Both wait
  // for the hook's thread, which waits for nothing.
  bool Start(Trigger button) override;
  void Stop() override;
  // Sent to the hook's thread, which keeps a copy of its own: it looks at
  // the window in front at each press of the trigger.
  void PauseFor(const std::vector<std::string>& ignore, bool whenFullScreen) override;

 private:
  static DWORD WINAPI ThreadMain(void* self);
  static LRESULT CALLBACK HookProc(int code, WPARAM wParam, LPARAM lParam);
  static void CALLBACK HoldTimer(HWND, UINT, UINT_PTR, DWORD time);

  // On the hook's thread.
  LRESULT Event(WPARAM message, const MSLLHOOKSTRUCT& event);
  void Post(UINT message, POINT point);
  void Decide(TriggerPress::Verdict verdict);
  void Inject(bool down, bool up);
  bool Paused();

  HWND window_;
  HANDLE thread_ = nullptr;
  DWORD threadId_ = 0;  // for the program's thread; the hook's asks for its own
  HANDLE ready_ = nullptr;
  std::atomic<bool> installed_{false};

  // Only the hook's thread touches these.
  Trigger button_ = Trigger::kNone;
  TriggerPress press_;
  POINT last_ = {LONG_MIN, LONG_MIN};
  bool passedPress_ = false;
  UINT_PTR timer_ = 0;
  Preferences pause_;  // the ignore list and the full-screen switch
  ProgramNames names_;
};

}  // namespace drovana::win32
