// The installer as a user runs it, silently: it installs the three
// binaries for this user with their shortcuts and Pellix's registration;
// the installed program starts from its shortcut's target and recognises a
// gesture; a second installation over it keeps the user's files; the
// uninstaller takes back all it installed and leaves those files. Starting
// at sign-in is what the last installation chose.
#include <windows.h>

#include <shlobj.h>
#include <shobjidl.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "drovana_app.h"
#include "drovana_test.h"
#include "pellix_ids.h"

namespace drovana::e2e {
namespace {

std::wstring Folder(int csidl) {
  wchar_t path[MAX_PATH] = {};
  if (FAILED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path))) return {};
  return path;
}

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The program a shortcut starts and its arguments, as the shell reads them.
struct Shortcut {
  std::wstring target;
  std::wstring arguments;
};

Shortcut ReadShortcut(const std::wstring& link) {
  Shortcut read;
  IShellLinkW* shortcut = nullptr;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                              reinterpret_cast<void**>(&shortcut)))) {
    return read;
  }
  IPersistFile* file = nullptr;
  if (SUCCEEDED(shortcut->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
    wchar_t path[MAX_PATH] = {};
    wchar_t arguments[MAX_PATH] = {};
    if (SUCCEEDED(file->Load(link.c_str(), STGM_READ)) && SUCCEEDED(shortcut->GetPath(path, MAX_PATH, nullptr, 0)) &&
        SUCCEEDED(shortcut->GetArguments(arguments, MAX_PATH))) {
      read = {path, arguments};
    }
    file->Release();
  }
  shortcut->Release();
  return read;
}

std::wstring ShortcutTarget(const std::wstring& link) { return ReadShortcut(link).target; }

// A string value of the current user's registry; nothing when missing.
std::optional<std::wstring> UserValue(const std::wstring& key, const wchar_t* name = nullptr) {
  wchar_t value[MAX_PATH] = {};
  DWORD size = sizeof value;
  if (RegGetValueW(HKEY_CURRENT_USER, key.c_str(), name, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  return std::wstring(value);
}

std::wstring ClassId(const CLSID& id) {
  wchar_t text[40] = {};
  StringFromGUID2(id, text, 40);
  return text;
}

const wchar_t* const kBinaries[] = {L"Drovana.exe", L"Drovana DLL.dll", L"Pellix.dll", L"Uninstall.exe"};

class Installer : public DrovanaTest {
 protected:
  void SetUp() override {
    CoInitialize(nullptr);
    // Where it installs when the user keeps the proposed folder.
    folder_ = Folder(CSIDL_LOCAL_APPDATA) + L"\\Programs\\Drovana\\";
    shortcuts_ = Folder(CSIDL_PROGRAMS) + L"\\Drovana\\";
    startupShortcut_ = Folder(CSIDL_STARTUP) + L"\\Drovana.lnk";
    // What an earlier run may have left: taken back as a user would.
    if (Exists(folder_ + L"Uninstall.exe")) {
      RunToEnd(L"\"" + folder_ + L"Uninstall.exe\" /S");
      ASSERT_TRUE(WaitUntil([&] { return !Exists(folder_ + L"Uninstall.exe"); }));
    }
    for (const char* file : {"patterns.ini", "externals.ini", "startup.ini", "marker.txt"}) {
      DeleteFileW((folder_ + Widen(file)).c_str());
    }
    RemoveDirectoryW(folder_.c_str());
    // Without an uninstaller to take it back, as after a run that failed
    // half-way.
    DeleteFileW(startupShortcut_.c_str());
  }
  void TearDown() override {
    DrovanaTest::TearDown();
    CoUninitialize();
  }

  // Silent, into the folder it proposes, with the installer's own switches.
  DWORD Install(const std::wstring& switches = {}) {
    return RunToEnd(L"\"" + ProgramDirectory() + L"Drovana-setup.exe\" /S" + switches);
  }

  std::wstring shortcuts_;
  std::wstring startupShortcut_;
};

TEST_F(Installer, InstallsRunsKeepsTheUsersFilesAndUninstalls) {
  ASSERT_EQ(Install(), 0U);
  for (const wchar_t* file : kBinaries) EXPECT_TRUE(Exists(folder_ + file)) << Narrow(file);
  EXPECT_EQ(ShortcutTarget(shortcuts_ + L"Drovana.lnk"), folder_ + L"Drovana.exe");
  EXPECT_EQ(ShortcutTarget(shortcuts_ + L"Uninstall Drovana.lnk"), folder_ + L"Uninstall.exe");
  EXPECT_FALSE(Exists(startupShortcut_)) << "starting with the session is a choice";
  // Pellix for other programs, for this user.
  const std::wstring tray = ClassId(pellix::kTrayClassId);
  EXPECT_EQ(UserValue(L"Software\\Classes\\CLSID\\" + tray + L"\\InprocServer32"), folder_ + L"Pellix.dll");
  EXPECT_EQ(UserValue(L"Software\\Classes\\Pellix.kvnPellix\\CLSID"), tray);
  EXPECT_EQ(UserValue(L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Drovana", L"DisplayName"),
            std::wstring(L"Drovana"));

  // The program from the shortcut's target: its icon, and a gesture.
  WriteFiles(GroupLines("Tools", 2, "0101", {{"Marker", Marker("marker.txt", "installed"), "31"}}));
  DrovanaApp& app = Start();
  ASSERT_TRUE(app.Started());
  EXPECT_TRUE(app.TrayIcon().has_value());
  ASSERT_TRUE(DrawGesture({200, 300}, {3, 1}));
  ASSERT_TRUE(WaitForMarks("marker.txt", 1));
  EXPECT_THAT(Marked("marker.txt"), testing::ElementsAre("installed"));
  ASSERT_TRUE(ExitFromTray());
  const std::string patterns = Read(L"patterns.ini");
  ASSERT_FALSE(patterns.empty());

  // The user changes the library; an installation over it keeps it.
  const std::string changed = GroupLines("Changed", 1, "2", {});
  Write(L"patterns.ini", changed);
  ASSERT_EQ(Install(), 0U);
  EXPECT_EQ(Read(L"patterns.ini"), changed);
  for (const wchar_t* file : kBinaries) EXPECT_TRUE(Exists(folder_ + file)) << Narrow(file);

  // The uninstaller runs from a copy of itself, so that it can go too.
  const std::string settings = Read(L"startup.ini");
  ASSERT_EQ(RunToEnd(L"\"" + folder_ + L"Uninstall.exe\" /S"), 0U);
  EXPECT_TRUE(WaitUntil([&] {
    for (const wchar_t* file : kBinaries) {
      if (Exists(folder_ + file)) return false;
    }
    // Its last step: the entry in the list of installed programs.
    return !Exists(shortcuts_) &&
           !UserValue(L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Drovana", L"DisplayName");
  })) << "the uninstaller left binaries, shortcuts or its entry";
  EXPECT_FALSE(UserValue(L"Software\\Classes\\Pellix.kvnPellix\\CLSID").has_value());
  EXPECT_FALSE(UserValue(L"Software\\Classes\\CLSID\\" + tray + L"\\InprocServer32").has_value());
  EXPECT_EQ(Read(L"patterns.ini"), changed);
  EXPECT_EQ(Read(L"startup.ini"), settings);
  EXPECT_TRUE(Exists(folder_ + L"externals.ini"));
}

class InstallerStartup : public Installer {
 protected:
  // Wine starts what the Startup folder holds when a session's prefix
  // boots: a shortcut a failed run left would start Drovana in the next
  // session, where it would hold the hook and stop the uninstaller.
  void TearDown() override {
    DeleteFileW(startupShortcut_.c_str());
    Installer::TearDown();
  }
};

// "Start Drovana when I sign in" after an installation is what that
// installation chose: an installation over one that chose it, with the
// option unticked, takes the shortcut away; a silent one that does not say
// keeps what the earlier one chose. The program stays installed throughout.
TEST_F(InstallerStartup, AnUpgradeLeavesTheSignInShortcutAsItChose) {
  ASSERT_EQ(Install(L" /STARTUP=1"), 0U);
  const Shortcut startup = ReadShortcut(startupShortcut_);
  EXPECT_EQ(startup.target, folder_ + L"Drovana.exe");
  EXPECT_EQ(startup.arguments, L"--tray");
  const std::string changed = GroupLines("Changed", 1, "2", {});
  Write(L"patterns.ini", changed);

  ASSERT_EQ(Install(), 0U);
  EXPECT_EQ(ShortcutTarget(startupShortcut_), folder_ + L"Drovana.exe") << "a silent upgrade that does not say";

  ASSERT_EQ(Install(L" /STARTUP=0"), 0U);
  EXPECT_FALSE(Exists(startupShortcut_)) << "unticked over an installation that had it";
  for (const wchar_t* file : kBinaries) EXPECT_TRUE(Exists(folder_ + file)) << Narrow(file);
  EXPECT_EQ(ShortcutTarget(shortcuts_ + L"Drovana.lnk"), folder_ + L"Drovana.exe");
  EXPECT_EQ(Read(L"patterns.ini"), changed);

  ASSERT_EQ(Install(), 0U);
  EXPECT_FALSE(Exists(startupShortcut_)) << "a silent upgrade that does not say";
  // A value the switch does not know is refused.
  EXPECT_EQ(Install(L" /STARTUP=yes"), 2U);
  EXPECT_FALSE(Exists(startupShortcut_));
}

}  // namespace
}  // namespace drovana::e2e
