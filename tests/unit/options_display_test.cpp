#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include "fakes.h"
#include "forms/display_window.h"
#include "forms/options_window.h"

namespace drovana::test {
namespace {

using ::testing::ElementsAre;

struct OptionsTest : ::testing::Test {
  EventLog log;
  FakeTimer timer{log};
  Settings settings;
  OptionsWindow options{settings, timer};
};

TEST_F(OptionsTest, TheBoxesShowTheSettingsAndOkWithoutTypingStoresThemAgain) {
  settings = {75, 0.2, 350, -0.1};
  EXPECT_EQ(options.Form_Load(), (OptionTexts{"-0.1", "0.2", "75", "350"}));
  options.cmdApply_Click();
  EXPECT_EQ(settings, (Settings{75, 0.2, 350, -0.1}));
  EXPECT_THAT(log.Take(), ElementsAre("timer interval 350"));
}

TEST_F(OptionsTest, TypedTextIsReadLikeTheFilesAndAppliedOnlyOnApply) {
  options.Form_Load();
  options.txtAngleTolerance_Change("0.5rad");
  options.txtOrientation_Change(" - . 0 2 ");
  options.txtMinActionLength_Change("2.5");
  options.txtTimeout_Change("300.5");
  EXPECT_EQ(settings, Settings{}) << "nothing before Apply";
  EXPECT_EQ(options.cmdApply_Click(), (OptionTexts{"-0.02", "0.5", "2", "300"}));
  EXPECT_EQ(settings, (Settings{2, 0.5, 300, -0.02}));
  options.txtMinActionLength_Change("3.5");
  options.cmdApply_Click();
  EXPECT_EQ(settings.MinActionLength, 4);
}

// A time-out the timer cannot use, and a minimum length of 0, take the
// value the next start would give them.
TEST_F(OptionsTest, UnusableValuesTakeWhatTheNextStartWouldGive) {
  const std::pair<const char*, std::int32_t> timeouts[] = {
      {"0", 200},       {"-5", 200}, {"letters", 200}, {"", 200}, {"65536", 200}, {"99999999999999", 200},
      {"65535", 65535}, {"1", 1},
  };
  for (const auto& [text, expected] : timeouts) {
    options.Form_Load();
    options.txtTimeout_Change(text);
    const OptionTexts shown = options.cmdApply_Click();
    EXPECT_EQ(settings.Timeout, expected) << text;
    EXPECT_EQ(shown.timeout, std::to_string(expected)) << text;
    EXPECT_EQ(timer.interval, expected) << text;
  }
  const std::pair<const char*, std::int32_t> lengths[] = {
      {"0", 120}, {"abc", 120}, {"0.4", 120}, {"99999999999", 120}, {"-5", -5}, {"7", 7},
  };
  for (const auto& [text, expected] : lengths) {
    options.Form_Load();
    options.txtMinActionLength_Change(text);
    options.cmdApply_Click();
    EXPECT_EQ(settings.MinActionLength, expected) << text;
  }
}

TEST(DisplayWindowTest, AResizeSettlesOnTheMeanOfTheSides) {
  EXPECT_EQ(SquareSide(600, 400), 500);
  EXPECT_EQ(SquareSide(375, 375), 375);
  EXPECT_EQ(SquareSide(375, 376), 376) << "375.5 rounds to even";
  EXPECT_EQ(SquareSide(374, 375), 374) << "374.5 rounds to even";
}

TEST(DisplayWindowTest, APlacementFromTheFileIsKeptToWhatAScreenHolds) {
  const float huge = std::numeric_limits<float>::max();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::pair<DisplayPlacement, PixelRect> cases[] = {
      {{1500, 3000, 480, 487.5f, true}, {100, 200, 32, 32}},  // 32.5 rounds to even
      {{1e30f, -1e30f, 1e30f, -5, false}, {100000, -100000, 100000, 16}},
      {{huge, -huge, std::numeric_limits<float>::infinity(), 480, false}, {100000, -100000, 100000, 32}},
      {{nan, nan, nan, nan, false}, {-100000, -100000, 16, 16}},
  };
  for (const auto& [placement, pixels] : cases) EXPECT_EQ(PlacementPixels(placement), pixels);
}

TEST(DisplayWindowTest, DraggingMovesTheWindowByThePointersTravel) {
  DisplayDrag drag;
  const TwipsRect window{1500, 3000, 5625, 5625};  // at (100, 200), 375 pixels square
  EXPECT_EQ(drag.MouseMove(60, 50, window), std::nullopt) << "no button held";
  drag.MouseDown(50.4f, 40.5f);  // grabbed at (50, 40)
  EXPECT_EQ(drag.MouseMove(60, 40, window), (PixelRect{110, 200, 375, 375}));
  EXPECT_EQ(drag.MouseMove(50, 30, window), (PixelRect{100, 190, 375, 375}));
  drag.MouseUp();
  EXPECT_EQ(drag.MouseMove(70, 70, window), std::nullopt);
}

TEST(DisplayWindowTest, ADirectionRunsThroughTheCentreToItsEdge) {
  const std::pair<DirectionCode, DirectionLine> cases[] = {
      {0, {50, 100, 50, 0}},  // up
      {3, {0, 50, 100, 50}},  // right
      {6, {0, 0, 100, 100}},  // down and right
      {7, {100, 100, 0, 0}},  // up and left
  };
  for (const auto& [code, line] : cases) {
    const auto got = LineOfDirection(code, 100, 100);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->fromX, line.fromX) << int(code);
    EXPECT_EQ(got->fromY, line.fromY) << int(code);
    EXPECT_EQ(got->toX, line.toX) << int(code);
    EXPECT_EQ(got->toY, line.toY) << int(code);
  }
  EXPECT_EQ(LineOfDirection(8, 100, 100).has_value(), false);
}

}  // namespace
}  // namespace drovana::test
