// Drovana.exe: the program's entry. `--record FILE` appends every input
// event the program handles to FILE as a trace that drovana-replay runs;
// `--tray` starts with only the tray icon showing (the shortcut that starts
// Drovana with the session uses it).
#include <windows.h>

#include <shellapi.h>

#include <string>

#include "forms/main_window_win32.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  drovana::win32::StartOptions options;
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  for (int i = 1; arguments != nullptr && i < count; ++i) {
    const std::wstring argument = arguments[i];
    if (argument == L"--record" && i + 1 < count) {
      options.recordFile = arguments[++i];
    } else if (argument == L"--tray") {
      options.trayOnly = true;
    } else {
      const std::string usage = "Usage: Drovana.exe [--tray] [--record FILE]";
      MessageBoxA(nullptr, usage.c_str(), "Drovana", MB_ICONEXCLAMATION | MB_OK);
      LocalFree(arguments);
      return 2;
    }
  }
  if (arguments != nullptr) LocalFree(arguments);
  return drovana::win32::RunProgram(instance, options);
}
