// Drovana.exe: the program's entry. Its one option, `--record FILE`,
// appends every input event the program handles to FILE as a trace that
// drovana-replay runs.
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
    } else {
      const std::string usage = "Usage: Drovana.exe [--record FILE]";
      MessageBoxA(nullptr, usage.c_str(), "Drovana", MB_ICONEXCLAMATION | MB_OK);
      LocalFree(arguments);
      return 2;
    }
  }
  if (arguments != nullptr) LocalFree(arguments);
  return drovana::win32::RunProgram(instance, options);
}
