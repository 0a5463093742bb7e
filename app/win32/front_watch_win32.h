// The window in front, for pauses: which program it belongs to and whether
// it covers its monitor, read when asked; and, while watched, a call each
// time another window comes to the front.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "input/pause.h"

namespace drovana::win32 {

// The file name of the executable behind `window` ("?" when it cannot be
// read, as for a process that ended meanwhile).
std::string ProgramOf(HWND window);

// The same, read anew only when the window belongs to another process than
// the last one asked about: the window in front is looked at at every
// gesture, and mostly it is the same program's.
class ProgramNames {
 public:
  const std::string& Of(HWND window);

 private:
  DWORD process_ = 0;
  std::string name_ = "?";
};

// Whether `window` covers the whole of its monitor. The desktop and the
// shell's own windows do, and are no full-screen program; nor is a
// maximised window with a title bar (with the task bar hidden, it covers
// the monitor too).
bool CoversMonitor(HWND window);

// The programs that have visible top-level windows now, each once, sorted
// without regard to letter case; this program is not among them.
std::vector<std::string> OpenPrograms();

class FrontWatchAdapter : public FrontWatch {
 public:
  // `changed` runs on this thread, from its message loop.
  explicit FrontWatchAdapter(std::function<void()> changed) : changed_(std::move(changed)) {}
  ~FrontWatchAdapter() override { Watch(false); }
  FrontWatchAdapter(const FrontWatchAdapter&) = delete;
  FrontWatchAdapter& operator=(const FrontWatchAdapter&) = delete;

  void Watch(bool on) override;
  FrontWindow Current(bool withFullScreen) override;

 private:
  static void CALLBACK Changed(HWINEVENTHOOK hook, DWORD event, HWND window, LONG object, LONG child, DWORD thread,
                               DWORD time);

  std::function<void()> changed_;
  HWINEVENTHOOK hook_ = nullptr;
  ProgramNames names_;
};

}  // namespace drovana::win32
