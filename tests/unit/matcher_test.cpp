#include "recognition/matcher.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <utility>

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
  std::vector<std::int32_t> progress;
  for (char c : std::string("31112")) {
    Feed(std::string(1, c));
    progress.push_back(library.InternalGroups[1].Patterns[1].Progress);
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

// A group's menu is open and the user draws over it: those strokes are
// matched while the pass that opened the menu waits, and its gesture can
// begin again from them.
TEST_F(MatcherTest, StrokesDrawnWhileAMenuIsOpenAreMatchedAfresh) {
  library.InternalGroups.Append(Group("g", "23"));
  bool open = false;
  fixture.dispatch.onInternal = [&] {
    if (std::exchange(open, true)) return;
    for (const DirectionCode code : {DirectionCode{2}, DirectionCode{3}})
      MatchDirection(library, code, fixture.dispatch);
  };
  EXPECT_THAT(Feed("23"), ElementsAre("internal 1 0", "internal 1 0"));
}

// The matcher as it was before gestures had a table of their own, stepping
// the records themselves: every decision of the table is checked against it.
void ReferenceMatch(Library& library, DirectionCode code, GestureDispatch& dispatch) {
  std::int32_t bestLength = 0;
  std::int32_t chosenGroup = 0;
  std::int32_t chosenPattern = 0;
  const auto consider = [&](StepOutcome outcome, const Gesture& gesture, std::int32_t g, std::int32_t q) {
    if (outcome != StepOutcome::kBroken && outcome != StepOutcome::kAdvanced && outcome != StepOutcome::kCompleted) {
      return;
    }
    if (outcome == StepOutcome::kCompleted && bestLength < gesture.ActionCount()) {
      chosenGroup = g;
      chosenPattern = q;
      bestLength = gesture.ActionCount();
    }
    if (gesture.Progress > bestLength) bestLength = gesture.Progress;
  };
  for (std::int32_t g = 1; g <= library.InternalGroupCount(); ++g) {
    GroupRecord& group = library.InternalGroups[g];
    consider(StepGesture(group, code), group, g, 0);
    for (std::int32_t q = 1; q <= group.PatternCount(); ++q) {
      consider(StepGesture(group.Patterns[q], code), group.Patterns[q], g, q);
    }
  }
  if (chosenGroup != 0) dispatch.DispatchInternal(chosenGroup, chosenPattern);
  for (std::int32_t a = 1; a <= library.ApplicationCount(); ++a) {
    ApplicationRecord& application = library.Applications[a];
    if (application.Window == 0) continue;
    for (std::int32_t g = 1; g <= application.GroupCount(); ++g) {
      ExternalGroupRecord& group = application.Groups[g];
      if (StepGesture(group, code) == StepOutcome::kCompleted) return dispatch.DispatchExternal(a, g, 0);
      for (std::int32_t q = 1; q <= group.PatternCount(); ++q) {
        if (StepGesture(group.Patterns[q], code) == StepOutcome::kCompleted) return dispatch.DispatchExternal(a, g, q);
      }
    }
  }
}

std::vector<std::int32_t> AllProgress(Library& library) {
  std::vector<std::int32_t> progress;
  for (GroupRecord& group : library.InternalGroups) {
    progress.push_back(group.Progress);
    for (const PatternRecord& pattern : group.Patterns) progress.push_back(pattern.Progress);
  }
  for (ApplicationRecord& application : library.Applications) {
    for (const ExternalGroupRecord& group : application.Groups) {
      progress.push_back(group.Progress);
      for (const ExternalPatternRecord& pattern : group.Patterns) progress.push_back(pattern.Progress);
    }
  }
  return progress;
}

// Random libraries (long gestures, empty ones, codes that cannot be drawn,
// progress left out of range) under random strokes, repeats, rests and
// changes, some made while a dispatch waits: the same dispatches and the
// same progress as the reference, step for step.
TEST(MatcherTableTest, DecidesAsTheRecordsDo) {
  for (std::uint32_t seed = 1; seed <= 60; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    const auto below = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const auto codes = [&] {
      std::string text;
      const int length = below(10) == 0 ? 9 + below(4) : below(5);
      for (int i = 0; i < length; ++i) text += static_cast<char>('0' + (below(20) == 0 ? 8 + below(2) : below(4)));
      return text;
    };
    const auto pattern = [&] { return Pattern("p", codes()); };
    const auto externalGroup = [&] {
      ExternalGroupRecord group = ExternalGroup("eg", codes());
      for (int q = below(4); q > 0; --q) group.Patterns.Append(ExternalPattern("ep", codes()));
      return group;
    };

    test::EventLog log;
    test::EventLog referenceLog;
    test::FakeDispatch dispatch{log};
    test::FakeDispatch referenceDispatch{referenceLog};
    Library library;
    for (int g = 2 + below(4); g > 0; --g) {
      GroupRecord& group = library.InternalGroups.Append(Group("g", codes()));
      for (int q = below(6); q > 0; --q) group.Patterns.Append(pattern());
    }
    for (int a = 1 + below(3); a > 0; --a) {
      ApplicationRecord& application = library.Applications.Append(Application("app", below(2) * 10, {}));
      for (int g = below(3); g > 0; --g) application.Groups.Append(externalGroup());
    }
    Library reference = library;

    // One change, drawn once and made to each library alike.
    const auto drawChange = [&](int kind) {
      const std::string actions = codes();
      const int progress = below(14) - 1;
      const int g = 1 + below(library.InternalGroupCount());
      const int a = 1 + below(library.ApplicationCount());
      const int patterns = below(3);
      return [=](Library& l) {
        switch (kind) {
          case 0:  // an editor stores a gesture, or a test sets progress
            if (l.InternalGroups[g].PatternCount() > 0) {
              l.InternalGroups[g].Patterns[1].Actions = Codes(actions);
              l.InternalGroups[g].Patterns[1].Progress = progress;
            } else {
              l.InternalGroups[g].Progress = progress;
            }
            break;
          case 1:
            l.InternalGroups[g].Patterns.Append(Pattern("new", actions));
            break;
          case 2:
            if (l.InternalGroupCount() > 1) RemoveGroup(l, g);
            break;
          case 3:
            l.Applications[a].Window = l.Applications[a].Window == 0 ? 7 : 0;
            break;
          case 4:
            l.InternalGroups.Append(Group("added", actions, {Pattern("p", actions)}));
            break;
          case 5:
            l.Applications.Append(Application("registered", 9, {ExternalGroup("eg", actions)}));
            break;
          default: {
            ExternalGroupRecord group = ExternalGroup("late", actions);
            for (int q = patterns; q > 0; --q) group.Patterns.Append(ExternalPattern("ep", actions));
            l.Applications[a].Groups.Append(group);
            break;
          }
        }
      };
    };

    DirectionCode last = 0;
    for (int step = 0; step < 600; ++step) {
      const int what = below(100);
      if (what < 75) {
        const DirectionCode code = below(2) == 0 ? last : static_cast<DirectionCode>(below(5));
        last = code;
        // While the first dispatch of this step waits in a menu: a change,
        // strokes drawn over the menu, or both.
        const int during = below(16);
        const std::function<void(Library&)> change =
            during == 1 || during == 3 ? drawChange(below(7)) : std::function<void(Library&)>();
        std::vector<DirectionCode> over;
        if (during >= 2 && during <= 4) {
          for (int n = 1 + below(3); n > 0; --n) {
            over.push_back(below(3) == 0 ? code : static_cast<DirectionCode>(below(5)));
          }
        }
        const auto whileOpen = [&over, &change](Library& l, test::FakeDispatch& d, auto match) {
          return [&over, &change, open = std::make_shared<bool>(false), &l, &d, match] {
            if (std::exchange(*open, true)) return;
            if (change) change(l);
            for (const DirectionCode c : over) match(l, c, d);
          };
        };
        dispatch.onInternal = dispatch.onExternal = whileOpen(library, dispatch, MatchDirection);
        referenceDispatch.onInternal = referenceDispatch.onExternal =
            whileOpen(reference, referenceDispatch, ReferenceMatch);
        MatchDirection(library, code, dispatch);
        ReferenceMatch(reference, code, referenceDispatch);
        ASSERT_EQ(log.Take(), referenceLog.Take()) << "step " << step << ", code " << int{code};
      } else if (what < 82) {
        ResetProgress(library);
        ResetProgress(reference);
      } else if (what < 92) {
        const auto change = drawChange(below(7));
        change(library);
        change(reference);
      } else {
        ASSERT_EQ(AllProgress(library), AllProgress(reference)) << "step " << step;
      }
    }
    EXPECT_EQ(library, reference);
  }
}

}  // namespace
}  // namespace drovana
