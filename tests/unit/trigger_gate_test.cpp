// The trigger's gate between the message routing and recognition: which
// motion reaches the quantiser, when a gesture begins and ends, and what a
// press of a mouse-button trigger turns out to be.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fakes.h"

namespace drovana {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct TriggerGateTest : ::testing::Test {
  test::ProgramFixture f;

  TriggerGateTest() { test::AddNotes(f.program.library); }

  void Prefer(const char* trigger) { ASSERT_TRUE(f.program.SetPreference("trigger", trigger)); }

  // One message at `time`.
  void At(std::int64_t time, std::uint32_t message, std::int32_t wParam = 0, std::int32_t lParam = 0) {
    f.program.router.SetTime(time);
    f.program.router.MainWindowProc(message, wParam, lParam);
  }
  void Move(std::int64_t time, std::int32_t x, std::int32_t y) { At(time, MSG_MOUSE_MOVE, x, y); }

  // What happened besides the per-slot trace lines, the coordinates and
  // the display.
  std::vector<std::string> Effects() {
    std::vector<std::string> effects;
    for (const std::string& e : f.log.Take()) {
      const bool slot =
          e.rfind("trace ", 0) == 0 && (e.find("TRUE") != std::string::npos || e.find("FALSE") != std::string::npos);
      if (!slot && e.rfind("coords ", 0) != 0 && e.rfind("show ", 0) != 0 && e != "trace Testing...") {
        effects.push_back(e);
      }
    }
    return effects;
  }

  // Right 200 and down 200 from (100, 100): "Notes".
  void DrawNotes(std::int64_t from) {
    Move(from, 300, 100);
    Move(from + 10, 300, 300);
  }
};

TEST_F(TriggerGateTest, WithoutATriggerPlainMotionRunsAsBefore) {
  Move(0, 100, 100);
  f.log.Take();
  DrawNotes(10);
  EXPECT_THAT(Effects(), ElementsAre("trace clear", "trace 200, 0", "timer restart", "trace clear", "trace 0, 200",
                                     "timer restart", "foreground", "run notes.exe"));
  At(30, MSG_RIGHT_DOWN, 300, 300);
  At(40, MSG_RIGHT_UP, 300, 300);
  EXPECT_THAT(Effects(), ElementsAre("button right down", "button right up"));
}

TEST_F(TriggerGateTest, MotionWithTheTriggerUpGoesNoFurther) {
  Prefer("right");
  Move(0, 100, 100);
  DrawNotes(10);
  EXPECT_THAT(Effects(),
              ElementsAre("trace clear", "trace 100, 100", "trace Trigger up (right)", "trace clear", "trace 200, 0",
                          "trace Trigger up (right)", "trace clear", "trace 0, 200", "trace Trigger up (right)"));
}

// Held, the gesture runs as without a trigger, but rests do not end it and
// what it runs waits for the release; the release ends it as the time-out
// does.
TEST_F(TriggerGateTest, AGestureDrawnWithTheButtonHeldRunsAtItsRelease) {
  Prefer("right");
  Move(0, 100, 100);
  f.log.Take();
  At(10, MSG_RIGHT_DOWN, 100, 100);
  EXPECT_THAT(Effects(), ElementsAre("button right down", "display clear", "timer stop"));
  DrawNotes(20);
  Move(5000, 300, 330);  // a long rest, then more of the same stroke
  EXPECT_THAT(Effects(),
              ElementsAre("trace clear", "trace 200, 0", "trace clear", "trace 0, 200", "trace clear", "trace 0, 30"));
  At(5010, MSG_RIGHT_UP, 300, 330);
  EXPECT_THAT(Effects(), ElementsAre("button right up", "trace TIMEOUT", "display clear", "timer stop", "foreground",
                                     "run notes.exe"));
}

struct At {
  std::int32_t x;
  std::int32_t y;
};

struct PressCase {
  const char* name;
  const char* trigger;
  std::uint32_t down;
  std::uint32_t up;
  std::vector<std::pair<std::int64_t, At>> moves;  // after a press at (100, 100) at 1000
  std::int64_t tick;                               // time passes to here, among the moves (0: not at all)
  std::int64_t release;
  std::vector<std::string> after;  // what the release brought, and the ticks and moves before it
};

const PressCase kPresses[] = {
    {"still: a click", "right", MSG_RIGHT_DOWN, MSG_RIGHT_UP, {}, 0, 1100, {"trace TIMEOUT", "pass click right"}},
    {"a small motion: a click",
     "middle",
     MSG_MIDDLE_DOWN,
     MSG_MIDDLE_UP,
     {{1050, {105, 104}}},
     0,
     1100,
     {"trace TIMEOUT", "pass click middle"}},
    {"held still: the press is passed on, then a drag",
     "x1",
     MSG_X1_DOWN,
     MSG_X1_UP,
     {{1600, {300, 100}}},
     1500,
     1700,
     {"trace TIMEOUT", "pass press x1", "trace Drag (x1)"}},
    {"held still, found out at the release",
     "x2",
     MSG_X2_DOWN,
     MSG_X2_UP,
     {},
     0,
     2000,
     {"trace TIMEOUT", "pass press x2"}},
    {"a stroke completed: a gesture; the pattern runs at the release",
     "right",
     MSG_RIGHT_DOWN,
     MSG_RIGHT_UP,
     {{1010, {300, 100}}, {1020, {300, 300}}},
     0,
     1030,
     {"trace TIMEOUT", "foreground", "run notes.exe"}},
    {"beyond the distance but no whole gesture: nothing passed on, nothing runs",
     "right",
     MSG_RIGHT_DOWN,
     MSG_RIGHT_UP,
     {{1010, {130, 100}}},
     3000,
     3010,
     {"trace TIMEOUT"}},
};

TEST_F(TriggerGateTest, APressOfAButtonTriggerIsAClickADragOrAGesture) {
  for (const PressCase& c : kPresses) {
    SCOPED_TRACE(c.name);
    test::ProgramFixture g;
    test::AddNotes(g.program.library);
    ASSERT_TRUE(g.program.SetPreference("trigger", c.trigger));
    MessageRouter& router = g.program.router;
    router.SetTime(900);
    router.MainWindowProc(MSG_MOUSE_MOVE, 100, 100);
    router.SetTime(1000);
    router.MainWindowProc(c.down, 0, 0);
    std::vector<std::string> effects;
    const auto take = [&] {
      for (const std::string& e : g.log.Take()) {
        if (e.rfind("pass ", 0) == 0 || e == "trace TIMEOUT" || e.rfind("trace Drag", 0) == 0 ||
            e.rfind("run ", 0) == 0 || e == "foreground") {
          effects.push_back(e);
        }
      }
    };
    g.log.Take();
    bool ticked = c.tick == 0;
    for (const auto& [time, point] : c.moves) {
      if (!ticked && time > c.tick) router.Tick(c.tick);
      ticked = ticked || time > c.tick;
      router.SetTime(time);
      router.MainWindowProc(MSG_MOUSE_MOVE, point.x, point.y);
    }
    if (!ticked) router.Tick(c.tick);
    take();
    router.SetTime(c.release);
    router.MainWindowProc(c.up, 0, 0);
    take();
    EXPECT_EQ(effects, c.after);
  }
}

// A key trigger has no click to pass on: the gesture runs while it is held,
// what it runs runs at once, and its release ends it.
TEST_F(TriggerGateTest, AKeyTriggerRunsTheGestureWhileItIsHeld) {
  Prefer("ctrl");
  Move(0, 100, 100);
  At(5, MSG_KEY_DOWN, static_cast<std::int32_t>(TriggerKey::kShift));
  DrawNotes(10);
  EXPECT_THAT(Effects(), testing::Contains("trace Trigger up (ctrl)")) << "Shift is not the trigger";
  Move(20, 100, 100);
  At(30, MSG_KEY_DOWN, static_cast<std::int32_t>(TriggerKey::kCtrl));
  At(35, MSG_KEY_DOWN, static_cast<std::int32_t>(TriggerKey::kCtrl));  // the key repeats
  f.log.Take();
  DrawNotes(40);
  EXPECT_THAT(Effects(),
              ElementsAre("trace clear", "trace 200, 0", "trace clear", "trace 0, 200", "foreground", "run notes.exe"));
  At(60, MSG_KEY_UP, static_cast<std::int32_t>(TriggerKey::kCtrl));
  EXPECT_THAT(Effects(), ElementsAre("trace TIMEOUT", "display clear", "timer stop"));
  Move(70, 300, 100);
  EXPECT_THAT(Effects(), ElementsAre("trace clear", "trace 0, -200", "trace Trigger up (ctrl)"));
}

// The trigger changes, or recognition is switched off, while it is held:
// nothing waits for a release that may never come.
TEST_F(TriggerGateTest, AChangedTriggerForgetsTheOneHeld) {
  Prefer("right");
  Move(0, 100, 100);
  At(10, MSG_RIGHT_DOWN);
  DrawNotes(20);
  Prefer("middle");
  f.log.Take();
  At(40, MSG_RIGHT_UP);
  Move(50, 400, 300);
  EXPECT_THAT(Effects(), ElementsAre("button right up", "trace clear", "trace 100, 0", "trace Trigger up (middle)"));
  // Nothing of the forgotten press holds recognition or its actions back.
  Prefer("none");
  Move(60, 100, 100);
  f.log.Take();
  DrawNotes(70);
  EXPECT_THAT(Effects(), ElementsAre("trace clear", "trace 200, 0", "timer restart", "trace clear", "trace 0, 200",
                                     "timer restart", "foreground", "run notes.exe"));
}

// A second press without a release between (the source lost it) starts
// afresh: what the first press's gesture completed never runs.
TEST_F(TriggerGateTest, APressAfterALostReleaseForgetsWhatTheFirstDrew) {
  Prefer("right");
  Move(0, 100, 100);
  At(10, MSG_RIGHT_DOWN);
  DrawNotes(20);
  Move(40, 100, 100);
  At(50, MSG_RIGHT_DOWN);
  DrawNotes(60);
  f.log.Take();
  At(80, MSG_RIGHT_UP);
  EXPECT_THAT(Effects(), ElementsAre("button right up", "trace TIMEOUT", "display clear", "timer stop", "foreground",
                                     "run notes.exe"));
}

// The trail follows the pointer from the trigger's press to its release,
// and is gone the moment the gesture ends for any reason.
TEST_F(TriggerGateTest, TheTrailRunsFromThePressToTheEndOfTheGesture) {
  ASSERT_TRUE(f.program.SetPreference(kTrailKey, "on"));
  const auto trail = [this] {
    std::vector<std::string> lines;
    for (const std::string& e : f.log.Take()) {
      if (e.rfind("trail", 0) == 0) lines.push_back(e);
    }
    return lines;
  };
  // Without a trigger there is none: it would flash with quick motion.
  Move(0, 100, 100);
  DrawNotes(10);
  EXPECT_THAT(trail(), IsEmpty());

  Prefer("right");
  At(1000, MSG_RIGHT_DOWN, 100, 100);
  Move(1010, 300, 100);
  Move(1020, 300, 300);
  At(1030, MSG_RIGHT_UP, 300, 300);
  EXPECT_THAT(trail(), ElementsAre("trail 300,300", "trail to 300,100", "trail to 300,300", "trail end"));

  // A press held still becomes the window's drag: no more trail.
  At(2000, MSG_RIGHT_DOWN, 300, 300);
  Move(2010, 303, 300);
  f.program.router.Tick(2600);
  Move(2610, 400, 300);
  At(2620, MSG_RIGHT_UP, 400, 300);
  EXPECT_THAT(trail(), ElementsAre("trail 300,300", "trail to 303,300", "trail end"));

  // Switched off, the trail under way goes with it.
  At(3000, MSG_RIGHT_DOWN, 400, 300);
  ASSERT_TRUE(f.program.SetPreference(kTrailKey, "off"));
  Move(3010, 600, 300);
  At(3020, MSG_RIGHT_UP, 600, 300);
  EXPECT_THAT(trail(), ElementsAre("trail 400,300", "trail end"));

  // A key trigger draws one too; a change of trigger ends it.
  ASSERT_TRUE(f.program.SetPreference(kTrailKey, "on"));
  Prefer("ctrl");
  At(4000, MSG_KEY_DOWN, 0);
  Move(4010, 500, 300);
  Prefer("none");
  Move(4020, 500, 500);
  EXPECT_THAT(trail(), ElementsAre("trail 600,300", "trail to 500,300", "trail end"));
}

}  // namespace
}  // namespace drovana
