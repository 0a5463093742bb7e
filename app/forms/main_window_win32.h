// frmMain on Win32, and the program around it: the window with its tree,
// view combo box, toolbar and tray icon, the display and options windows,
// and the ports that carry out what the core's MainWindow decides.
#pragma once

#include <windows.h>

#include <string>

namespace drovana::win32 {

struct StartOptions {
  std::wstring recordFile;  // --record FILE: the input as a replay trace; empty for none
  bool trayOnly = false;    // --tray: start with the main window hidden, as when started with the session
};

// Runs Drovana until its main window closes; the process's exit code.
int RunProgram(HINSTANCE instance, const StartOptions& options);

}  // namespace drovana::win32
