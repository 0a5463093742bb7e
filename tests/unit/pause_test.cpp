// Pauses: which programs an ignore entry stands for, and what the gate
// between the message routing and recognition lets through while the
// window in front is a listed program's or covers its monitor.
#include "input/pause.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fakes.h"

namespace drovana {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(PauseTest, AnEntryStandsForTheProgramsItNames) {
  struct Case {
    const char* entry;
    const char* program;
    bool listed;
  };
  const Case cases[] = {
      {"game.exe", "game.exe", true},
      {"Game.EXE", "gAME.exe", true},
      {"game.exe", "game.exe2", false},
      {"game.exe", "mygame.exe", false},
      {"game", "game.exe", false},
      {"*.exe", "game.exe", true},
      {"game*", "Game Launcher.exe", true},
      {"g?me.exe", "gAme.exe", true},
      {"g?me.exe", "gme.exe", false},
      {"*game*", "the game now.exe", true},
      {"a*b*c", "aXbYbZc", true},
      {"a*b*c", "aXbYcZ", false},
      {"**", "", true},
      {"C:\\Games\\game.exe", "game.exe", true},
      {"C:\\Games\\", "game.exe", false},
      {"/opt/game.exe", "game.exe", true},
      {"", "game.exe", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsListedProgram(c.entry, c.program), c.listed) << c.entry << " " << c.program;
}

// Many wildcards against a long name: the matcher goes back only to the
// last `*`, never through every way of splitting the name among them (a
// matcher that did would not end in time).
TEST(PauseTest, ManyWildcardsAgainstALongName) {
  const std::string name(4000, 'a');
  EXPECT_FALSE(IsListedProgram("*a*a*a*a*a*a*a*b", name));
  EXPECT_TRUE(IsListedProgram("*a*a*a*a*a*a*a*a", name));
}

TEST(PauseTest, TheReasonIsTheProgramBeforeTheFullScreen) {
  Preferences preferences;
  preferences.ignore = {"game.exe"};
  EXPECT_EQ(PauseReason(preferences, {"Game.exe", true}), "Game.exe");
  EXPECT_EQ(PauseReason(preferences, {"word.exe", true}), std::nullopt) << "the switch is off";
  preferences.pauseFullscreen = true;
  EXPECT_EQ(PauseReason(preferences, {"word.exe", true}), "full screen");
  EXPECT_EQ(PauseReason(preferences, {"word.exe", false}), std::nullopt);
  preferences.ignore = {"*"};
  EXPECT_EQ(PauseReason(preferences, {"", false}), std::nullopt) << "nothing told yet is no program";
  EXPECT_EQ(PauseReason(preferences, {"?", false}), "?");
  EXPECT_FALSE(WatchesForeground(Preferences{}));
  EXPECT_TRUE(WatchesForeground(preferences));
}

struct PauseGateTest : ::testing::Test {
  test::ProgramFixture f;

  PauseGateTest() { test::AddNotes(f.program.library); }

  void Prefer(const char* key, const char* value) { ASSERT_TRUE(f.program.SetPreference(key, value)); }
  // The desktop tells of a new window in front, which a look finds too.
  void Front(const char* program, bool fullscreen = false) {
    f.pause.now = {program, fullscreen};
    f.program.router.SetFront(f.pause.now);
  }
  void At(std::int64_t time, std::uint32_t message, std::int32_t wParam = 0, std::int32_t lParam = 0) {
    f.program.router.SetTime(time);
    f.program.router.MainWindowProc(message, wParam, lParam);
  }
  void Move(std::int64_t time, std::int32_t x, std::int32_t y) { At(time, MSG_MOUSE_MOVE, x, y); }
  // Right 200 and down 200 from (100, 100): "Notes".
  void DrawNotes(std::int64_t from) {
    Move(from, 100, 100);
    Move(from + 10, 300, 100);
    Move(from + 20, 300, 300);
  }
  void Timeout() { f.program.recognizer.theTimer_Timer(); }
  // What happened besides the trace, the coordinates, the display and the
  // timer.
  std::vector<std::string> Effects() {
    std::vector<std::string> effects;
    for (const std::string& e : f.log.Take()) {
      if (e.rfind("trace ", 0) != 0 && e.rfind("coords ", 0) != 0 && e.rfind("show ", 0) != 0 &&
          e.rfind("display ", 0) != 0 && e.rfind("timer ", 0) != 0) {
        effects.push_back(e);
      }
    }
    return effects;
  }
};

struct DecisionCase {
  const char* name;
  std::vector<std::pair<const char*, const char*>> preferences;
  FrontWindow told;  // by the desktop's news of a change, when not empty
  FrontWindow now;   // what a look at the window in front finds
  std::vector<std::string> effects;
};

const DecisionCase kDecisions[] = {
    {"no preference: runs, nothing asked", {}, {"game.exe", true}, {"game.exe", true}, {"foreground", "run notes.exe"}},
    {"a listed program: paused",
     {{"ignore", "game.exe"}},
     {"game.exe", false},
     {"game.exe", false},
     {"pause game.exe", "look game.exe"}},
    {"an unlisted program: runs",
     {{"ignore", "game.exe"}},
     {"word.exe", false},
     {"word.exe", false},
     {"look word.exe", "foreground", "run notes.exe"}},
    {"full screen, the switch off: runs",
     {{"ignore", "game.exe"}},
     {"video.exe", true},
     {"video.exe", true},
     {"look video.exe, full screen", "foreground", "run notes.exe"}},
    {"full screen, the switch on: paused",
     {{"pause-fullscreen", "on"}},
     {"video.exe", true},
     {"video.exe", true},
     {"pause full screen", "look video.exe, full screen"}},
    {"full screen by itself since the foreground changed: paused at the first stroke",
     {{"pause-fullscreen", "on"}},
     {"video.exe", false},
     {"video.exe", true},
     {"look video.exe, full screen", "pause full screen"}},
    {"no longer full screen at the first stroke: runs",
     {{"pause-fullscreen", "on"}},
     {"video.exe", true},
     {"video.exe", false},
     {"pause full screen", "look video.exe", "resume", "foreground", "run notes.exe"}},
    {"a listed program come to the front unannounced: paused at the first stroke",
     {{"ignore", "game.exe"}},
     {},
     {"game.exe", false},
     {"look game.exe", "pause game.exe"}},
    {"a listed program gone unannounced: runs",
     {{"ignore", "game.exe"}},
     {"game.exe", false},
     {"?", false},
     {"pause game.exe", "look ?", "resume", "foreground", "run notes.exe"}},
    {"a listed program in full screen: paused for the program",
     {{"ignore", "*.exe"}, {"pause-fullscreen", "on"}},
     {"video.exe", true},
     {"video.exe", true},
     {"pause video.exe", "look video.exe, full screen"}},
};

class PauseDecisionTest : public PauseGateTest, public ::testing::WithParamInterface<DecisionCase> {};

TEST_P(PauseDecisionTest, DecidesWhetherAGestureRuns) {
  const DecisionCase& c = GetParam();
  for (const auto& [key, value] : c.preferences) Prefer(key, value);
  f.pause.now = c.now;
  if (!c.told.program.empty()) f.program.router.SetFront(c.told);
  Timeout();  // the user rests before drawing
  DrawNotes(0);
  EXPECT_THAT(Effects(), ::testing::ElementsAreArray(c.effects)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, PauseDecisionTest, ::testing::ValuesIn(kDecisions),
                         [](const auto& param) { return "case" + std::to_string(param.index); });

// While paused, motion is quantised (so that the next gesture looks at the
// window in front again), but its first stroke goes no further.
TEST_F(PauseGateTest, APausedGesturesFirstStrokeGoesNoFurther) {
  Prefer("ignore", "game.exe");
  Front("game.exe");
  Timeout();
  f.log.Take();
  Move(0, 100, 100);
  const std::vector<std::string> log = f.log.Take();
  EXPECT_THAT(std::vector<std::string>(log.begin(), log.begin() + 5),
              ElementsAre("coords 100, 100", "trace clear", "trace 100, 100", "trace Testing...", "timer restart"));
  EXPECT_THAT(log, ::testing::IsSupersetOf({"look game.exe", "trace Paused"}));
  EXPECT_THAT(log, ::testing::Not(::testing::Contains(::testing::StartsWith("show "))));
  Move(10, 300, 100);
  Move(20, 300, 300);
  EXPECT_THAT(Effects(), IsEmpty()) << "the rest of the gesture is not looked at";
}

// A gesture under way when the pause begins runs nothing, and what comes
// after the pause ends is a gesture of its own.
TEST_F(PauseGateTest, AGestureBegunBeforeTheForegroundChangedIsDropped) {
  Prefer("ignore", "game.exe");
  Front("word.exe");
  Move(0, 100, 100);
  Move(10, 300, 100);  // right
  f.log.Take();
  Front("game.exe");
  EXPECT_THAT(f.log.Take(), ElementsAre("pause game.exe"));
  Move(20, 300, 300);  // down: would complete "Notes"
  EXPECT_THAT(Effects(), IsEmpty()) << "the gesture is refused: nothing to look at";
  Front("word.exe");
  Move(30, 300, 500);  // down again: a gesture of its own, which "down" alone is not
  EXPECT_THAT(Effects(), ElementsAre("resume", "look word.exe"));
  Timeout();
  DrawNotes(2000);
  EXPECT_THAT(Effects(), ElementsAre("look word.exe", "foreground", "run notes.exe"));
}

// The window in front is looked at once a gesture, at its first stroke:
// the rest of the gesture is not asked about, and the next gesture (after
// the time-out) asks again.
TEST_F(PauseGateTest, TheWindowInFrontIsLookedAtOnceAGesture) {
  Prefer("pause-fullscreen", "on");
  Front("video.exe");
  f.pause.now = {"video.exe", true};
  DrawNotes(0);
  Move(30, 100, 300);  // left
  EXPECT_THAT(Effects(), ElementsAre("look video.exe, full screen", "pause full screen"));
  Timeout();
  f.pause.now.fullscreen = false;
  DrawNotes(2000);
  EXPECT_THAT(Effects(), ElementsAre("look video.exe", "resume", "foreground", "run notes.exe"));
}

// With a mouse-button trigger, a press while paused goes straight on (the
// router holds nothing, passes nothing), and so does its release; a press
// held when the pause begins goes on to its release as it began.
TEST_F(PauseGateTest, ATriggersPressWhilePausedStartsNoGesture) {
  Prefer("trigger", "right");
  Prefer("ignore", "game.exe");
  f.pause.now = {"game.exe", false};  // come to the front unannounced
  f.log.Take();
  Move(0, 100, 100);
  At(10, MSG_RIGHT_DOWN, 100, 100);
  Move(20, 300, 100);
  Move(30, 300, 300);
  At(40, MSG_RIGHT_UP, 300, 300);
  EXPECT_THAT(Effects(), ElementsAre("button right down", "look game.exe", "pause game.exe", "button right up"));

  Front("word.exe");
  Move(1000, 100, 100);
  At(1010, MSG_RIGHT_DOWN, 100, 100);
  Move(1020, 300, 100);  // right
  Front("game.exe");
  Move(1030, 300, 300);  // down
  At(1040, MSG_RIGHT_UP, 300, 300);
  EXPECT_THAT(Effects(), ElementsAre("resume", "button right down", "look word.exe", "look word.exe", "pause game.exe",
                                     "button right up"))
      << "nothing passed on: the press was a gesture's, and nothing runs";

  Front("word.exe");
  Move(2000, 310, 300);
  At(2010, MSG_RIGHT_DOWN, 310, 300);
  At(2020, MSG_RIGHT_UP, 310, 300);
  EXPECT_THAT(Effects(),
              ElementsAre("resume", "button right down", "look word.exe", "button right up", "pass click right"));
}

// A key trigger pressed while paused starts nothing until it is pressed
// again once the pause has ended; the window in front is looked at at the
// press, and again at the gesture's first stroke.
TEST_F(PauseGateTest, AKeyTriggerPressedWhilePausedStartsNothing) {
  Prefer("trigger", "ctrl");
  Prefer("pause-fullscreen", "on");
  f.pause.now = {"video.exe", true};
  f.log.Take();
  At(0, MSG_KEY_DOWN, 0);
  DrawNotes(10);
  At(40, MSG_KEY_UP, 0);
  EXPECT_THAT(Effects(), ElementsAre("look video.exe, full screen", "pause full screen"));
  f.pause.now.fullscreen = false;
  At(100, MSG_KEY_DOWN, 0);
  DrawNotes(110);
  At(140, MSG_KEY_UP, 0);
  EXPECT_THAT(Effects(), ElementsAre("look video.exe", "resume", "look video.exe", "foreground", "run notes.exe"));
}

// The list and the switch changed: the pause follows at once.
TEST_F(PauseGateTest, APreferenceChangedBeginsOrEndsThePause) {
  Front("game.exe", true);
  EXPECT_THAT(Effects(), IsEmpty());
  Prefer("ignore", "Game.exe");
  EXPECT_THAT(Effects(), ElementsAre("pause game.exe"));
  Prefer("pause-fullscreen", "on");
  ASSERT_TRUE(f.program.RemovePreference("ignore", "GAME.EXE"));
  EXPECT_THAT(Effects(), ElementsAre("pause full screen"));
  Prefer("pause-fullscreen", "off");
  EXPECT_THAT(Effects(), ElementsAre("resume"));
  EXPECT_FALSE(f.program.RemovePreference("trigger", "right")) << "no list";
}

}  // namespace
}  // namespace drovana
