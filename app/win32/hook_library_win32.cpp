#include "win32/hook_library_win32.h"

#include "win32/ports_win32.h"

#include <utility>
#include <vector>

namespace drovana::win32 {
namespace {

std::string MissingExport(const char* name, const std::wstring& path) {
  const DWORD error = GetLastError();
  return "Cannot find " + std::string(name) + " in " + AnsiText(path) + ": " + SystemErrorText(error);
}

}  // namespace

HookLibrary::HookLibrary(std::wstring fileName) : fileName_(std::move(fileName)) {}

std::string HookLibrary::Bind() {
  if (hookMe_ != nullptr && unhookMe_ != nullptr) return {};

  std::wstring path;
  DWORD error = 0;
  if (!ProgramPath(path, error)) return "Cannot find the program's own folder: " + SystemErrorText(error);
  path.erase(path.find_last_of(L"\\/") + 1);
  path += fileName_;

  if (module_ == nullptr) {
    // With a full path, altered search order makes the library's own
    // imports resolve from its folder too; nothing comes from the current
    // directory.
    module_ = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (module_ == nullptr) {
      error = GetLastError();
      return "Cannot load " + AnsiText(path) + ": " + SystemErrorText(error);
    }
  }
  // Both at once: a library that could install the hook but never remove it
  // must not be used at all.
  FARPROC hookMe = GetProcAddress(module_, "HookMe");
  if (hookMe == nullptr) return MissingExport("HookMe", path);
  FARPROC unhookMe = GetProcAddress(module_, "UnhookMe");
  if (unhookMe == nullptr) return MissingExport("UnhookMe", path);
  hookMe_ = reinterpret_cast<BOOL(WINAPI*)(HWND)>(reinterpret_cast<void*>(hookMe));
  unhookMe_ = reinterpret_cast<BOOL(WINAPI*)()>(reinterpret_cast<void*>(unhookMe));
  return {};
}

HookCall HookLibrary::HookMe(HWND target) {
  HookCall call;
  call.error = Bind();
  if (call.Called()) call.value = hookMe_(target);
  return call;
}

HookCall HookLibrary::UnhookMe() {
  HookCall call;
  call.error = Bind();
  if (call.Called()) call.value = unhookMe_();
  return call;
}

}  // namespace drovana::win32
