#include "input/trigger_press.h"

#include <gtest/gtest.h>

#include <vector>

namespace drovana {
namespace {

using Verdict = TriggerPress::Verdict;

struct Step {
  enum Kind { kMove, kTick, kRelease } kind;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int64_t time = 0;
  Verdict after = Verdict::kUndecided;
};

struct PressCase {
  const char* name;
  std::vector<Step> steps;  // after a press at (100, 100) at time 1000
};

// The defaults: 8 pixels, half a second.
const PressCase kCases[] = {
    {"released where pressed: a click", {{Step::kRelease, 0, 0, 1100, Verdict::kClick}}},
    {"a small motion, then released: a click",
     {{Step::kMove, 105, 106, 1050, Verdict::kUndecided},
      {Step::kMove, 108, 100, 1060, Verdict::kUndecided},
      {Step::kRelease, 0, 0, 1200, Verdict::kClick}}},
    {"released just before the hold time: a click", {{Step::kRelease, 0, 0, 1499, Verdict::kClick}}},
    {"held still for the hold time: a drag from then on",
     {{Step::kTick, 0, 0, 1499, Verdict::kUndecided},
      {Step::kTick, 0, 0, 1500, Verdict::kDrag},
      {Step::kMove, 400, 400, 1600, Verdict::kDrag},
      {Step::kRelease, 0, 0, 1700, Verdict::kDrag}}},
    {"the hold time found out only by the next move", {{Step::kMove, 300, 100, 1500, Verdict::kDrag}}},
    {"released after the hold time, unnoticed until then: a drag", {{Step::kRelease, 0, 0, 1800, Verdict::kDrag}}},
    {"moved beyond the distance: a gesture, whatever follows",
     {{Step::kMove, 106, 106, 1050, Verdict::kGesture},
      {Step::kTick, 0, 0, 2000, Verdict::kGesture},
      {Step::kMove, 100, 100, 2100, Verdict::kGesture},
      {Step::kRelease, 0, 0, 2200, Verdict::kGesture}}},
    {"a whole stroke: a gesture",
     {{Step::kMove, 250, 100, 1100, Verdict::kGesture}, {Step::kRelease, 0, 0, 1200, Verdict::kGesture}}},
    {"far off screen edges do not overflow", {{Step::kMove, -2147483647, 2147483647, 1010, Verdict::kGesture}}},
};

TEST(TriggerPressTest, DecidesFromTheMotionSinceThePressAndTheTime) {
  for (const PressCase& c : kCases) {
    SCOPED_TRACE(c.name);
    TriggerPress press;
    press.Press(100, 100, 1000);
    EXPECT_EQ(press.verdict(), Verdict::kUndecided);
    for (const Step& step : c.steps) {
      const Verdict verdict = step.kind == Step::kMove   ? press.Move(step.x, step.y, step.time)
                              : step.kind == Step::kTick ? press.Tick(step.time)
                                                         : press.Release(step.time);
      EXPECT_EQ(verdict, step.after) << "at " << step.time;
    }
  }
}

TEST(TriggerPressTest, APressStartsUndecidedAgainAndNothingMovesItWhileUp) {
  TriggerPress press({16, 250});
  press.Press(0, 0, 0);
  EXPECT_EQ(press.Move(17, 0, 10), Verdict::kGesture);
  press.Release(20);
  EXPECT_FALSE(press.pressed());
  EXPECT_EQ(press.Move(500, 500, 30), Verdict::kGesture) << "up: the last verdict stays";
  EXPECT_EQ(press.Tick(5000), Verdict::kGesture);
  press.Press(500, 500, 6000);
  EXPECT_EQ(press.verdict(), Verdict::kUndecided);
  EXPECT_EQ(press.Move(516, 500, 6010), Verdict::kUndecided) << "16 pixels is still near";
  EXPECT_EQ(press.Tick(6250), Verdict::kDrag);
}

}  // namespace
}  // namespace drovana
