#include "forms/preview.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "editor_fakes.h"

namespace drovana::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

struct PreviewFixture {
  explicit PreviewFixture(PreviewSize size = {120, 120}) : canvas(log, size) {}
  EventLog log;
  FakeCanvas canvas;
  FakeDemoTimer timer{log};
  Preview preview{canvas, timer};

  // What `ticks` ticks of the timer draw.
  std::vector<std::string> Ticks(int ticks) {
    log.Take();
    for (int i = 0; i < ticks; ++i) preview.Tick();
    return log.Take();
  }
};

std::string Line(const char* from, const char* to) { return std::string("line ") + from + " " + to + " w4 #000000"; }
std::string Dot(const char* at) { return std::string("dot ") + at + " w10 #ff0000"; }

TEST(RoundHalfEven, RoundsHalvesToTheEvenNeighbour) {
  struct Case {
    double value;
    std::int32_t rounded;
  };
  const Case cases[] = {
      {0.5, 0},           {1.5, 2},
      {2.5, 2},           {3.5, 4},
      {-0.5, 0},          {-1.5, -2},
      {-2.5, -2},         {2.49, 2},
      {2.51, 3},          {-2.51, -3},
      {7.0, 7},           {0.0, 0},
      {1e12, 2147483647}, {-1e12, std::numeric_limits<std::int32_t>::min()},
      {std::nan(""), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(RoundHalfEven(c.value), c.rounded) << c.value;
}

TEST(SequenceDigit, ReadsDigitsAndCountsAnythingElseAsZero) {
  EXPECT_EQ(SequenceDigit('0'), 0);
  EXPECT_EQ(SequenceDigit('7'), 7);
  EXPECT_EQ(SequenceDigit('9'), 9);
  EXPECT_EQ(SequenceDigit('a'), 0);
  EXPECT_EQ(SequenceDigit(' '), 0);
  EXPECT_EQ(SequenceDigit('-'), 0);
  EXPECT_EQ(SequenceDigit('\n'), 0);
}

TEST(Preview, OneStrokeUpIsDrawnInTheHorizontalMiddleFromMarginToMargin) {
  PreviewFixture f({200, 120});
  f.preview.Restart("0");
  EXPECT_THAT(f.log.Take(), ElementsAre("clear", "start 1000"));
  EXPECT_EQ(f.preview.start(), (PreviewPoint{100, 110}));
  EXPECT_EQ(f.preview.scale(), 100);
  EXPECT_EQ(f.preview.position(), 0);
  EXPECT_TRUE(f.preview.running());
  EXPECT_THAT(f.Ticks(1), ElementsAre(Line("100,110", "100,10"), Dot("100,10")));
  EXPECT_EQ(f.preview.position(), 1);
  EXPECT_EQ(f.preview.current(), (PreviewPoint{100, 10}));
}

// Each start coordinate is rounded half to even before the margin is added.
TEST(Preview, TheMiddleOfAnOddWidthIsRoundedHalfToEven) {
  struct Case {
    std::int32_t width;
    std::int32_t x;
  };
  for (const Case c : {Case{201, 100}, Case{203, 102}, Case{202, 101}}) {
    PreviewFixture f({c.width, 120});
    f.preview.Restart("0");
    EXPECT_EQ(f.preview.start(), (PreviewPoint{c.x, 110})) << c.width;
  }
}

TEST(Preview, HorizontalStrokeStandsAtTheVerticalMiddle) {
  PreviewFixture f({200, 121});  // 121 / 2 - 10 = 50.5 rounds to 50
  f.preview.Restart("3");
  EXPECT_EQ(f.preview.start(), (PreviewPoint{10, 60}));
  EXPECT_THAT(f.Ticks(1), ElementsAre(Line("10,60", "190,60"), Dot("190,60")));
}

TEST(Preview, SequenceThatReturnsToItsStartIsLaidOutByItsExtent) {
  PreviewFixture f({200, 120});
  f.preview.Restart("01");
  EXPECT_EQ(f.preview.start(), (PreviewPoint{100, 110}));
  EXPECT_THAT(f.Ticks(2), ElementsAre(Line("100,110", "100,10"), Dot("100,10"),  //
                                      Line("100,10", "100,110"), Dot("100,110")));
  EXPECT_EQ(f.preview.current(), f.preview.start());
}

// The four cases with extent in both directions, on a square box.
TEST(Preview, LayoutOfTwoDimensionalSequences) {
  struct Case {
    const char* actions;
    PreviewPoint start;
    double scale;
    std::vector<std::string> strokes;  // the lines of one pass
  };
  const Case cases[] = {
      // Equal extents: the width's scale, from the top left.
      {"6", {10, 10}, 100, {Line("10,10", "110,110")}},
      {"4", {10, 110}, 100, {Line("10,110", "110,10")}},
      // Wider than high: the width decides; half a step down.
      {"331", {10, 35}, 50, {Line("10,35", "60,35"), Line("60,35", "110,35"), Line("110,35", "110,85")}},
      // Higher than wide: the height decides; half a step right.
      {"113", {35, 10}, 50, {Line("35,10", "35,60"), Line("35,60", "35,110"), Line("35,110", "85,110")}},
      // Up-left from the start: the extent is negative on both axes.
      {"72", {110, 85}, 50, {Line("110,85", "60,35"), Line("60,35", "10,35")}},
  };
  for (const Case& c : cases) {
    PreviewFixture f;
    f.preview.Restart(c.actions);
    EXPECT_EQ(f.preview.start(), c.start) << c.actions;
    EXPECT_EQ(f.preview.scale(), c.scale) << c.actions;
    std::vector<std::string> lines;
    for (const std::string& event : f.Ticks(static_cast<int>(c.strokes.size()))) {
      if (event.rfind("line", 0) == 0) lines.push_back(event);
    }
    EXPECT_THAT(lines, ElementsAreArray(c.strokes)) << c.actions;
  }
}

TEST(Preview, CurrentPointIsRoundedHalfToEvenAfterEveryStroke) {
  PreviewFixture f({125, 125});  // scale 105 / 2 = 52.5
  f.preview.Restart("33");
  EXPECT_EQ(f.preview.scale(), 52.5);
  EXPECT_EQ(f.preview.start(), (PreviewPoint{10, 62}));  // 62.5 - 10 rounds to 52
  // 10 + 52.5 = 62.5 rounds to 62; 62 + 52.5 = 114.5 rounds to 114.
  EXPECT_THAT(f.Ticks(2), ElementsAre(Line("10,62", "62,62"), Dot("62,62"), Line("62,62", "114,62"), Dot("114,62")));

  PreviewFixture third;  // a third of 100 per step: the rounding adds up
  third.preview.Restart("333");
  EXPECT_THAT(third.Ticks(3), ElementsAre(Line("10,60", "43,60"), Dot("43,60"), Line("43,60", "76,60"), Dot("76,60"),
                                          Line("76,60", "109,60"), Dot("109,60")));
}

TEST(Preview, AfterTheLastStrokeTheBoxIsClearedAndDrawingStartsAgain) {
  PreviewFixture f;
  f.preview.Restart("36");  // wider than high: scale 50, start (10, 35)
  EXPECT_THAT(f.Ticks(2), ElementsAre(Line("10,35", "60,35"), Dot("60,35"), Line("60,35", "110,85"), Dot("110,85")));
  EXPECT_EQ(f.preview.position(), 2);
  EXPECT_THAT(f.Ticks(1), ElementsAre("clear", Line("10,35", "60,35"), Dot("60,35")));
  EXPECT_EQ(f.preview.position(), 1);
  EXPECT_THAT(f.Ticks(1), ElementsAre(Line("60,35", "110,85"), Dot("110,85")));
  EXPECT_TRUE(f.timer.running);
}

TEST(Preview, OneStrokeSequenceRedrawsItsStrokeOnEveryTick) {
  PreviewFixture f({200, 120});
  f.preview.Restart("0");
  f.preview.Tick();
  EXPECT_THAT(f.Ticks(1), ElementsAre("clear", Line("100,110", "100,10"), Dot("100,10")));
}

TEST(Preview, EightAndNineAreSkippedByTheLayoutAndDrawNothing) {
  PreviewFixture f;
  f.preview.Restart("3893");
  // Only the two strokes right count: scale 50, at the vertical middle.
  EXPECT_EQ(f.preview.scale(), 50);
  EXPECT_EQ(f.preview.start(), (PreviewPoint{10, 60}));
  EXPECT_THAT(f.Ticks(1), ElementsAre(Line("10,60", "60,60"), Dot("60,60")));
  EXPECT_THAT(f.Ticks(2), IsEmpty());
  EXPECT_EQ(f.preview.position(), 3);
  EXPECT_THAT(f.Ticks(1), ElementsAre(Line("60,60", "110,60"), Dot("110,60")));
  EXPECT_THAT(f.Ticks(1), ElementsAre("clear", Line("10,60", "60,60"), Dot("60,60")));
}

TEST(Preview, SequenceOfOnlyEightsAndNinesKeepsTheBoxBlank) {
  PreviewFixture f;
  f.preview.Restart("98");
  EXPECT_THAT(f.log.Take(), ElementsAre("clear", "start 1000"));
  EXPECT_THAT(f.Ticks(2), IsEmpty());
  EXPECT_THAT(f.Ticks(1), ElementsAre("clear"));
}

TEST(Preview, CharacterThatIsNoDigitCountsAsUp) {
  PreviewFixture f({200, 120});
  f.preview.Restart("x");
  EXPECT_EQ(f.preview.start(), (PreviewPoint{100, 110}));
  EXPECT_THAT(f.Ticks(1), ElementsAre(Line("100,110", "100,10"), Dot("100,10")));
}

TEST(Preview, EmptySequenceLeavesTheBoxBlankAndTheTimerOff) {
  PreviewFixture f;
  f.preview.Restart("0");
  f.preview.Tick();
  f.log.Take();
  f.preview.Restart("");
  EXPECT_THAT(f.log.Take(), ElementsAre("stop", "clear"));
  EXPECT_FALSE(f.preview.running());
  EXPECT_FALSE(f.timer.running);
  EXPECT_THAT(f.Ticks(3), IsEmpty());
}

TEST(Preview, RestartWhileRunningBeginsAgainFromTheFirstStroke) {
  PreviewFixture f;
  f.preview.Restart("331");
  f.Ticks(2);
  f.preview.Restart("3311");
  EXPECT_THAT(f.log.Take(), ElementsAre("stop", "clear", "start 1000"));
  EXPECT_EQ(f.preview.position(), 0);
  EXPECT_EQ(f.preview.current(), f.preview.start());
  EXPECT_EQ(f.preview.start(), (PreviewPoint{10, 10}));  // equal extents now
  EXPECT_THAT(f.Ticks(1), ElementsAre(Line("10,10", "60,10"), Dot("60,10")));
}

TEST(Preview, StoppedPreviewIgnoresATickAlreadyOnItsWay) {
  PreviewFixture f;
  f.preview.Restart("3");
  f.preview.Stop();
  EXPECT_THAT(f.log.Take(), ElementsAre("clear", "start 1000", "stop"));
  EXPECT_THAT(f.Ticks(1), IsEmpty());
  f.preview.Stop();  // a second stop asks nothing of the timer
  EXPECT_THAT(f.log.Take(), IsEmpty());
}

TEST(Preview, LayoutUsesTheBoxSizeAtEachRestart) {
  PreviewFixture f({200, 120});
  f.preview.Restart("0");
  EXPECT_EQ(f.preview.start(), (PreviewPoint{100, 110}));
  f.canvas.Resize({100, 60});
  f.preview.Restart("0");
  EXPECT_EQ(f.preview.start(), (PreviewPoint{50, 50}));
  EXPECT_EQ(f.preview.scale(), 40);
}

}  // namespace
}  // namespace drovana::test
