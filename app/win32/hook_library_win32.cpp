#include "win32/hook_library_win32.h"

#include "win32/ports_win32.h"

#include <utility>
#include <vector>

namespace drovana::win32 {
namespace {

// The path as the ANSI text the program's message boxes show.
std::string AnsiText(const std::wstring& text) {
  if (text.empty()) return {};
  const int length =
      WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string result(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), result.data(), length, nullptr, nullptr);
  return result;
}

// The full path of the running program's executable; paths longer than
// MAX_PATH are allowed.
bool ProgramPath(std::wstring& path, DWORD& error) {
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) {
      error = GetLastError();
      return false;
    }
    if (length < buffer.size()) {
      path.assign(buffer.data(), length);
      return true;
    }
    buffer.resize(buffer.size() * 2);
  }
}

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
