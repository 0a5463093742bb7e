// Keys, window commands and links in the real program. The keypad
// (drovana_e2e_probe.exe) is an ordinary window that records its key
// messages, with Ctrl's state as each was queued; the pad, another
// program's window, is in front when a gesture starts over the keypad.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "desktop.h"
#include "drovana_app.h"
#include "drovana_test.h"

namespace drovana::e2e {
namespace {

using ::testing::ElementsAre;

class ProgramActions : public DrovanaTest {
 protected:
  // Drovana in the tray with `patterns`, the keypad, and the pad in front.
  void StartWith(const std::string& patterns, const std::string& preferences = {}) {
    WriteFiles(patterns);
    if (!preferences.empty()) Write(L"preferences.ini", preferences);
    // In the tray only: under Wine without a window manager, a visible main
    // window brought to the front would take the keys.
    DrovanaApp& app = Start(L"--tray");
    ASSERT_TRUE(app.TrayIcon().has_value());
    ASSERT_TRUE(app.Recognising());
    keypad_ = Probe::Start(L"keypad");
    ASSERT_TRUE(keypad_);
    pad_ = Probe::Start(L"pad");
    ASSERT_TRUE(pad_);
    ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == pad_->window(); }));
    ASSERT_TRUE(WaitUntil([&] { return WindowFromPoint(kOver) == keypad_->window(); }));
  }

  void TearDown() override {
    pad_.reset();
    keypad_.reset();
    DrovanaTest::TearDown();
  }

  // The keypad's records from `from` on, once it has `last`.
  std::vector<ProbeRecord> KeysUntil(const ProbeRecord& last, std::size_t from = 0) {
    if (!keypad_->WaitForRecord(last, from)) {
      const HWND front = GetForegroundWindow();
      ADD_FAILURE() << "the keypad never got " << testing::PrintToString(last) << "; it got "
                    << testing::PrintToString(keypad_->Records()) << "; in front: \"" << DrovanaApp::MessageText(front)
                    << "\"";
      return {};
    }
    const std::vector<ProbeRecord> all = keypad_->Records();
    return {all.begin() + static_cast<std::ptrdiff_t>(from), all.end()};
  }

  [[nodiscard]] bool StateBecomes(LRESULT state) {
    if (WaitUntil([&] { return keypad_->Send(kProbeWindowState) == state; })) return true;
    ADD_FAILURE() << "the keypad's state stays " << keypad_->Send(kProbeWindowState) << ", not " << state;
    return false;
  }

  // Where the gestures start: over the keypad, near its top right corner.
  // Left, down, right from here ends over the keypad too.
  static constexpr POINT kOver = {960, 240};
  std::unique_ptr<Probe> keypad_;
  std::unique_ptr<Probe> pad_;
};

// Ctrl+W, pressed and released in order, reaches the window the gesture
// began over, which came to the front for it.
const std::vector<ProbeRecord> kCtrlW = {
    {WM_KEYDOWN, VK_CONTROL, 1}, {WM_KEYDOWN, 'W', 1}, {WM_KEYUP, 'W', 1}, {WM_KEYUP, VK_CONTROL, 0}};

TEST_F(ProgramActions, KeysReachTheWindowUnderThePointerThoughAnotherIsInFront) {
  ASSERT_NO_FATAL_FAILURE(StartWith(GroupLines("Act", 2, "", {{"Close tab", "keys:Ctrl+W", "213"}})));
  ASSERT_TRUE(DrawGesture(kOver, {2, 1, 3}));
  EXPECT_EQ(KeysUntil({WM_KEYUP, VK_CONTROL, 0}), kCtrlW);
  EXPECT_EQ(GetForegroundWindow(), keypad_->window());
  ASSERT_TRUE(ExitFromTray(false));
}

// A choice from a Popup group's menu acts on the window the menu opened
// over, though the gesture began over another (the pad).
TEST_F(ProgramActions, KeysChosenFromAGroupsMenuReachTheWindowItOpenedOver) {
  ASSERT_NO_FATAL_FAILURE(StartWith(GroupLines("Menu", 1, "31", {{"Close tab", "keys:Ctrl+W", "0101"}})));
  const POINT overThePad = {400, 240};
  ASSERT_TRUE(DrawGesture(overThePad, {3, 1}));  // ends over the keypad, at (720, 560)
  ASSERT_TRUE(ChooseMenuEntry(1, 1));
  EXPECT_EQ(KeysUntil({WM_KEYUP, VK_CONTROL, 0}), kCtrlW);
  ASSERT_TRUE(ExitFromTray(false));
}

// With Ctrl held as the trigger, F5 arrives without it: Ctrl is lifted
// before and pressed again after, as the hand still has it, and it is up
// once the hand lets go.
TEST_F(ProgramActions, AHeldTriggerKeyAddsNothingToTheKeysSent) {
  ASSERT_NO_FATAL_FAILURE(StartWith(GroupLines("Act", 2, "", {{"Reload", "keys:F5", "213"}}), "trigger=ctrl\r\n"));
  // Pressed over the keypad: the gesture begins where its trigger was
  // pressed.
  ASSERT_TRUE(MovePointer(kOver));
  ASSERT_TRUE(HoldKey("ctrl", true));
  const bool drawn = DrawGesture(kOver, {2, 1, 3});
  const bool sent = keypad_->WaitForRecord({WM_KEYUP, VK_F5, 0}, 0);
  ASSERT_TRUE(HoldKey("ctrl", false));
  ASSERT_TRUE(drawn);
  ASSERT_TRUE(sent) << testing::PrintToString(keypad_->Records());
  EXPECT_EQ(KeysUntil({WM_KEYUP, VK_CONTROL, 0}, 3),
            (std::vector<ProbeRecord>{{WM_KEYDOWN, VK_CONTROL, 1}, {WM_KEYUP, VK_CONTROL, 0}}));
  EXPECT_EQ(keypad_->Records(), (std::vector<ProbeRecord>{{WM_KEYUP, VK_CONTROL, 0},
                                                          {WM_KEYDOWN, VK_F5, 0},
                                                          {WM_KEYUP, VK_F5, 0},
                                                          {WM_KEYDOWN, VK_CONTROL, 1},
                                                          {WM_KEYUP, VK_CONTROL, 0}}));
  EXPECT_EQ(GetAsyncKeyState(VK_CONTROL) & 0x8000, 0);
  ASSERT_TRUE(ExitFromTray(false));
}

TEST_F(ProgramActions, WindowCommandsActOnTheWindowUnderThePointer) {
  ASSERT_NO_FATAL_FAILURE(StartWith(GroupLines("Window", 2, "",
                                               {{"Maximize", "window:maximize", "10"},
                                                {"On top", "window:topmost", "213"},
                                                {"Minimize", "window:minimize", "12"}})));
  ASSERT_TRUE(DrawGesture(kOver, {1, 0}));
  ASSERT_TRUE(StateBecomes(kProbeMaximized));
  ASSERT_TRUE(DrawGesture(kOver, {1, 0}));  // maximized, it is restored
  ASSERT_TRUE(StateBecomes(0));
  ASSERT_TRUE(DrawGesture(kOver, {2, 1, 3}));
  ASSERT_TRUE(StateBecomes(kProbeTopmost));
  ASSERT_TRUE(DrawGesture(kOver, {1, 2}));
  ASSERT_TRUE(StateBecomes(kProbeMinimized | kProbeTopmost));
  ASSERT_TRUE(ExitFromTray(false));
}

// A link goes to the program the system opens its scheme with: here the
// marker, registered for "drovtest:" as a browser registers "https:".
TEST_F(ProgramActions, ALinkIsOpenedByTheProgramOfItsScheme) {
  const std::wstring command =
      L"\"" + ProgramDirectory() + L"drovana_e2e_marker.exe\" \"" + folder_ + L"link.txt\" \"%1\"";
  HKEY scheme = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, L"drovtest\\shell\\open\\command", 0, nullptr, 0, KEY_WRITE, nullptr,
                            &scheme, nullptr),
            ERROR_SUCCESS);
  RegSetValueExW(scheme, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                 static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(scheme);
  ASSERT_EQ(RegSetKeyValueW(HKEY_CLASSES_ROOT, L"drovtest", L"URL Protocol", REG_SZ, L"", sizeof(wchar_t)),
            ERROR_SUCCESS);
  struct Unregister {
    ~Unregister() { RegDeleteTreeW(HKEY_CLASSES_ROOT, L"drovtest"); }
  } unregister;

  ASSERT_NO_FATAL_FAILURE(StartWith(GroupLines("Act", 2, "", {{"Link", "drovtest:hello", "213"}})));
  ASSERT_TRUE(DrawGesture(kOver, {2, 1, 3}));
  ASSERT_TRUE(WaitForMarks("link.txt", 1));
  EXPECT_THAT(Marked("link.txt"), ElementsAre("drovtest:hello"));
  ASSERT_TRUE(ExitFromTray(false));
}

TEST_F(ProgramActions, AnUnknownKeyWordSaysSoAndSendsNothing) {
  ASSERT_NO_FATAL_FAILURE(StartWith(GroupLines("Act", 2, "", {{"Typo", "keys:Ctlr+W", "213"}})));
  ASSERT_TRUE(DrawGesture(kOver, {2, 1, 3}));
  ASSERT_TRUE(app_->AnswerMessage("\"Ctlr\" is not a key name (in \"keys:Ctlr+W\").", IDOK));
  EXPECT_EQ(keypad_->RecordCount(), 0U);
  ASSERT_TRUE(ExitFromTray(false));
}

}  // namespace
}  // namespace drovana::e2e
