// Pauses in the real program: with the pad (drovana_e2e_probe.exe) in
// front, a listed program pauses gestures and the tray's tip names it; the
// same program unlisted does not; with the full-screen switch on, the pad
// covering the screen pauses them. Once the pad has gone, gestures run.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "desktop.h"
#include "drovana_app.h"
#include "drovana_test.h"
#include "screen.h"

namespace drovana::e2e {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

class ProgramPause : public DrovanaTest {
 protected:
  // Drovana in the tray with `preferences`, and the pad in front of it.
  void StartWith(const std::string& preferences) {
    WriteFiles(GroupLines(
        "Tools", 2, "0101",
        {{"Marker", Marker("marker.txt", "ran"), "312"}, {"Sentinel", Marker("marker.txt", "sentinel"), "213"}}));
    Write(L"preferences.ini", preferences);
    // In the tray only: under Wine without a window manager, a pattern's
    // start brings a visible main window to the front on the X server.
    // Recorded: the trace tells what the program learnt of the window in
    // front.
    icon_ = Start(L"--tray --record \"" + folder_ + L"trace.txt\"").TrayIcon();
    ASSERT_TRUE(icon_.has_value());
    pad_ = Probe::Start(L"pad");
    ASSERT_TRUE(pad_);
    ASSERT_TRUE(WaitUntil([&] { return WindowFromPoint(kIn) == pad_->window(); }));
  }

  void TearDown() override {
    pad_.reset();
    DrovanaTest::TearDown();
  }

  // Right, down, left: "Marker".
  [[nodiscard]] bool DrawMarker() { return DrawGesture(kIn, {3, 1, 2}); }
  // Left, down, right: "Sentinel". Once its mark is there, the program has
  // handled everything drawn before it.
  [[nodiscard]] bool DrawSentinel() {
    return DrawGesture({kIn.x + 320, kIn.y}, {2, 1, 3}) && WaitForMarks("marker.txt", 1);
  }

  // Waits until the tray's tool tip reads `text`: the program learns of
  // the window in front a moment after it changed.
  [[nodiscard]] bool TipReads(const std::wstring& text) {
    std::wstring shown;
    if (WaitUntil([&] { return (shown = ToolTipAt(*icon_)) == text; })) return true;
    ADD_FAILURE() << "the tray's tip reads \"" << Narrow(shown) << "\"; the trace:\n" << Read(L"trace.txt");
    return false;
  }

  static constexpr POINT kIn = {200, 200};
  std::optional<POINT> icon_;
  std::unique_ptr<Probe> pad_;
};

// The pad's program listed: its window in front pauses gestures, and the
// tip says why; once the pad has closed, they run again. (Wine does not
// tell of a new window in front: the program finds it when a gesture
// begins.)
TEST_F(ProgramPause, AListedProgramInFrontPausesGestures) {
  ASSERT_NO_FATAL_FAILURE(StartWith("ignore=DROVANA_E2E_PROBE.EXE\r\n"));
  ASSERT_TRUE(DrawMarker());
  ASSERT_TRUE(TipReads(L"Drovana v2.2 (paused: drovana_e2e_probe.exe)"));
  pad_.reset();
  ASSERT_TRUE(DrawSentinel());
  EXPECT_THAT(Marked("marker.txt"), ElementsAre("sentinel"));
  ASSERT_TRUE(TipReads(L"Drovana v2.2"));
  ASSERT_TRUE(DrawMarker());
  ASSERT_TRUE(WaitForMarks("marker.txt", 2));
  EXPECT_THAT(Marked("marker.txt"), ElementsAre("sentinel", "ran"));
  ASSERT_TRUE(ExitFromTray(false));
  // The recorded session replays to the same pause and the same runs.
  EXPECT_THAT(Replayed(L"trace.txt", {"run ", "pause ", "resume"}),
              ElementsAre("pause drovana_e2e_probe.exe", "resume", "run " + Marker("marker.txt", "sentinel"),
                          "run " + Marker("marker.txt", "ran")))
      << Read(L"trace.txt");
}

// The same program, not listed: the gesture runs over it.
TEST_F(ProgramPause, AnUnlistedProgramInFrontPausesNothing) {
  ASSERT_NO_FATAL_FAILURE(StartWith("ignore=game.exe\r\n"));
  ASSERT_TRUE(DrawMarker());
  ASSERT_TRUE(WaitForMarks("marker.txt", 1));
  EXPECT_THAT(Marked("marker.txt"), ElementsAre("ran"));
  EXPECT_EQ(ToolTipAt(*icon_), L"Drovana v2.2");
  ASSERT_TRUE(ExitFromTray(false));
}

// With the right button as the trigger, the listed program in front gets
// its presses straight on: a drag that would draw a gesture is the pad's
// own, and runs nothing. Once the pad has gone, the same drag runs.
TEST_F(ProgramPause, AListedProgramGetsTheTriggersPressesStraightOn) {
  ASSERT_NO_FATAL_FAILURE(StartWith("trigger=right\r\nignore=drovana_e2e_probe.exe\r\n"));
  ASSERT_TRUE(MovePointer(kIn));
  ASSERT_TRUE(pad_->WaitForRecord({WM_MOUSEMOVE, kIn.x, kIn.y}, 0));
  pad_->NewRecords();
  ASSERT_TRUE(DrawHeld(MouseButton::kRight, kIn, {3, 1, 2}, 2));
  const POINT end = {kIn.x, kIn.y + 320};
  ASSERT_TRUE(pad_->WaitForRecord({WM_CONTEXTMENU, end.x, end.y}, 0));
  EXPECT_THAT(pad_->NewButtonRecords(), ElementsAreArray(RightClickRecords(kIn, end)));
  pad_.reset();
  ASSERT_TRUE(MovePointer({kIn.x + 320, kIn.y}));
  ASSERT_TRUE(DrawHeld(MouseButton::kRight, {kIn.x + 320, kIn.y}, {2, 1, 3}, 2));
  ASSERT_TRUE(WaitForMarks("marker.txt", 1));
  EXPECT_THAT(Marked("marker.txt"), ElementsAre("sentinel"));
  ASSERT_TRUE(ExitFromTray(false));
}

// The pad goes full screen by itself, as with a program's own key: no
// other window comes to the front, and the gesture's first stroke finds
// it covering the screen. Once it has closed, gestures run again.
TEST_F(ProgramPause, AWindowCoveringTheScreenPausesGesturesWithTheSwitchOn) {
  ASSERT_NO_FATAL_FAILURE(StartWith("pause-fullscreen=on\r\n"));
  ASSERT_EQ(pad_->Send(kProbeFullScreen), 1);
  ASSERT_TRUE(WaitUntil([&] {
    RECT rect;
    return GetWindowRect(pad_->window(), &rect) && rect.right >= GetSystemMetrics(SM_CXSCREEN);
  }));
  ASSERT_TRUE(DrawMarker());
  pad_.reset();
  ASSERT_TRUE(DrawSentinel());
  EXPECT_THAT(Marked("marker.txt"), ElementsAre("sentinel"));
  ASSERT_TRUE(ExitFromTray(false));
}

}  // namespace
}  // namespace drovana::e2e
