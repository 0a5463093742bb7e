// The trail in the real program: with the right button as the trigger, the
// pointer's path shows on the screen while the button is held, and is gone
// at its release.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "desktop.h"
#include "drovana_app.h"
#include "drovana_test.h"
#include "forms/trail_window_win32.h"
#include "screen.h"

namespace drovana::e2e {
namespace {

using ::testing::ElementsAre;

class ProgramTrail : public DrovanaTest {};

TEST_F(ProgramTrail, ThePathShowsWhileTheTriggerIsHeldAndGoesAtItsRelease) {
  WriteFiles(GroupLines("Tools", 2, "", {{"Marker", Marker("marker.txt", "ran"), "312"}}));
  Write(L"preferences.ini", "trigger=right\r\ntrail=on\r\n");
  ASSERT_TRUE(Start(L"--tray").TrayIcon().has_value());
  const POINT start = {200, 200};
  const POINT from = {start.x + 10, start.y};  // the first move, with the press
  // Halfway along the first stroke, and along the second.
  const POINT onTheWay[] = {{from.x + 160, from.y}, {from.x + 320, from.y + 160}};
  for (const POINT point : onTheWay) ASSERT_NE(PixelAt(point), win32::kTrailColour);

  ASSERT_TRUE(MovePointer(start));
  ASSERT_TRUE(PressAndMove(MouseButton::kRight, from));
  ASSERT_TRUE(DrawStrokes(from, {3, 1, 2}, 8));
  const HWND trail = FindWindowA(win32::kTrailWindowClass, nullptr);
  ASSERT_NE(trail, nullptr);
  EXPECT_TRUE(IsWindowVisible(trail));
  for (const POINT point : onTheWay) {
    EXPECT_TRUE(WaitUntil([&] { return PixelAt(point) == win32::kTrailColour; }))
        << point.x << ", " << point.y << " shows " << std::hex << PixelAt(point);
  }
  // It takes no click: the window under the pointer is the desktop's.
  EXPECT_NE(WindowFromPoint(onTheWay[0]), trail);
  SaveAreaShot(L"readme-trail.bmp", {start.x - 30, start.y - 30, start.x + 360, start.y + 360});

  ASSERT_TRUE(ReleaseButton(MouseButton::kRight));
  for (const POINT point : onTheWay) {
    EXPECT_TRUE(WaitUntil([&] { return PixelAt(point) != win32::kTrailColour; }));
  }
  ASSERT_TRUE(WaitForMarks("marker.txt", 1));
  EXPECT_THAT(Marked("marker.txt"), ElementsAre("ran"));

  // The next gestures' trails show as the first did, in their own places,
  // and nothing else of the window does: one drawn at once, while the
  // window still shows (shaped to nothing), and one after it has gone.
  const auto drawAgain = [&](POINT again) {
    const POINT onTheWayAgain = {again.x + 170, again.y};
    const POINT elsewhere = {again.x + 170, again.y + 100};
    ASSERT_TRUE(MovePointer(again));
    ASSERT_TRUE(PressAndMove(MouseButton::kRight, {again.x + 10, again.y}));
    ASSERT_TRUE(DrawStrokes({again.x + 10, again.y}, {3}, 8));
    EXPECT_TRUE(WaitUntil([&] { return PixelAt(onTheWayAgain) == win32::kTrailColour; }))
        << std::hex << PixelAt(onTheWayAgain);
    EXPECT_NE(PixelAt(elsewhere), win32::kTrailColour);
    ASSERT_TRUE(ReleaseButton(MouseButton::kRight));
    EXPECT_TRUE(WaitUntil([&] { return PixelAt(onTheWayAgain) != win32::kTrailColour; }));
  };
  ASSERT_NO_FATAL_FAILURE(drawAgain({from.x + 40, from.y + 40}));
  EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(trail) == FALSE; }));
  ASSERT_NO_FATAL_FAILURE(drawAgain({from.x + 40, from.y + 80}));
  ASSERT_TRUE(ExitFromTray(false));
}

}  // namespace
}  // namespace drovana::e2e
