#include "recognition/matcher.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fakes.h"

namespace drovana {
namespace {

using test::Application;
using test::Codes;
using test::ExternalGroup;
using test::ExternalPattern;
using test::Group;
using test::Pattern;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct StepCase {
  const char* actions;
  std::int32_t progress;
  DirectionCode code;
  StepOutcome outcome;
  std::int32_t progressAfter;
  friend void PrintTo(const StepCase& c, std::ostream* os) {
    *os << '"' << c.actions << "\" at " << c.progress << " with " << int{c.code};
  }
};

class StepGestureTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(StepGestureTest, GivesOutcomeAndProgress) {
  const StepCase& c = GetParam();
  Gesture gesture{Codes(c.actions), c.progress};
  EXPECT_EQ(StepGesture(gesture, c.code), c.outcome);
  EXPECT_EQ(gesture.Progress, c.progressAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, StepGestureTest,
    ::testing::Values(StepCase{"", 0, 3, StepOutcome::kSkipped, 0},       // no gesture
                      StepCase{"312", 0, 3, StepOutcome::kEntered, 1},    // first code
                      StepCase{"312", 0, 1, StepOutcome::kEntered, 0},    // not its first code
                      StepCase{"312", 1, 3, StepOutcome::kRepeat, 1},     // long stroke reported again
                      StepCase{"312", 1, 1, StepOutcome::kAdvanced, 2},   //
                      StepCase{"312", 2, 1, StepOutcome::kRepeat, 2},     //
                      StepCase{"312", 2, 2, StepOutcome::kCompleted, 0},  //
                      StepCase{"312", 1, 2, StepOutcome::kBroken, 0},     //
                      StepCase{"312", 1, 0, StepOutcome::kBroken, 0},     //
                      StepCase{"33", 1, 3, StepOutcome::kRepeat, 1},      // a doubled code never completes
                      StepCase{"3", 0, 3, StepOutcome::kCompleted, 1},    // one code: completes on entry
                      StepCase{"3", 1, 3, StepOutcome::kRepeat, 1},       // ... and absorbs its repeats
                      StepCase{"3", 1, 1, StepOutcome::kBroken, 0},       // ... no read past its end
                      StepCase{"3", 0, 1, StepOutcome::kEntered, 0},      //
                      StepCase{"31", 2, 1, StepOutcome::kRepeat, 2},      // progress equal to length
                      StepCase{"31", 2, 2, StepOutcome::kBroken, 0},      //
                      StepCase{"31", 5, 3, StepOutcome::kEntered, 1},     // progress past a shortened gesture
                      StepCase{"31", -1, 3, StepOutcome::kEntered, 1}));

struct MatcherTest : ::testing::Test {
  test::RecognizerFixture fixture;
  Library& library = fixture.library;

  // Feeds the codes one at a time and returns what was dispatched.
  std::vector<std::string> Feed(std::string_view codes) {
    for (char c : codes) MatchDirection(library, static_cast<DirectionCode>(c - '0'), fixture.dispatch);
    return fixture.log.Take();
  }
};

TEST_F(MatcherTest, RepeatsOfALongStrokeAreAbsorbed) {
  library.InternalGroups.Append(Group("g", "", {Pattern("RDL", "312")}));
  PatternRecord& pattern = library.InternalGroups[1].Patterns[1];
  std::vector<std::int32_t> progress;
  for (char c : std::string("31112")) {
    Feed(std::string(1, c));
    progress.push_back(pattern.Progress);
  }
  EXPECT_THAT(progress, ElementsAre(1, 2, 2, 2, 0));
  EXPECT_THAT(Feed("3311122"), ElementsAre("internal 1 1"));
}

TEST_F(MatcherTest, ABrokenGestureDoesNotRestartOnTheBreakingCode) {
  library.InternalGroups.Append(Group("g", "", {Pattern("RD", "31")}));
  EXPECT_THAT(Feed("321"), IsEmpty());
  EXPECT_THAT(Feed("31"), ElementsAre("internal 1 1"));
}

TEST_F(MatcherTest, DoubledCodeNeverCompletes) {
  library.InternalGroups.Append(Group("g", "", {Pattern("RR", "33")}));
  EXPECT_THAT(Feed("3333"), IsEmpty());
}

TEST_F(MatcherTest, ShorterGestureFirstInScanOrderRunsThenTheLongerOne) {
  library.InternalGroups.Append(Group("g", "", {Pattern("A", "31"), Pattern("B", "312")}));
  EXPECT_THAT(Feed("31"), ElementsAre("internal 1 1"));
  EXPECT_EQ(library.InternalGroups[1].Patterns[2].Progress, 2);
  EXPECT_THAT(Feed("2"), ElementsAre("internal 1 2"));
}

TEST_F(MatcherTest, AnAdvancedLongerGestureEarlierInScanOrderHoldsBackAShorterCompletion) {
  library.InternalGroups.Append(Group("g", "", {Pattern("B", "312"), Pattern("A", "31")}));
  EXPECT_THAT(Feed("31"), IsEmpty());
  EXPECT_EQ(library.InternalGroups[1].Patterns[2].Progress, 0);  // reset although it did not run
  EXPECT_THAT(Feed("2"), ElementsAre("internal 1 1"));
}

TEST_F(MatcherTest, OfEqualCompletionsTheFirstInScanOrderWins) {
  library.InternalGroups.Append(Group("g", "31", {Pattern("p", "31")}));
  library.InternalGroups.Append(Group("h", "", {Pattern("q", "31")}));
  EXPECT_THAT(Feed("31"), ElementsAre("internal 1 0"));
  EXPECT_EQ(library.InternalGroups[1].Patterns[1].Progress, 0);
  EXPECT_EQ(library.InternalGroups[2].Patterns[1].Progress, 0);
}

TEST_F(MatcherTest, ALongerCompletionLaterInScanOrderWins) {
  library.InternalGroups.Append(Group("g", "", {Pattern("short", "1")}));
  library.InternalGroups.Append(Group("h", "", {Pattern("long", "31")}));
  EXPECT_THAT(Feed("3"), IsEmpty());
  EXPECT_THAT(Feed("1"), ElementsAre("internal 2 1"));
}

TEST_F(MatcherTest, OneCodeGestureFiresOncePerStroke) {
  library.InternalGroups.Append(Group("g", "", {Pattern("down", "1")}));
  EXPECT_THAT(Feed("1"), ElementsAre("internal 1 1"));
  EXPECT_THAT(Feed("111"), IsEmpty());
  EXPECT_THAT(Feed("3"), IsEmpty());
  EXPECT_THAT(Feed("11"), ElementsAre("internal 1 1"));
}

TEST_F(MatcherTest, InternalRunsBeforeExternalOnTheSameCode) {
  library.InternalGroups.Append(Group("g", "", {Pattern("p", "31")}));
  library.Applications.Append(Application("app", 77, {ExternalGroup("eg", "", {ExternalPattern("ep", "31")})}));
  EXPECT_THAT(Feed("31"), ElementsAre("internal 1 1", "external 1 1 1"));
}

TEST_F(MatcherTest, OnlyTheFirstExternalCompletionRunsAndTheRestAreNotStepped) {
  library.Applications.Append(Application("one", 0, {ExternalGroup("unregistered", "31")}));
  library.Applications.Append(
      Application("two", 5, {ExternalGroup("eg", "31", {ExternalPattern("a", "31"), ExternalPattern("b", "1")})}));
  library.Applications.Append(Application("three", 6, {ExternalGroup("eg", "", {ExternalPattern("c", "31")})}));
  EXPECT_THAT(Feed("3"), IsEmpty());
  EXPECT_THAT(Feed("1"), ElementsAre("external 2 1 0"));
  const ExternalGroupRecord& two = library.Applications[2].Groups[1];
  EXPECT_EQ(two.Patterns[1].Progress, 1);  // stepped by 3 only
  EXPECT_EQ(two.Patterns[2].Progress, 0);
  EXPECT_EQ(library.Applications[3].Groups[1].Patterns[1].Progress, 1);
  EXPECT_EQ(library.Applications[1].Groups[1].Progress, 0);  // never stepped: window 0
  // The ones left behind complete on a later code.
  EXPECT_THAT(Feed("1"), ElementsAre("external 2 1 1"));
}

TEST_F(MatcherTest, AnUnregisteredApplicationIsNeverStepped) {
  library.Applications.Append(Application("app", 0, {ExternalGroup("eg", "3", {ExternalPattern("p", "31")})}));
  EXPECT_THAT(Feed("313131"), IsEmpty());
  EXPECT_EQ(library.Applications[1].Groups[1].Progress, 0);
  EXPECT_EQ(library.Applications[1].Groups[1].Patterns[1].Progress, 0);
}

TEST_F(MatcherTest, ExternalScanSeesTheLibraryAsTheInternalActionLeftIt) {
  library.InternalGroups.Append(Group("g", "", {Pattern("p", "3")}));
  library.Applications.Append(Application("old", 5, {ExternalGroup("eg", "3")}));
  // While the internal action's menu is open, another program registers
  // and the old application's groups are removed and reallocated.
  fixture.dispatch.onInternal = [&] {
    library.Applications[1].Groups.Clear();
    for (int i = 0; i < 100; ++i) library.Applications.Append(Application("new", 9, {ExternalGroup("x", "2")}));
    library.Applications[101].Groups[1].Actions = Codes("3");
  };
  EXPECT_THAT(Feed("3"), ElementsAre("internal 1 1", "external 101 1 0"));
}

}  // namespace
}  // namespace drovana
