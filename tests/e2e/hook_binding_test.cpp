// How the program binds the hook library: from its own folder only, with
// failures that start-up can show as they are.
#include <gtest/gtest.h>

#include <string>

#include "desktop.h"
#include "win32/hook_library_win32.h"

namespace drovana::e2e {
namespace {

using win32::HookCall;
using win32::HookLibrary;

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }  // ASCII paths

// The platform's wording, which differs between Windows and Wine: the
// tests pin down how the message is composed, not the words.
std::string SystemText(DWORD code) {
  char buffer[512] = {};
  DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, buffer,
                                sizeof buffer, nullptr);
  while (length > 0 && (buffer[length - 1] == '\r' || buffer[length - 1] == '\n')) --length;
  return std::string(buffer, length);
}

// A fresh folder that the test makes the current directory and puts first
// on the search path, as a planted library would be; all undone at the end.
class ForeignFolder {
 public:
  ForeignFolder() {
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    path_ = std::wstring(temp) + L"drovana-e2e-" + std::to_wstring(GetCurrentProcessId()) + L"\\";
    CreateDirectoryW(path_.c_str(), nullptr);
    GetCurrentDirectoryW(MAX_PATH, savedDirectory_);
    const DWORD length = GetEnvironmentVariableW(L"PATH", nullptr, 0);
    savedPath_.resize(length);
    GetEnvironmentVariableW(L"PATH", savedPath_.data(), length);
    savedPath_.resize(length > 0 ? length - 1 : 0);
    SetCurrentDirectoryW(path_.c_str());
    SetEnvironmentVariableW(L"PATH", (path_ + L";" + savedPath_).c_str());
  }
  ~ForeignFolder() {
    SetCurrentDirectoryW(savedDirectory_);
    SetEnvironmentVariableW(L"PATH", savedPath_.c_str());
    for (const std::wstring& file : files_) DeleteFileW((path_ + file).c_str());
    RemoveDirectoryW(path_.c_str());
  }
  ForeignFolder(const ForeignFolder&) = delete;
  ForeignFolder& operator=(const ForeignFolder&) = delete;

  // Copies a file from the test program's folder under a new name.
  bool Plant(const std::wstring& source, const std::wstring& name) {
    files_.push_back(name);
    return CopyFileW((ProgramDirectory() + source).c_str(), (path_ + name).c_str(), FALSE) != 0;
  }

 private:
  std::wstring path_;
  wchar_t savedDirectory_[MAX_PATH] = {};
  std::wstring savedPath_;
  std::vector<std::wstring> files_;
};

TEST(HookBinding, AMissingFileIsAnErrorNamingItsPathBesideTheProgram) {
  HookLibrary library(L"absent hook.dll");

  const HookCall call = library.HookMe(nullptr);

  EXPECT_FALSE(call.Called());
  EXPECT_EQ(call.value, FALSE);
  EXPECT_EQ(call.error,
            "Cannot load " + Narrow(ProgramDirectory()) + "absent hook.dll: " + SystemText(ERROR_MOD_NOT_FOUND));
}

// Binding both exports at once: a library that could install the hook but
// never remove it is refused before HookMe runs (this one returns TRUE).
TEST(HookBinding, ALibraryWithoutUnhookMeIsAnErrorNamingTheExport) {
  HookLibrary library(L"e2e_no_unhook.dll");
  const std::string expected = "Cannot find UnhookMe in " + Narrow(ProgramDirectory()) +
                               "e2e_no_unhook.dll: " + SystemText(ERROR_PROC_NOT_FOUND);

  const HookCall hook = library.HookMe(nullptr);
  const HookCall unhook = library.UnhookMe();

  EXPECT_FALSE(hook.Called());
  EXPECT_EQ(hook.value, FALSE);
  EXPECT_EQ(hook.error, expected);
  EXPECT_FALSE(unhook.Called());
  EXPECT_EQ(unhook.error, expected);
}

TEST(HookBinding, ALibraryInTheCurrentDirectoryOrOnThePathIsNeverLoaded) {
  ForeignFolder folder;
  ASSERT_TRUE(folder.Plant(L"Drovana DLL.dll", L"planted hook.dll"));
  HookLibrary library(L"planted hook.dll");

  const HookCall call = library.UnhookMe();

  EXPECT_FALSE(call.Called());
  EXPECT_EQ(call.error,
            "Cannot load " + Narrow(ProgramDirectory()) + "planted hook.dll: " + SystemText(ERROR_MOD_NOT_FOUND));
  EXPECT_EQ(GetModuleHandleW(L"planted hook.dll"), nullptr);
}

TEST(HookBinding, TheLibraryBesideTheProgramWinsOverOneInTheCurrentDirectory) {
  ForeignFolder folder;
  // A library of the same name that lacks UnhookMe: bound by mistake, it
  // would turn the call below into an error.
  ASSERT_TRUE(folder.Plant(L"e2e_no_unhook.dll", L"Drovana dll.dll"));
  HookLibrary library;

  const HookCall call = library.UnhookMe();

  EXPECT_TRUE(call.Called()) << call.error;
  EXPECT_EQ(call.value, FALSE);  // no hook was installed
  EXPECT_NE(GetModuleHandleW((ProgramDirectory() + L"Drovana DLL.dll").c_str()), nullptr);
}

}  // namespace
}  // namespace drovana::e2e
