// The program's binding to the hook library, "Drovana dll.dll". The file is
// loaded, and its exports looked up by name, at the first call rather than
// by the loader at start-up, so that a missing or broken library becomes an
// error that start-up can word instead of a loader dialog.
#pragma once

#include <windows.h>

#include <string>

namespace drovana::win32 {

// The result of one call into the library: what the export returned, or,
// when it could not be called, why not.
struct HookCall {
  BOOL value = FALSE;  // FALSE when the export was not called
  std::string error;   // empty when the export was called

  bool Called() const { return error.empty(); }
};

class HookLibrary {
 public:
  static constexpr const wchar_t* kFileName = L"Drovana dll.dll";

  // The file is only ever looked for in the directory of the running
  // program: never in the current directory or on the search path, where
  // anyone could plant a library of the same name.
  explicit HookLibrary(std::wstring fileName = kFileName);
  // The library stays loaded until the process ends: unloading it while its
  // hook is installed would leave the system calling into freed code.
  ~HookLibrary() = default;
  HookLibrary(const HookLibrary&) = delete;
  HookLibrary& operator=(const HookLibrary&) = delete;

  // TRUE when this call installed the hook for the target window.
  HookCall HookMe(HWND target);
  // Non-zero when an installed hook was removed.
  HookCall UnhookMe();

 private:
  // Loads the file and finds both exports; an empty result means bound.
  // Retried at every call until it succeeds.
  std::string Bind();

  std::wstring fileName_;
  HMODULE module_ = nullptr;
  BOOL(WINAPI* hookMe_)(HWND) = nullptr;
  BOOL(WINAPI* unhookMe_)() = nullptr;
};

}  // namespace drovana::win32
