// drovana_e2e_client.exe: a client program of Drovana for the end-to-end
// tests, registering many commands as fast as it can through
// sdk/drovana_client.h, so that two of them at once race for Drovana's one
// request buffer.
//
//   drovana_e2e_client.exe NAME COUNT FIRST-MESSAGE READY-EVENT START-EVENT
//
// It registers the application NAME with a window of its own, sets the
// named event READY-EVENT, waits for the named event START-EVENT (made by
// the test), then registers COUNT commands "Command 000", "Command 001", ...
// in the group "Group", command i with the message FIRST-MESSAGE + i,
// wParam i and lParam 0. Its exit code is the number of calls that
// returned FALSE; 1000 and up when it could not begin.
#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <cwchar>
#include <string>

#include "drovana_client.h"

namespace {

std::string Narrow(const wchar_t* text) {
  std::string narrow;
  for (; *text != L'\0'; ++text) narrow += static_cast<char>(*text);
  return narrow;
}

int Run(const wchar_t* name, int count, UINT firstMessage, const wchar_t* readyName, const wchar_t* startName) {
  HANDLE ready = OpenEventW(EVENT_MODIFY_STATE, FALSE, readyName);
  HANDLE start = OpenEventW(SYNCHRONIZE, FALSE, startName);
  if (ready == nullptr || start == nullptr) return 1001;

  // A window only to be named in the requests: Drovana posts to it only
  // when the user draws a command's gesture.
  const HWND window = CreateWindowExA(0, "STATIC", "Drovana E2E Client", 0, 0, 0, 10, 10, HWND_MESSAGE, nullptr,
                                      GetModuleHandleW(nullptr), nullptr);
  if (window == nullptr) return 1002;
  const HWND drovana = DrovanaFindMainWindow();
  if (drovana == nullptr) return 1003;
  if (!DrovanaRegisterApplication(drovana, window, Narrow(name).c_str())) return 1004;

  SetEvent(ready);
  if (WaitForSingleObject(start, 20000) != WAIT_OBJECT_0) return 1005;

  int failed = 0;
  for (int i = 0; i < count; ++i) {
    char command[32];
    std::snprintf(command, sizeof command, "Command %03d", i);
    if (!DrovanaRegisterCommand(drovana, window, "Group", command, firstMessage + static_cast<UINT>(i),
                                static_cast<WPARAM>(i), 0)) {
      ++failed;
    }
  }
  DestroyWindow(window);
  CloseHandle(ready);
  CloseHandle(start);
  return failed;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  if (arguments == nullptr || count != 6) return 1000;
  return Run(arguments[1], _wtoi(arguments[2]), static_cast<UINT>(_wtoi(arguments[3])), arguments[4], arguments[5]);
}
