// Pellix under Wine: a host creates the controls by ProgID after regsvr32,
// and from the library beside it without registration; the user points at
// and clicks the tray icon and the link with the real mouse, and the tests
// look at the notification area's pixels, the shell's tool tip and the
// windows the library makes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "about_box.h"
#include "desktop.h"
#include "members.h"
#include "pellix_ids.h"
#include "pellix_protocol.h"
#include "screen.h"

namespace drovana::e2e {

struct HostRecord {
  LONG id;
  LONG button;
  LONG x;
  LONG y;
  LONG shift;
};

bool operator==(const HostRecord& a, const HostRecord& b) {
  return a.id == b.id && a.button == b.button && a.x == b.x && a.y == b.y && a.shift == b.shift;
}

void PrintTo(const HostRecord& r, std::ostream* out) {
  *out << "{" << r.id << ", " << r.button << ", " << r.x << ", " << r.y << ", " << r.shift << "}";
}

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace tray = pellix::tray;
namespace link = pellix::link;

constexpr LONG kLeftDown = 513;
constexpr LONG kLeftUp = 514;

int DotsPerInch() {
  const HDC screen = GetDC(nullptr);
  const int dots = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  return dots;
}

LONG Twips(LONG pixels) { return pixels * 1440 / DotsPerInch(); }

std::wstring LibraryPath() { return ProgramDirectory() + pellix::kLibraryFileName; }
DWORD Regsvr32(const std::wstring& options) {
  return RunToEnd(L"regsvr32.exe " + options + L" \"" + LibraryPath() + L"\"");
}

// A value of HKEY_CLASSES_ROOT; nothing if the key or value is missing.
std::optional<std::wstring> ClassesValue(const std::wstring& key, const wchar_t* name = nullptr) {
  wchar_t value[MAX_PATH] = {};
  DWORD size = sizeof value;
  if (RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), name, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  return std::wstring(value);
}

std::wstring GuidText(const GUID& guid) {
  wchar_t text[40] = {};
  StringFromGUID2(guid, text, 40);
  return text;
}

std::string Narrow(const std::wstring& text) {
  std::string out;
  for (const wchar_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

// ---- The host.

class PellixHost {
 public:
  static std::unique_ptr<PellixHost> Start(const std::wstring& role) {
    static int started = 0;
    const std::wstring caption =
        L"Pellix e2e " + role + L" " + std::to_wstring(GetCurrentProcessId()) + L"." + std::to_wstring(++started);
    std::wstring commandLine = L"\"" + ProgramDirectory() + L"pellix_e2e_host.exe\" " + role + L" \"" + caption + L"\"";
    std::unique_ptr<PellixHost> host(new PellixHost);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &host->process_)) {
      ADD_FAILURE() << "cannot start the host, error " << GetLastError();
      return nullptr;
    }
    if (!WaitUntil([&] {
          host->window_ = FindWindowW(kPellixHostClass, caption.c_str());
          return host->window_ != nullptr || WaitForSingleObject(host->process_.hProcess, 0) == WAIT_OBJECT_0;
        }) ||
        host->window_ == nullptr) {
      ADD_FAILURE() << "the host's window did not appear";
      return nullptr;
    }
    return host;
  }

  ~PellixHost() {
    if (window_ != nullptr) PostMessageW(window_, WM_CLOSE, 0, 0);
    if (process_.hProcess == nullptr) return;
    if (WaitForSingleObject(process_.hProcess, kWaitMilliseconds) != WAIT_OBJECT_0) {
      ADD_FAILURE() << "the host did not end; killing it";
      TerminateProcess(process_.hProcess, 1);
      WaitForSingleObject(process_.hProcess, kWaitMilliseconds);
    }
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
  }
  PellixHost(const PellixHost&) = delete;
  PellixHost& operator=(const PellixHost&) = delete;

  HWND window() const { return window_; }
  DWORD processId() const { return process_.dwProcessId; }

  LRESULT Send(UINT command, WPARAM wParam = 0, LPARAM lParam = 0) const {
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(window_, command, wParam, lParam, SMTO_NORMAL, kWaitMilliseconds, &result)) {
      ADD_FAILURE() << "the host did not answer command 0x" << std::hex << command;
      return E_FAIL;
    }
    return static_cast<LRESULT>(result);
  }
  HRESULT Call(pellix::DispId method) const { return static_cast<HRESULT>(Send(kPellixCallTray, 0, method)); }

  LRESULT SendText(PellixCopyData code, const std::wstring& text) const {
    COPYDATASTRUCT data = {code, static_cast<DWORD>(text.size() * sizeof(wchar_t)), const_cast<wchar_t*>(text.data())};
    return Send(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
  }

  std::wstring Text(PellixText which) const {
    EXPECT_EQ(Send(kPellixGetText, which), S_OK);
    wchar_t text[512] = {};
    DWORD_PTR length = 0;
    SendMessageTimeoutW(GetDlgItem(window_, kPellixResultBox), WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text),
                        SMTO_NORMAL, kWaitMilliseconds, &length);
    return text;
  }

  std::vector<HostRecord> Records() const {
    std::vector<HostRecord> records;
    const LRESULT count = Send(kPellixRecordCount);
    for (LRESULT i = 0; i < count; ++i) {
      const auto field = [&](PellixField f) { return static_cast<LONG>(Send(kPellixRecordField, i, f)); };
      records.push_back(
          {field(kPellixId), field(kPellixButton), field(kPellixX), field(kPellixY), field(kPellixShift)});
    }
    return records;
  }

  bool WaitForRecord(const HostRecord& record) const {
    return WaitUntil([&] {
      const auto records = Records();
      return std::find(records.begin(), records.end(), record) != records.end();
    });
  }

  // The records without the events of mere pointer motion.
  std::vector<HostRecord> RecordsBesidesMoves(LONG moveId, LONG moveButton) const {
    std::vector<HostRecord> records = Records();
    std::erase_if(records,
                  [&](const HostRecord& r) { return r.id == moveId && (moveButton < 0 || r.button == moveButton); });
    return records;
  }

 private:
  PellixHost() = default;
  PROCESS_INFORMATION process_ = {};
  HWND window_ = nullptr;
};

HostRecord TrayMove(LONG message) { return {tray::kMouseMove, message, Twips(message), 0, 0}; }
HostRecord TrayClick(LONG message) { return {tray::kMouseClick, message, 0, 0, 0}; }

// A left click at the point: press, wait for the shell's callback to reach
// the host, release, wait again.
void ClickTrayIcon(const PellixHost& host, POINT point) {
  ASSERT_TRUE(MovePointer(point));
  ASSERT_TRUE(PressButton(MouseButton::kLeft));
  ASSERT_TRUE(host.WaitForRecord(TrayClick(kLeftDown))) << "the press did not reach the host";
  ASSERT_TRUE(ReleaseButton(MouseButton::kLeft));
  ASSERT_TRUE(host.WaitForRecord(TrayClick(kLeftUp))) << "the release did not reach the host";
}

// The user's story in both ways of creating the control: the host sets the
// tool tip and adds the icon, which shows the host window's icon; a left
// click raises MouseMove and MouseClick with 513, then both with 514; a
// mere move raises only MouseMove with 512; RemoveFromTray takes the icon
// away. Each caller clicks at its own offset, so that two runs never make a
// double-click.
void ClickStory(const std::wstring& role, LONG offset, const wchar_t* screenshot) {
  auto host = PellixHost::Start(role);
  ASSERT_NE(host, nullptr);
  ASSERT_EQ(host->Send(kPellixCreate), S_OK);
  ASSERT_EQ(host->SendText(kPellixPutToolTip, L"Drovana v2.2"), S_OK);
  ASSERT_EQ(host->Call(tray::kAddToTray), S_OK);

  const std::optional<POINT> icon = WaitForOneIcon(kPellixWindowIconColour);
  ASSERT_TRUE(icon.has_value()) << "the host window's icon did not appear in the notification area";
  EXPECT_EQ(ToolTipAt(*icon), L"Drovana v2.2");
  if (screenshot != nullptr) SaveScreenshot(screenshot);

  ClickTrayIcon(*host, {icon->x + offset, icon->y});
  EXPECT_THAT(host->RecordsBesidesMoves(tray::kMouseMove, 512),
              ElementsAre(TrayMove(kLeftDown), TrayClick(kLeftDown), TrayMove(kLeftUp), TrayClick(kLeftUp)));
  const std::vector<HostRecord> all = host->Records();
  EXPECT_NE(std::find(all.begin(), all.end(), TrayMove(512)), all.end()) << "pointing at the icon is a move";

  ASSERT_EQ(host->Call(tray::kRemoveFromTray), S_OK);
  EXPECT_TRUE(WaitForNoIcon(kPellixWindowIconColour)) << "RemoveFromTray left the icon";
  EXPECT_TRUE(MovePointer({icon->x - 300, icon->y - 300}));
}

// ---- Registration.

class PellixRegistered : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(Regsvr32(L"/s"), 0U) << "regsvr32 failed"; }
  void TearDown() override { EXPECT_EQ(Regsvr32(L"/u /s"), 0U) << "regsvr32 /u failed"; }
};

TEST(PellixRegistration, RegsvrWritesBothClassesAndTheirProgIdsAndUnregisteringRemovesThem) {
  struct Class {
    const CLSID& id;
    const wchar_t* progId;
  };
  const Class classes[] = {{pellix::kTrayClassId, pellix::kTrayProgId}, {pellix::kLinkClassId, pellix::kLinkProgId}};

  ASSERT_EQ(Regsvr32(L"/s"), 0U);
  for (const Class& c : classes) {
    const std::wstring key = L"CLSID\\" + GuidText(c.id);
    EXPECT_EQ(ClassesValue(std::wstring(c.progId) + L"\\CLSID"), GuidText(c.id)) << Narrow(c.progId);
    EXPECT_EQ(ClassesValue(key + L"\\ProgID"), c.progId);
    const auto server = ClassesValue(key + L"\\InprocServer32");
    ASSERT_TRUE(server.has_value());
    EXPECT_EQ(_wcsicmp(server->c_str(), LibraryPath().c_str()), 0) << Narrow(*server);
    EXPECT_EQ(ClassesValue(key + L"\\InprocServer32", L"ThreadingModel"), L"Apartment");
    CLSID found = {};
    EXPECT_EQ(CLSIDFromProgID(c.progId, &found), S_OK);
    EXPECT_TRUE(IsEqualCLSID(found, c.id));
  }

  ASSERT_EQ(Regsvr32(L"/u /s"), 0U);
  for (const Class& c : classes) {
    EXPECT_FALSE(ClassesValue(std::wstring(c.progId) + L"\\CLSID").has_value()) << Narrow(c.progId);
    EXPECT_FALSE(ClassesValue(L"CLSID\\" + GuidText(c.id) + L"\\InprocServer32").has_value());
    CLSID found = {};
    EXPECT_NE(CLSIDFromProgID(c.progId, &found), S_OK);
  }
  EXPECT_EQ(Regsvr32(L"/u /s"), 0U) << "unregistering twice";
}

// The registry refuses a key below a volatile one that is not volatile
// itself: a volatile "Pellix.NavLink" makes the last class's registration
// fail after everything before it was written.
TEST(PellixRegistration, ARegistrationThatFailsPartWayLeavesNothingBehind) {
  ASSERT_EQ(Regsvr32(L"/u /s"), 0U);
  const std::wstring blocked = pellix::kLinkProgId;
  RegDeleteTreeW(HKEY_CLASSES_ROOT, blocked.c_str());
  // Whatever happens, the next test finds the registry clean.
  struct CleanUp {
    const std::wstring& blocked;
    ~CleanUp() {
      RegDeleteTreeW(HKEY_CLASSES_ROOT, blocked.c_str());
      Regsvr32(L"/u /s");
    }
  } cleanUp{blocked};
  HKEY key = nullptr;
  DWORD disposition = 0;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, blocked.c_str(), 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS,
                            nullptr, &key, &disposition),
            ERROR_SUCCESS);
  HKEY child = nullptr;
  const LONG lasting = RegCreateKeyExW(key, L"Probe", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &child, nullptr);
  if (child != nullptr) RegCloseKey(child);
  RegCloseKey(key);
  ASSERT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
  ASSERT_EQ(lasting, ERROR_CHILD_MUST_BE_VOLATILE) << "the registry takes a lasting key below a volatile one";

  EXPECT_NE(Regsvr32(L"/s"), 0U) << "the registration did not fail";
  for (const CLSID* id : {&pellix::kTrayClassId, &pellix::kLinkClassId}) {
    HKEY left = nullptr;
    EXPECT_NE(RegOpenKeyExW(HKEY_CLASSES_ROOT, (L"CLSID\\" + GuidText(*id)).c_str(), 0, KEY_READ, &left), ERROR_SUCCESS)
        << Narrow(GuidText(*id)) << " was left";
    if (left != nullptr) RegCloseKey(left);
  }
  HKEY trayProgId = nullptr;
  EXPECT_NE(RegOpenKeyExW(HKEY_CLASSES_ROOT, pellix::kTrayProgId, 0, KEY_READ, &trayProgId), ERROR_SUCCESS)
      << "Pellix.kvnPellix was left";
  if (trayProgId != nullptr) RegCloseKey(trayProgId);
  EXPECT_FALSE(ClassesValue(blocked).has_value()) << "the blocked key's value was left";
  CLSID found = {};
  EXPECT_NE(CLSIDFromProgID(pellix::kTrayProgId, &found), S_OK);
}

using PellixTrayByProgId = PellixRegistered;

TEST_F(PellixTrayByProgId, AClickOnTheIconReachesTheHostAndRemoveTakesTheIconAway) {
  ClickStory(L"progid", -4, nullptr);
}

// ---- Without registration, as Drovana creates it.

TEST(PellixTrayWithoutRegistration, AClickOnTheIconReachesTheHostAndRemoveTakesTheIconAway) {
  ClickStory(L"noreg", 3, L"pellix-tray.bmp");
}

TEST(PellixTrayWithoutRegistration, TheToolTipReachesTheShellOnlyByAddOrUpdateAndIsCut) {
  auto host = PellixHost::Start(L"noreg");
  ASSERT_NE(host, nullptr);
  ASSERT_EQ(host->Send(kPellixCreate), S_OK);
  const std::wstring seventy = L"0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ-=+*/!?#";
  ASSERT_EQ(seventy.size(), 70U);
  ASSERT_EQ(host->SendText(kPellixPutToolTip, seventy), S_OK);
  EXPECT_EQ(host->Text(kPellixToolTipText), seventy) << "the property keeps the whole text";
  ASSERT_EQ(host->Call(tray::kAddToTray), S_OK);
  const std::optional<POINT> icon = WaitForOneIcon(kPellixWindowIconColour);
  ASSERT_TRUE(icon.has_value());
  EXPECT_EQ(ToolTipAt(*icon), seventy.substr(0, 63));

  ASSERT_EQ(host->SendText(kPellixPutToolTip, L"Changed"), S_OK);
  EXPECT_EQ(ToolTipAt(*icon), seventy.substr(0, 63)) << "a new tool tip shows before UpdateTray";
  ASSERT_EQ(host->Call(tray::kUpdateTray), S_OK);
  EXPECT_EQ(ToolTipAt(*icon), L"Changed");
  ASSERT_EQ(host->Call(tray::kRemoveFromTray), S_OK);
  EXPECT_TRUE(WaitForNoIcon(kPellixWindowIconColour));
  EXPECT_TRUE(MovePointer({icon->x - 300, icon->y - 300}));
}

TEST(PellixTrayWithoutRegistration, OnlyAnIconIsTakenAndTheShellShowsItOnUpdate) {
  auto host = PellixHost::Start(L"noreg");
  ASSERT_NE(host, nullptr);
  ASSERT_EQ(host->Send(kPellixCreate), S_OK);
  ASSERT_EQ(host->SendText(kPellixPutToolTip, L"Icons"), S_OK);
  ASSERT_EQ(host->Call(tray::kAddToTray), S_OK);
  const std::optional<POINT> icon = WaitForOneIcon(kPellixWindowIconColour);
  ASSERT_TRUE(icon.has_value());

  const LRESULT windowIcon = host->Send(kPellixIconHandle);
  ASSERT_EQ(host->Send(kPellixSetIcon, kPellixGreenIcon), S_OK);
  const LRESULT green = host->Send(kPellixIconHandle);
  EXPECT_NE(green, windowIcon);
  // Not shown until UpdateTray. By the time the shell shows a tool tip it
  // has painted whatever it was told before.
  EXPECT_EQ(ToolTipAt(*icon), L"Icons");
  EXPECT_TRUE(MovePointer({icon->x - 300, icon->y - 300}));
  EXPECT_EQ(TrayIcons(kPellixWindowIconColour).size(), 1U);
  EXPECT_THAT(TrayIcons(kPellixGreenColour), IsEmpty());
  ASSERT_EQ(host->Call(tray::kUpdateTray), S_OK);
  EXPECT_TRUE(WaitForOneIcon(kPellixGreenColour).has_value());
  EXPECT_TRUE(WaitForNoIcon(kPellixWindowIconColour));

  // A bitmap is ignored without an error: the icon stays green.
  ASSERT_EQ(host->Send(kPellixSetIcon, kPellixYellowBitmap), S_OK);
  EXPECT_EQ(host->Send(kPellixIconHandle), green);
  ASSERT_EQ(host->Call(tray::kUpdateTray), S_OK);
  ASSERT_EQ(host->Call(tray::kRemoveFromTray), S_OK);
  ASSERT_TRUE(WaitForNoIcon(kPellixGreenColour));
  ASSERT_EQ(host->Call(tray::kAddToTray), S_OK);
  EXPECT_TRUE(WaitForOneIcon(kPellixGreenColour).has_value()) << "the bitmap replaced the icon";
  EXPECT_THAT(TrayIcons(kPellixYellowColour), IsEmpty());
  ASSERT_EQ(host->Call(tray::kRemoveFromTray), S_OK);
  EXPECT_TRUE(WaitForNoIcon(kPellixGreenColour));
}

// The control's own window: the tray control's, in the host's process.
HWND TrayControlWindow(const PellixHost& host) {
  HWND window = nullptr;
  while ((window = FindWindowExW(nullptr, window, pellix::kTrayWindowClass, nullptr)) != nullptr) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == host.processId()) return window;
  }
  return nullptr;
}

TEST(PellixTrayWithoutRegistration, TheIconComesBackWhenTheShellAnnouncesARestart) {
  auto host = PellixHost::Start(L"noreg");
  ASSERT_NE(host, nullptr);
  ASSERT_EQ(host->Send(kPellixCreate), S_OK);
  ASSERT_EQ(host->SendText(kPellixPutToolTip, L"Still here"), S_OK);
  ASSERT_EQ(host->Call(tray::kAddToTray), S_OK);
  ASSERT_TRUE(WaitForOneIcon(kPellixWindowIconColour).has_value());
  const HWND control = TrayControlWindow(*host);
  ASSERT_NE(control, nullptr);
  EXPECT_FALSE(IsWindowVisible(control));

  // A restarted shell has forgotten the icon, and says so.
  NOTIFYICONDATAW forget = {};
  forget.cbSize = sizeof forget;
  forget.hWnd = control;
  forget.uID = 0;
  ASSERT_TRUE(Shell_NotifyIconW(NIM_DELETE, &forget));
  ASSERT_TRUE(WaitForNoIcon(kPellixWindowIconColour));
  PostMessageW(control, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
  const std::optional<POINT> icon = WaitForOneIcon(kPellixWindowIconColour);
  ASSERT_TRUE(icon.has_value()) << "the icon was not added again";
  EXPECT_EQ(ToolTipAt(*icon), L"Still here");
  EXPECT_TRUE(MovePointer({icon->x - 300, icon->y - 300}));

  // Out of the tray, the announcement adds nothing.
  ASSERT_EQ(host->Call(tray::kRemoveFromTray), S_OK);
  ASSERT_TRUE(WaitForNoIcon(kPellixWindowIconColour));
  PostMessageW(control, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
  ASSERT_EQ(host->Call(tray::kAddToTray), S_OK);  // after the announcement, in the host's queue
  EXPECT_TRUE(WaitForOneIcon(kPellixWindowIconColour).has_value());
  EXPECT_EQ(host->Call(tray::kRemoveFromTray), S_OK);
  EXPECT_TRUE(WaitForNoIcon(kPellixWindowIconColour));
}

// The shell's record for the control's icon, as another program gives it.
NOTIFYICONDATAW ShellRecordOf(HWND control) {
  NOTIFYICONDATAW record = {};
  record.cbSize = sizeof record;
  record.hWnd = control;
  record.uID = 0;
  return record;
}

TEST(PellixTrayWithoutRegistration, AnUpdateAddsTheIconAgainWhenTheShellHasLostIt) {
  auto host = PellixHost::Start(L"noreg");
  ASSERT_NE(host, nullptr);
  ASSERT_EQ(host->Send(kPellixCreate), S_OK);
  ASSERT_EQ(host->SendText(kPellixPutToolTip, L"Lost"), S_OK);
  ASSERT_EQ(host->Call(tray::kAddToTray), S_OK);
  ASSERT_TRUE(WaitForOneIcon(kPellixWindowIconColour).has_value());
  const HWND control = TrayControlWindow(*host);
  ASSERT_NE(control, nullptr);

  // The shell forgets the icon without announcing a restart: the modify of
  // the update is refused, and the icon is added instead.
  NOTIFYICONDATAW forget = ShellRecordOf(control);
  ASSERT_TRUE(Shell_NotifyIconW(NIM_DELETE, &forget));
  ASSERT_TRUE(WaitForNoIcon(kPellixWindowIconColour));
  ASSERT_EQ(host->SendText(kPellixPutToolTip, L"Found again"), S_OK);
  ASSERT_EQ(host->Call(tray::kUpdateTray), S_OK);
  const std::optional<POINT> icon = WaitForOneIcon(kPellixWindowIconColour);
  ASSERT_TRUE(icon.has_value()) << "the update did not bring the icon back";
  EXPECT_EQ(ToolTipAt(*icon), L"Found again");
  EXPECT_TRUE(MovePointer({icon->x - 300, icon->y - 300}));
  ASSERT_EQ(host->Call(tray::kRemoveFromTray), S_OK);
  EXPECT_TRUE(WaitForNoIcon(kPellixWindowIconColour));
}

TEST(PellixTrayWithoutRegistration, AnAddTheShellRefusesIsTriedAgain) {
  auto host = PellixHost::Start(L"noreg");
  ASSERT_NE(host, nullptr);
  ASSERT_EQ(host->Send(kPellixCreate), S_OK);
  ASSERT_EQ(host->SendText(kPellixPutToolTip, L"Tried again"), S_OK);
  const HWND control = TrayControlWindow(*host);
  ASSERT_NE(control, nullptr);

  // The shell refuses an add for an icon it already has: another program
  // takes the control's place first, with no picture and no callback.
  NOTIFYICONDATAW occupant = ShellRecordOf(control);
  occupant.uFlags = NIF_TIP;
  wcscpy(occupant.szTip, L"occupant");
  ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &occupant));
  ASSERT_EQ(host->Call(tray::kAddToTray), S_OK);
  ASSERT_TRUE(Shell_NotifyIconW(NIM_DELETE, &occupant));

  // Within the retry's two seconds the control's own add is taken.
  const std::optional<POINT> icon = WaitForOneIcon(kPellixWindowIconColour);
  ASSERT_TRUE(icon.has_value()) << "the refused add was not tried again";
  EXPECT_EQ(ToolTipAt(*icon), L"Tried again");
  ClickTrayIcon(*host, {icon->x - 2, icon->y});
  EXPECT_THAT(host->RecordsBesidesMoves(tray::kMouseMove, 512),
              ElementsAre(TrayMove(kLeftDown), TrayClick(kLeftDown), TrayMove(kLeftUp), TrayClick(kLeftUp)));
  EXPECT_TRUE(MovePointer({icon->x - 300, icon->y - 300}));
  ASSERT_EQ(host->Call(tray::kRemoveFromTray), S_OK);
  EXPECT_TRUE(WaitForNoIcon(kPellixWindowIconColour));
}

TEST(PellixTrayWithoutRegistration, LettingGoOfTheControlsTakesTheIconAwayAndThenTheLibraryMayGo) {
  auto host = PellixHost::Start(L"noreg");
  ASSERT_NE(host, nullptr);
  ASSERT_EQ(host->Send(kPellixCreate), S_OK);
  EXPECT_EQ(host->Send(kPellixCanUnload), S_FALSE);
  ASSERT_EQ(host->Call(tray::kAddToTray), S_OK);
  ASSERT_TRUE(WaitForOneIcon(kPellixWindowIconColour).has_value());

  ASSERT_EQ(host->Send(kPellixReleaseTray), S_OK);
  EXPECT_TRUE(WaitForNoIcon(kPellixWindowIconColour)) << "a released control left its icon";
  EXPECT_EQ(host->Send(kPellixCanUnload), S_FALSE) << "the label still lives";
  ASSERT_EQ(host->Send(kPellixReleaseLink), S_OK);
  EXPECT_EQ(host->Send(kPellixCanUnload), S_OK);
}

TEST(PellixTrayWithoutRegistration, NamesGiveTheDispatchIdentifiersAndTheDefaultsComeFromTheHost) {
  auto host = PellixHost::Start(L"noreg");
  ASSERT_NE(host, nullptr);
  ASSERT_EQ(host->Send(kPellixCreate), S_OK);
  struct Name {
    const wchar_t* name;
    LONG id;
  };
  for (const Name& n : {Name{L"UpdateTray", 0x60030002}, Name{L"About", -552}, Name{L"TrayIcon", 0x68030001},
                        Name{L"RemoveFromTray", 0x60030003}, Name{L"addtotray", 0x60030004},
                        Name{L"TRAYTOOLTIP", 0x68030000}, Name{L"Caption", DISPID_UNKNOWN}}) {
    EXPECT_EQ(host->SendText(kPellixIdOfName, n.name), n.id) << Narrow(n.name);
  }
  // The host's product name, until the host sets another tool tip.
  EXPECT_EQ(host->Text(kPellixToolTipText), L"Drovana e2e Pellix host");
}

// ---- The about box.

HWND AboutBox(const PellixHost& host) {
  HWND box = nullptr;
  while ((box = FindWindowExW(nullptr, box, L"#32770", L"Korvane Pellix")) != nullptr) {
    DWORD process = 0;
    GetWindowThreadProcessId(box, &process);
    if (process == host.processId() && IsWindowVisible(box)) return box;
  }
  return nullptr;
}

std::wstring WindowText(HWND window) {
  wchar_t text[256] = {};
  DWORD_PTR length = 0;
  SendMessageTimeoutW(window, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text), SMTO_NORMAL, kWaitMilliseconds, &length);
  return text;
}

// A child's rectangle in its parent's client coordinates.
RECT ClientRectOf(HWND child) {
  RECT rect = {};
  GetWindowRect(child, &rect);
  MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

TEST(PellixAbout, AboutShowsTheBoxModallyLaidOutAndItsOkClosesIt) {
  auto host = PellixHost::Start(L"noreg");
  ASSERT_NE(host, nullptr);
  ASSERT_EQ(host->Send(kPellixCreate), S_OK);
  PostMessageW(host->window(), kPellixAbout, 0, 0);
  HWND box = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (box = AboutBox(*host)) != nullptr; })) << "no about box";
  EXPECT_FALSE(IsWindowEnabled(host->window())) << "the box is not modal";

  for (int i = 0; i < 4; ++i) {
    const std::u16string_view expected = pellix::kAboutLabels[static_cast<std::size_t>(i)];
    EXPECT_EQ(WindowText(GetDlgItem(box, pellix::kAboutFirstLabelId + i)),
              std::wstring(expected.begin(), expected.end()))
        << "lbl(" << i << ")";
  }
  EXPECT_EQ(WindowText(GetDlgItem(box, pellix::kAboutFirstLabelId)), L"Korvane Pellix");
  EXPECT_EQ(WindowText(GetDlgItem(box, pellix::kAboutFirstLabelId + 1)), L"Version 1.0");
  const HWND link = GetDlgItem(box, pellix::kAboutLinkId);
  wchar_t linkClass[64] = {};
  GetClassNameW(link, linkClass, 64);
  EXPECT_STREQ(linkClass, pellix::kLinkWindowClass);
  EXPECT_EQ(WindowText(link), L"https://drovana.example/pellix");
  const HWND ok = GetDlgItem(box, IDOK);
  EXPECT_EQ(WindowText(ok), L"OK");

  // The layout, in pixels at the screen's resolution.
  const int dpi = DotsPerInch();
  const RECT image = ClientRectOf(GetDlgItem(box, pellix::kAboutImageId));
  EXPECT_EQ(image.left, pellix::TwipsToPixels(160, dpi));
  EXPECT_EQ(image.right - image.left, 48) << "the logo is not stretched";
  LONG widest = 0;
  for (int i = 0; i <= 4; ++i) {  // the four labels, then the link
    const RECT text = ClientRectOf(GetDlgItem(box, pellix::kAboutFirstLabelId + i));
    EXPECT_EQ(text.left, pellix::TwipsToPixels(160 + pellix::PixelsToTwips(48, dpi) + 120, dpi)) << i;
    widest = std::max(widest, text.right);
  }
  RECT client = {};
  GetClientRect(box, &client);
  RECT outer = {};
  GetWindowRect(box, &outer);
  // The widest text, then half the logo's width, frame included.
  EXPECT_LE(std::abs((outer.right - outer.left) - (widest + 24)), 1) << "window width";
  EXPECT_GT(client.right, widest) << "the widest text is cut";
  const RECT button = ClientRectOf(ok);
  EXPECT_LE(std::abs((button.left + button.right) - client.right), 2) << "OK is not centred";
  EXPECT_EQ(button.top, pellix::TwipsToPixels(2160, dpi));
  EXPECT_GE(client.bottom - button.bottom, 8) << "no room under OK";
  // The button shows its text: dark pixels inside it, once it has painted.
  RECT onScreen = {};
  GetWindowRect(ok, &onScreen);
  EXPECT_TRUE(WaitUntil([&] {
    const RECT inside = {onScreen.left + 3, onScreen.top + 3, onScreen.right - 3, onScreen.bottom - 3};
    const std::vector<COLORREF> pixels = ScreenPixels(inside);
    return std::any_of(pixels.begin(), pixels.end(),
                       [](COLORREF c) { return GetRValue(c) < 0x40 && GetGValue(c) < 0x40 && GetBValue(c) < 0x40; });
  })) << "OK shows no text";
  SaveScreenshot(L"pellix-about.bmp");

  // The user presses OK.
  ASSERT_TRUE(MovePointer({(onScreen.left + onScreen.right) / 2, (onScreen.top + onScreen.bottom) / 2}));
  ASSERT_TRUE(PressButton(MouseButton::kLeft));
  ASSERT_TRUE(ReleaseButton(MouseButton::kLeft));
  EXPECT_TRUE(host->WaitForRecord({kPellixAboutReturned, 0, 0, 0, 0})) << "About did not return";
  EXPECT_EQ(AboutBox(*host), nullptr);
  EXPECT_TRUE(IsWindowEnabled(host->window()));
}

// ---- The hyperlink label.

HostRecord LinkRecord(LONG id, LONG button = 0, LONG x = 0, LONG y = 0, LONG shift = 0) {
  return {id, button, x, y, shift};
}

// Clicks the label at a point inside it; the records of the click.
std::vector<HostRecord> ClickLink(const PellixHost& host, HWND label, POINT inside) {
  RECT rect = {};
  GetWindowRect(label, &rect);
  const POINT point = {rect.left + inside.x, rect.top + inside.y};
  EXPECT_TRUE(MovePointer(point));
  const std::size_t before = host.Records().size();
  EXPECT_TRUE(PressButton(MouseButton::kLeft));
  EXPECT_TRUE(host.WaitForRecord(LinkRecord(link::kMouseDown, 1, Twips(inside.x), Twips(inside.y))));
  EXPECT_TRUE(ReleaseButton(MouseButton::kLeft));
  EXPECT_TRUE(host.WaitForRecord(LinkRecord(link::kMouseUp, 1, Twips(inside.x), Twips(inside.y))));
  // Click is raised in the same step as MouseUp: it is there by now, if at all.
  std::vector<HostRecord> records = host.Records();
  records.erase(records.begin(), records.begin() + static_cast<std::ptrdiff_t>(before));
  std::erase_if(records, [](const HostRecord& r) { return r.id == link::kMouseMove; });
  return records;
}

TEST(PellixNavLink, TheLabelTakesItsNameAndTheSizeOfItsCaption) {
  auto host = PellixHost::Start(L"noreg");
  ASSERT_NE(host, nullptr);
  ASSERT_EQ(host->Send(kPellixCreate), S_OK);
  const auto label = reinterpret_cast<HWND>(host->Send(kPellixLinkWindow));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(GetParent(label), host->window());
  EXPECT_EQ(host->Text(kPellixCaptionText), kPellixLinkName);
  EXPECT_EQ(WindowText(label), kPellixLinkName);
  EXPECT_EQ(host->Text(kPellixHyperLinkText), L"http://");

  const auto textSize = [](const std::wstring& text) {
    const HDC dc = GetDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SIZE size = {};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return size;
  };
  for (const std::wstring caption :
       {L"Open the marker program", L"x", L"A caption as long as this one is, or longer"}) {
    ASSERT_EQ(host->SendText(kPellixPutCaption, caption), S_OK);
    RECT rect = {};
    GetWindowRect(label, &rect);
    const SIZE size = textSize(caption);
    EXPECT_EQ(rect.right - rect.left, size.cx) << Narrow(caption);
    EXPECT_EQ(rect.bottom - rect.top, size.cy) << Narrow(caption);
    EXPECT_EQ(WindowText(label), caption);
  }
}

TEST(PellixNavLink, AClickOpensTheLinkWithTheShellAndRaisesClick) {
  const std::wstring opened = ProgramDirectory() + kPellixOpenedFile;
  DeleteFileW(opened.c_str());
  auto host = PellixHost::Start(L"noreg");
  ASSERT_NE(host, nullptr);
  ASSERT_EQ(host->Send(kPellixCreate), S_OK);
  const auto label = reinterpret_cast<HWND>(host->Send(kPellixLinkWindow));
  ASSERT_NE(label, nullptr);
  ASSERT_EQ(host->SendText(kPellixPutCaption, L"Open the marker program"), S_OK);
  // The host itself, started with no arguments, leaves a trace.
  ASSERT_EQ(host->SendText(kPellixPutHyperLink, ProgramDirectory() + L"pellix_e2e_host.exe"), S_OK);

  EXPECT_THAT(ClickLink(*host, label, {5, 4}),
              ElementsAre(LinkRecord(link::kMouseDown, 1, Twips(5), Twips(4)),
                          LinkRecord(link::kMouseUp, 1, Twips(5), Twips(4)), LinkRecord(link::kClick)));
  EXPECT_TRUE(WaitUntil([&] { return ReadFile(opened) == "opened\r\n"; })) << ReadFile(opened);
}

TEST(PellixNavLink, AnEmptyLinkIgnoresClicks) {
  auto host = PellixHost::Start(L"noreg");
  ASSERT_NE(host, nullptr);
  ASSERT_EQ(host->Send(kPellixCreate), S_OK);
  const auto label = reinterpret_cast<HWND>(host->Send(kPellixLinkWindow));
  ASSERT_NE(label, nullptr);
  ASSERT_EQ(host->SendText(kPellixPutCaption, L"Nowhere to go"), S_OK);
  ASSERT_EQ(host->SendText(kPellixPutHyperLink, L""), S_OK);
  EXPECT_THAT(ClickLink(*host, label, {12, 5}), ElementsAre(LinkRecord(link::kMouseDown, 1, Twips(12), Twips(5)),
                                                            LinkRecord(link::kMouseUp, 1, Twips(12), Twips(5))));
}

// The visible window of a class and caption that belongs to the host.
HWND HostWindowOf(const PellixHost& host, const wchar_t* windowClass, const wchar_t* caption) {
  HWND window = nullptr;
  while ((window = FindWindowExW(nullptr, window, windowClass, caption)) != nullptr) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == host.processId() && IsWindowVisible(window)) return window;
  }
  return nullptr;
}

POINT CentreOf(HWND window) {
  RECT rect = {};
  GetWindowRect(window, &rect);
  return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// A left click at a point, after which the host must have `record`.
bool ClickFor(const PellixHost& host, POINT point, const HostRecord& record) {
  return MovePointer(point) && PressButton(MouseButton::kLeft) && ReleaseButton(MouseButton::kLeft) &&
         host.WaitForRecord(record);
}

// The host answers the label's MouseDown with a menu or a message box,
// which takes the mouse: the label never sees the button's release. The
// user ends the menu or box, passes over the label and clicks the host's
// own OK button, which must get the click: the label must not hold on to
// the mouse.
TEST(PellixNavLink, AMenuOrBoxOpenedOnMouseDownLeavesTheMouseFree) {
  struct Case {
    PellixReaction reaction;
    const wchar_t* windowClass;
    const wchar_t* caption;
    LONG answer;
  };
  for (const Case& c : {Case{kPellixReactMessageBox, L"#32770", kPellixQuestionCaption, IDOK},
                        Case{kPellixReactMenu, L"#32768", nullptr, 0}}) {
    SCOPED_TRACE(c.reaction == kPellixReactMenu ? "a menu" : "a message box");
    auto host = PellixHost::Start(L"noreg");
    ASSERT_NE(host, nullptr);
    ASSERT_EQ(host->Send(kPellixCreate), S_OK);
    const auto label = reinterpret_cast<HWND>(host->Send(kPellixLinkWindow));
    ASSERT_NE(label, nullptr);
    ASSERT_EQ(host->SendText(kPellixPutCaption, L"Ask first"), S_OK);
    ASSERT_EQ(host->SendText(kPellixPutHyperLink, L""), S_OK);
    ASSERT_EQ(host->Send(kPellixReactToMouseDown, c.reaction), S_OK);
    RECT rect = {};
    GetWindowRect(label, &rect);

    ASSERT_TRUE(MovePointer({rect.left + 5, rect.top + 4}));
    ASSERT_TRUE(PressButton(MouseButton::kLeft));
    HWND opened = nullptr;
    const bool shown = WaitUntil([&] { return (opened = HostWindowOf(*host, c.windowClass, c.caption)) != nullptr; });
    EXPECT_TRUE(ReleaseButton(MouseButton::kLeft));
    ASSERT_TRUE(shown) << "the host's handler showed nothing";
    // The user ends it: OK in the box, a click beside the menu.
    const POINT end = c.reaction == kPellixReactMenu ? POINT{kPellixHostRect.left + 200, kPellixHostRect.bottom - 20}
                                                     : CentreOf(GetDlgItem(opened, IDOK));
    const HostRecord returned = {kPellixReactionReturned, c.answer, 0, 0, 0};
    if (!ClickFor(*host, end, returned)) {
      ADD_FAILURE() << "the click did not end the menu or box";
      if (c.reaction == kPellixReactMenu) {
        PostMessageW(opened, WM_KEYDOWN, VK_ESCAPE, 0);
      } else {
        PostMessageW(GetDlgItem(opened, IDOK), BM_CLICK, 0, 0);
      }
      ASSERT_TRUE(host->WaitForRecord(returned));
    }

    // On the way to OK the pointer passes over the label.
    const HostRecord over = LinkRecord(link::kMouseMove, 0, Twips(20), Twips(6));
    ASSERT_TRUE(MovePointer({rect.left + 20, rect.top + 6}));
    ASSERT_TRUE(host->WaitForRecord(over));
    const HWND ok = GetDlgItem(host->window(), kPellixOkButton);
    ASSERT_NE(ok, nullptr);
    const POINT okCentre = CentreOf(ok);
    const HostRecord clicked = {kPellixOkClicked, 0, 0, 0, 0};
    EXPECT_TRUE(ClickFor(*host, okCentre, clicked)) << "the host's OK did not get the click";
    EXPECT_THAT(host->RecordsBesidesMoves(link::kMouseMove, -1),
                ElementsAre(LinkRecord(link::kMouseDown, 1, Twips(5), Twips(4)), returned, clicked));
    // Clear of the next case's clicks.
    EXPECT_TRUE(MovePointer({okCentre.x, okCentre.y - 200}));
  }
}

}  // namespace
}  // namespace drovana::e2e
