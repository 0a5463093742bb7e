// The right button as the trigger, in the real program over another
// program's window (the pad, which records the mouse messages it gets and
// its context menu's request): a click still reaches the window, a drag
// that draws a gesture runs it and reaches no window, motion without the
// button runs nothing, and a press held still becomes the window's drag.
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
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

class ProgramTrigger : public DrovanaTest {
 protected:
  void SetUp() override {
    DrovanaTest::SetUp();
    WriteFiles(GroupLines(
        "Tools", 2, "0101",
        {{"Marker", Marker("marker.txt", "ran"), "31"}, {"Sentinel", Marker("marker.txt", "sentinel"), "13"}}));
    Write(L"preferences.ini", "trigger=right\r\n");
    // In the tray only, as the program is mostly used: under Wine without a
    // window manager, a pattern's start brings the main window to the
    // front on the X server alone, and it would take the pad's input.
    DrovanaApp& app = Start(L"--tray");
    ASSERT_TRUE(app.TrayIcon().has_value());
    pad_ = Probe::Start(L"pad");
    ASSERT_TRUE(pad_);
    // The pad over the program's windows, where the tests press.
    ASSERT_TRUE(WaitUntil([&] { return WindowFromPoint(kIn) == pad_->window(); }));
    ASSERT_TRUE(MoveInto(kIn));
  }

  void TearDown() override {
    pad_.reset();
    DrovanaTest::TearDown();
  }

  // Moves the pointer over the pad and waits until the pad has the move.
  [[nodiscard]] bool MoveInto(POINT point) {
    const std::size_t from = pad_->RecordCount();
    return MovePointer(point) && pad_->WaitForRecord({WM_MOUSEMOVE, point.x, point.y}, from);
  }

  // What the pad got since the last look, moves left out: once the pad has
  // the move to `witness`, it has retrieved every message before it.
  std::vector<ProbeRecord> ButtonsUntil(POINT witness) {
    if (!MoveInto(witness)) {
      const HWND under = WindowFromPoint(witness);
      char name[256] = {};
      GetClassNameA(under, name, sizeof name);
      DWORD owner = 0;
      GetWindowThreadProcessId(under, &owner);
      ADD_FAILURE() << "the pad did not get the move to " << witness.x << ", " << witness.y << "; under it: " << name
                    << " of process " << owner << ", records " << testing::PrintToString(pad_->NewRecords());
    }
    return pad_->NewButtonRecords();
  }

  // Drawn with the trigger held, after what a test checks: once its mark is
  // there, the program has handled everything before it.
  [[nodiscard]] bool DrawSentinel() {
    return MoveInto(kIn) && DrawHeld(MouseButton::kRight, kIn, {1, 3}, 2) && WaitForMarks("marker.txt", 1);
  }

  static constexpr POINT kIn = {200, 200};
  std::unique_ptr<Probe> pad_;
};

// A right click without motion: the pad gets it, where the user clicked,
// and asks for its context menu; nothing runs.
TEST_F(ProgramTrigger, AClickReachesTheWindowUnderThePointer) {
  pad_->NewRecords();
  ASSERT_TRUE(ClickButton(MouseButton::kRight));
  ASSERT_TRUE(pad_->WaitForRecord({WM_CONTEXTMENU, kIn.x, kIn.y}, 0));
  EXPECT_THAT(ButtonsUntil({210, 210}), ElementsAreArray(RightClickRecords(kIn, kIn)));
  ASSERT_TRUE(DrawSentinel());
  EXPECT_THAT(Marked("marker.txt"), ElementsAre("sentinel"));
  ASSERT_TRUE(ExitFromTray(false));  // the window is hidden: nothing to ask
}

// A gesture drawn without the button runs nothing; one drawn with it held
// runs, and no window gets the button.
TEST_F(ProgramTrigger, ADragThatDrawsAGestureRunsItAndReachesNoWindow) {
  ASSERT_TRUE(DrawGesture(kIn, {1, 3}));
  ASSERT_TRUE(MoveInto(kIn));
  pad_->NewRecords();
  ASSERT_TRUE(DrawHeld(MouseButton::kRight, kIn, {3, 1}, 2));
  ASSERT_TRUE(WaitForMarks("marker.txt", 1));
  EXPECT_THAT(Marked("marker.txt"), ElementsAre("ran"));
  EXPECT_THAT(ButtonsUntil({500, 500}), IsEmpty());
  ASSERT_TRUE(ExitFromTray(false));  // the window is hidden: nothing to ask
}

// Held still, the press goes on to the pad, and the rest of it is the
// pad's drag: a gesture drawn meanwhile runs nothing.
TEST_F(ProgramTrigger, APressHeldStillBecomesTheWindowsDrag) {
  pad_->NewRecords();
  ASSERT_TRUE(PressButton(MouseButton::kRight));
  ASSERT_TRUE(pad_->WaitForRecord({WM_RBUTTONDOWN, kIn.x, kIn.y}, 0)) << "the press was not passed on";
  ASSERT_TRUE(DrawStrokes(kIn, {3, 1}, 2));
  ASSERT_TRUE(ReleaseButton(MouseButton::kRight));
  const POINT end = {kIn.x + 320, kIn.y + 320};
  EXPECT_THAT(ButtonsUntil({500, 500}), ElementsAreArray(RightClickRecords(kIn, end)));
  ASSERT_TRUE(DrawSentinel());
  EXPECT_THAT(Marked("marker.txt"), ElementsAre("sentinel"));
  ASSERT_TRUE(ExitFromTray(false));  // the window is hidden: nothing to ask
}

}  // namespace
}  // namespace drovana::e2e
