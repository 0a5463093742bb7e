#include "actions/hints.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fakes.h"
#include "recognition/matcher.h"

namespace drovana {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// "Tools" (Direct, its own gesture up-left) with Build [31], Build and test
// [312], Back [2] and Long [3101]; "Web" (Popup, [01]) with Mail [32] and
// News [3123]; "Fresh" (behaviour 0) with Idle [31]; the registered
// "Player" with a Direct "Transport" and Play [310]; the unregistered
// "Gone" with Stop [31].
struct HintsFixture {
  HintsFixture() {
    GroupRecord tools = test::Group("Tools", "7",
                                    {test::Pattern("Build", "31"), test::Pattern("Build and test", "312"),
                                     test::Pattern("Back", "2"), test::Pattern("Long", "3101")});
    tools.Behaviour = kBehaviourDirect;
    GroupRecord web = test::Group("Web", "01", {test::Pattern("Mail", "32"), test::Pattern("News", "3123")});
    web.Behaviour = kBehaviourPopup;
    GroupRecord fresh = test::Group("Fresh", "", {test::Pattern("Idle", "31")});
    library.InternalGroups.Append(tools);
    library.InternalGroups.Append(web);
    library.InternalGroups.Append(fresh);
    ExternalGroupRecord transport = test::ExternalGroup("Transport", "", {test::ExternalPattern("Play", "310")});
    transport.Behaviour = kBehaviourDirect;
    library.Applications.Append(test::Application("Player", 500, {transport}));
    ExternalGroupRecord other = test::ExternalGroup("Other", "", {test::ExternalPattern("Stop", "31")});
    other.Behaviour = kBehaviourDirect;
    library.Applications.Append(test::Application("Gone", 0, {other}));
  }

  std::vector<std::string> UnderWay(std::string_view strokes, std::size_t limit = 10) {
    for (const char c : strokes) MatchDirection(library, static_cast<DirectionCode>(c - '0'), dispatcher);
    std::vector<std::string> texts;
    for (const GestureHint& hint : GesturesUnderWay(library, dispatcher, limit)) {
      texts.push_back(HintText(hint) + " " + std::to_string(hint.progress) + "/" + std::to_string(hint.length));
    }
    return texts;
  }

  test::ProgramFixture fixture;
  Library& library = fixture.program.library;
  Dispatcher& dispatcher = fixture.program.dispatcher;
};

struct HintCase {
  std::string_view strokes;
  bool webArmed;
  std::vector<std::string> hints;
};

std::ostream& operator<<(std::ostream& out, const HintCase& c) {
  return out << '"' << c.strokes << '"' << (c.webArmed ? " armed" : "");
}

class GesturesUnderWayTest : public ::testing::TestWithParam<HintCase> {};

TEST_P(GesturesUnderWayTest, NamesWhatTheStrokesAdvancedAndWouldAct) {
  HintsFixture f;
  if (GetParam().webArmed) f.dispatcher.ArmedGroup = 2;
  EXPECT_EQ(f.UnderWay(GetParam().strokes), GetParam().hints);
}

INSTANTIATE_TEST_SUITE_P(
    Table, GesturesUnderWayTest,
    ::testing::Values(
        HintCase{"", false, {}},
        // Fresh's Idle and Gone's Stop advance too, but would not act;
        // neither would Web's patterns while Web is not armed.
        HintCase{"3", false, {"Build (down) 1/2", "Build and test (down) 1/3", "Long (down) 1/4", "Play (down) 1/3"}},
        HintCase{"3",
                 true,
                 {"Build (down) 1/2", "Build and test (down) 1/3", "Long (down) 1/4", "Mail (left) 1/2",
                  "News (down) 1/4", "Play (down) 1/3"}},
        // Build completed and ran: what is left, the furthest first.
        HintCase{"31", false, {"Build and test (left) 2/3", "Long (up) 2/4", "Play (up) 2/3"}},
        HintCase{"31", true, {"Build and test (left) 2/3", "Long (up) 2/4", "News (left) 2/4", "Play (up) 2/3"}},
        // Play completed and ran; the stroke up began Web's own gesture.
        HintCase{"310", false, {"Long (down) 3/4", "Web (down) 1/2"}},
        // The repeats of one long stroke change nothing.
        HintCase{"3331", false, {"Build and test (left) 2/3", "Long (up) 2/4", "Play (up) 2/3"}},
        // A Popup group's own gesture acts whether or not it is armed.
        HintCase{"0", false, {"Web (down) 1/2"}}, HintCase{"2", false, {}}));

TEST(GesturesUnderWayTest, TheFurthestDrawnComeFirstAndNoMoreThanTheLimit) {
  HintsFixture f;
  f.dispatcher.ArmedGroup = 2;
  EXPECT_THAT(f.UnderWay("31", kHintCount),
              ElementsAre("Build and test (left) 2/3", "Long (up) 2/4", "News (left) 2/4"));
  HintsFixture g;
  g.library.InternalGroups[1].Patterns[1].Actions = test::Codes("3");  // one code: done at once
  g.library.InternalGroups[1].Patterns[4].Actions = test::Codes("7301");
  EXPECT_THAT(g.UnderWay("73", 2), ElementsAre("Long (up) 2/4", "Build and test (down) 1/3"));
}

// The feed, through the real recognizer: a hint after each stroke that
// changes it, what ran in its place, and nothing when the gesture ends.
TEST(HintFeedTest, ShowsWhatIsUnderWayThenWhatRanAndHidesAtTheEnd) {
  HintsFixture f;
  Program& program = f.fixture.program;
  program.library.Applications[1].Window = 0;  // only the internal side
  ASSERT_TRUE(program.SetPreference(kHintKey, "on"));
  const auto hints = [&f] {
    std::vector<std::string> lines;
    for (const std::string& e : f.fixture.log.Take()) {
      if (e.rfind("hint", 0) == 0) lines.push_back(e);
    }
    return lines;
  };
  program.recognizer.QuantiseMove(200, 0);
  program.recognizer.QuantiseMove(10, 0);  // a repeat: the same hint is not shown again
  EXPECT_THAT(hints(), ElementsAre("hint | Build (down) | Build and test (down) | Long (down)"));
  program.recognizer.QuantiseMove(0, 200);
  EXPECT_THAT(hints(), ElementsAre("hint ran Build for 1500", "hint | Build and test (left) | Long (up)"));
  program.recognizer.theTimer_Timer();
  EXPECT_THAT(hints(), ElementsAre("hint none"));

  // Off, nothing is asked of the matcher or shown.
  ASSERT_TRUE(program.SetPreference(kHintKey, "off"));
  program.recognizer.QuantiseMove(200, 0);
  program.recognizer.QuantiseMove(0, 200);
  program.recognizer.theTimer_Timer();
  EXPECT_THAT(hints(), IsEmpty());
}

}  // namespace
}  // namespace drovana
