// The hint beside the pointer in the real program: while a gesture is
// drawn it names the gestures under way with the direction each needs
// next, and once one ran, its name; with the preference off there is no
// hint window at all.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop.h"
#include "drovana_app.h"
#include "drovana_test.h"
#include "forms/hint_window_win32.h"
#include "forms/trail_window_win32.h"
#include "screen.h"

namespace drovana::e2e {
namespace {

using ::testing::ElementsAre;

class ProgramHint : public DrovanaTest {
 protected:
  void StartWith(const std::string& preferences, int timeout, const std::wstring& arguments = L"--tray") {
    WriteFiles(GroupLines(
        "Tools", 2, "",
        {{"Marker", Marker("marker.txt", "ran"), "312"}, {"Marker two", Marker("marker.txt", "two"), "3101"}}));
    Write(L"startup.ini", SettingsFile(timeout));
    if (!preferences.empty()) Write(L"preferences.ini", preferences);
    DrovanaApp& app = Start(arguments);
    ASSERT_TRUE(app.TrayIcon().has_value());
    ASSERT_TRUE(app.Recognising());
  }

  // The hint's text once it reads `text`.
  [[nodiscard]] bool HintReads(const std::string& text) {
    std::string shown;
    if (WaitUntil([&] {
          const HWND hint = FindWindowA(win32::kHintWindowClass, nullptr);
          shown = hint != nullptr ? ControlText(hint) : "(no hint window)";
          return shown == text;
        })) {
      return true;
    }
    ADD_FAILURE() << "the hint reads \"" << shown << "\", not \"" << text << "\"";
    return false;
  }

  static constexpr POINT kStart = {200, 200};
};

TEST_F(ProgramHint, NamesTheGesturesUnderWayAndThenWhatRan) {
  // A long time-out: the test reads the hint between two strokes of one
  // gesture, however slowly a busy machine lets it.
  constexpr int kLongTimeout = 3000;
  ASSERT_NO_FATAL_FAILURE(StartWith("hint=on\r\n", kLongTimeout));
  ASSERT_TRUE(MovePointer(kStart));
  // The user rests before drawing: the pointer's jump to the start is no
  // stroke of the gesture (a long one, it would take the first strokes
  // drawn after it for more of itself).
  Sleep(kLongTimeout + 500);
  ASSERT_TRUE(DrawStrokes(kStart, {3, 1}, 4));
  // Both are drawn as far; each needs its own next stroke.
  ASSERT_TRUE(HintReads("Marker (left)\r\nMarker two (up)"));
  const HWND hint = FindWindowA(win32::kHintWindowClass, nullptr);
  ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(hint) != FALSE; }));
  RECT shown = {};
  GetWindowRect(hint, &shown);
  const POINT end = {kStart.x + 320, kStart.y + 320};
  // Beside the pointer where the stroke was recognised, right of it and
  // below, and not under it: the window under the pointer is still the one
  // the user draws over.
  EXPECT_EQ(shown.left, end.x + 16) << "shown at " << shown.left << ", " << shown.top;
  EXPECT_GT(shown.top, kStart.y + 120);
  EXPECT_FALSE(PtInRect(&shown, end));
  EXPECT_NE(WindowFromPoint(end), hint);
  RedrawWindow(hint, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  SaveAreaShot(L"readme-hint.bmp", {shown.left - 60, shown.top - 30, shown.right + 30, shown.bottom + 30});
  ASSERT_TRUE(DrawStrokes(end, {2}, 4));
  ASSERT_TRUE(HintReads("Ran: Marker"));
  ASSERT_TRUE(WaitForMarks("marker.txt", 1));
  EXPECT_THAT(Marked("marker.txt"), ElementsAre("ran"));
  // It goes by itself.
  ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(hint) == FALSE; }));
  ASSERT_TRUE(ExitFromTray(false));
}

// Neither the hint nor the trail is ever made while its preference is off.
TEST_F(ProgramHint, WithBothOffThereIsNoHintOrTrailWindow) {
  // Recorded: a gesture lost on the way shows in the trace.
  ASSERT_NO_FATAL_FAILURE(StartWith("", kTimeout, L"--tray --record \"" + folder_ + L"trace.txt\""));
  ASSERT_TRUE(DrawGesture(kStart, {3, 1, 2}));
  ASSERT_TRUE(WaitForMarks("marker.txt", 1)) << Read(L"trace.txt");
  EXPECT_EQ(FindWindowA(win32::kHintWindowClass, nullptr), nullptr);
  EXPECT_EQ(FindWindowA(win32::kTrailWindowClass, nullptr), nullptr);
  ASSERT_TRUE(ExitFromTray(false));
}

}  // namespace
}  // namespace drovana::e2e
