#include "actions/action_text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "common/ascii.h"

namespace drovana {
namespace {

using ::testing::ElementsAre;
using Kind = Action::Kind;

struct SchemeCase {
  std::string_view data;
  Kind kind;
};

std::ostream& operator<<(std::ostream& out, const SchemeCase& c) { return out << '"' << c.data << '"'; }

class SchemeRuleTest : public ::testing::TestWithParam<SchemeCase> {};

// Every command line that starts a program keeps its meaning; only a
// scheme of two characters or more names an action.
TEST_P(SchemeRuleTest, DecidesBetweenACommandLineAndAnAction) {
  const Action action = ParseAction(GetParam().data);
  EXPECT_EQ(action.kind, GetParam().kind);
  if (action.kind == Kind::kCommandLine || action.kind == Kind::kOpen) {
    EXPECT_EQ(action.text, GetParam().data);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, SchemeRuleTest,
    ::testing::Values(SchemeCase{"", Kind::kCommandLine}, SchemeCase{"notepad.exe", Kind::kCommandLine},
                      SchemeCase{"notepad.exe C:\\notes\\todo.txt", Kind::kCommandLine},
                      SchemeCase{"C:\\Windows\\notepad.exe", Kind::kCommandLine},
                      SchemeCase{"c:/tools/x.exe --at=a:b", Kind::kCommandLine},
                      SchemeCase{"\"C:\\Program Files\\Tool\\tool.exe\" keys:Ctrl+W", Kind::kCommandLine},
                      SchemeCase{"\\\\server\\share\\tool.exe https://example.com", Kind::kCommandLine},
                      SchemeCase{"cmd /c echo a:b", Kind::kCommandLine},
                      SchemeCase{"rundll32.exe shell32.dll,Control_RunDLL", Kind::kCommandLine},
                      SchemeCase{"a:b", Kind::kCommandLine}, SchemeCase{"1x:y", Kind::kCommandLine},
                      SchemeCase{"my tool:go", Kind::kCommandLine}, SchemeCase{" keys:Ctrl+W", Kind::kCommandLine},
                      SchemeCase{"keys:Ctrl+W", Kind::kKeys}, SchemeCase{"KEYS:ctrl+w", Kind::kKeys},
                      SchemeCase{"window:minimize", Kind::kWindow}, SchemeCase{"Window:Close", Kind::kWindow},
                      SchemeCase{"https://example.com/a?b=c:d", Kind::kOpen},
                      SchemeCase{"mailto:someone@example.com", Kind::kOpen},
                      SchemeCase{"ms-settings:display", Kind::kOpen}, SchemeCase{"x-my.app+1:thing", Kind::kOpen},
                      SchemeCase{"ab:", Kind::kOpen}));

TEST(KeyWordsTest, EveryKeyWordParsesToItsKeyAndIsWrittenBackByItsName) {
  std::set<std::pair<int, bool>> keys;
  for (const KeyName& name : KeyNames()) {
    for (const std::string& written : {std::string(name.name), AsciiLower(name.name)}) {
      const Action action = ParseAction("keys:" + written);
      ASSERT_EQ(action.kind, Kind::kKeys) << written << ": " << action.text;
      ASSERT_EQ(action.chords.size(), 1U);
      EXPECT_THAT(action.chords[0], ElementsAre(name.key)) << written;
      EXPECT_EQ(ChordsText(action.chords), name.name);
    }
    // One name per key: otherwise the text written back would depend on
    // which came first.
    EXPECT_TRUE(keys.insert({name.key.code, name.key.extended}).second) << name.name;
  }
  EXPECT_EQ(FindKey("F24")->key, (Key{0x87, false}));
  EXPECT_EQ(FindKey("NumEnter")->key, (Key{0x0D, true}));
  EXPECT_EQ(FindKey("Enter")->key, (Key{0x0D, false}));
  EXPECT_EQ(FindKey("Plus")->key, (Key{0xBB, false}));
  EXPECT_EQ(FindKey("MediaPlayPause")->key, (Key{0xB3, true}));
  EXPECT_EQ(FindKey("Left")->key, (Key{0x25, true}));
}

struct KeysCase {
  std::string_view data;
  std::string_view written;  // ChordsText of the result, or the reason
};

std::ostream& operator<<(std::ostream& out, const KeysCase& c) { return out << '"' << c.data << '"'; }

class KeysTest : public ::testing::TestWithParam<KeysCase> {};

TEST_P(KeysTest, ParsesToTheseChordsOrSaysWhyNot) {
  const Action action = ParseAction(GetParam().data);
  EXPECT_EQ(action.kind == Kind::kKeys ? ChordsText(action.chords) : action.text, GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(
    Table, KeysTest,
    ::testing::Values(KeysCase{"keys:Ctrl+W", "Ctrl+W"}, KeysCase{"keys:ctrl+shift+t", "Ctrl+Shift+T"},
                      KeysCase{"keys:Alt+Left", "Alt+Left"}, KeysCase{"keys:Ctrl+K Ctrl+C", "Ctrl+K Ctrl+C"},
                      KeysCase{"keys:  Ctrl + K \t Ctrl+  C  ", "Ctrl+K Ctrl+C"},
                      KeysCase{"keys:Ctrl+Plus", "Ctrl+Plus"}, KeysCase{"keys:Esc", "Escape"},
                      KeysCase{"keys:control+PgDn", "Ctrl+PageDown"}, KeysCase{"keys:VolumeUp", "VolumeUp"},
                      KeysCase{"keys:Win", "Win"}, KeysCase{"keys:Win+D", "Win+D"}, KeysCase{"keys:F5 F5", "F5 F5"},
                      KeysCase{"keys:", "No keys follow \"keys:\" in \"keys:\"."},
                      KeysCase{"keys:   ", "No keys follow \"keys:\" in \"keys:   \"."},
                      KeysCase{"keys:Ctlr+W", "\"Ctlr\" is not a key name (in \"keys:Ctlr+W\")."},
                      KeysCase{"keys:Ctrl++",
                               "A key is missing in \"Ctrl++\": the plus key is written Plus, as in Ctrl+Plus."},
                      KeysCase{"keys:+W", "A key is missing in \"+W\": the plus key is written Plus, as in Ctrl+Plus."},
                      KeysCase{"keys:Ctrl+control+W", "\"Ctrl\" is named twice in \"Ctrl+control+W\"."},
                      KeysCase{"keys:Ctrl+W F25", "\"F25\" is not a key name (in \"keys:Ctrl+W F25\")."}));

TEST(WindowCommandTest, NamesTheFiveCommandsWithoutRegardToCase) {
  const std::pair<std::string_view, WindowCommand> cases[] = {
      {"window:minimize", WindowCommand::kMinimize}, {"window:MAXIMIZE", WindowCommand::kMaximize},
      {"window: restore ", WindowCommand::kRestore}, {"window:close", WindowCommand::kClose},
      {"window:TopMost", WindowCommand::kTopmost},
  };
  for (const auto& [data, command] : cases) {
    const Action action = ParseAction(data);
    ASSERT_EQ(action.kind, Kind::kWindow) << data;
    EXPECT_EQ(action.window, command) << data;
  }
  for (const std::string_view bad : {"window:", "window:shrink", "window:minimize now"}) {
    const Action action = ParseAction(bad);
    EXPECT_EQ(action.kind, Kind::kBad) << bad;
    EXPECT_EQ(action.text, "\"" + std::string(bad) +
                               "\" names no window command: write window: and minimize, maximize, restore, close or "
                               "topmost.");
  }
}

TEST(WindowCommandTest, MaximizeAndTopmostToggle) {
  using enum WindowChange;
  EXPECT_EQ(WindowChangeFor(WindowCommand::kMaximize, false, false), kMaximize);
  EXPECT_EQ(WindowChangeFor(WindowCommand::kMaximize, true, false), kRestore);
  EXPECT_EQ(WindowChangeFor(WindowCommand::kTopmost, false, false), kTopmost);
  EXPECT_EQ(WindowChangeFor(WindowCommand::kTopmost, true, true), kNotTopmost);
  EXPECT_EQ(WindowChangeFor(WindowCommand::kMinimize, true, true), kMinimize);
  EXPECT_EQ(WindowChangeFor(WindowCommand::kRestore, false, false), kRestore);
  EXPECT_EQ(WindowChangeFor(WindowCommand::kClose, false, true), kClose);
}

std::vector<std::string> Plan(std::string_view data, std::vector<Key> held) {
  std::vector<std::string> plan;
  for (const KeyEvent& event : KeystrokePlan(ParseAction(data).chords, held)) {
    const KeyName* name = NameOf(event.key);
    std::string text = name != nullptr ? std::string(name->name) : std::to_string(event.key.code);
    plan.push_back(text + (event.up ? " up" : " down"));
  }
  return plan;
}

constexpr Key kLeftCtrl{0xA2, false};
constexpr Key kLeftAlt{0xA4, false};
constexpr Key kRightShift{0xA1, false};

TEST(KeystrokePlanTest, PressesInOrderAndReleasesInReverse) {
  EXPECT_THAT(Plan("keys:Ctrl+W", {}), ElementsAre("Ctrl down", "W down", "W up", "Ctrl up"));
  EXPECT_THAT(Plan("keys:Ctrl+K Ctrl+C", {}),
              ElementsAre("Ctrl down", "K down", "K up", "Ctrl up", "Ctrl down", "C down", "C up", "Ctrl up"));
}

// The trigger key (or any modifier) the user holds adds nothing to what is
// sent, and is down again at the end, as the user's hand has it.
TEST(KeystrokePlanTest, HeldKeysAreLiftedAroundWhatIsSent) {
  EXPECT_THAT(Plan("keys:W", {kLeftCtrl, kRightShift}),
              ElementsAre("162 up", "161 up", "W down", "W up", "162 down", "161 down"));
  EXPECT_THAT(Plan("keys:Ctrl+W", {kLeftCtrl}),
              ElementsAre("162 up", "Ctrl down", "W down", "W up", "Ctrl up", "162 down"));
}

// Alt (or Win) let go with nothing pressed since it went down opens the
// menu bar (or the Start menu): the unassigned mask key keeps both the
// lift and the user's own later release from doing that.
TEST(KeystrokePlanTest, AHeldAltIsMaskedBeforeEachReleaseThatWouldBeSeenAlone) {
  EXPECT_THAT(Plan("keys:F5", {kLeftAlt}),
              ElementsAre("232 down", "232 up", "164 up", "F5 down", "F5 up", "164 down", "232 down", "232 up"));
}

// SendInput may take fewer events than it was given: what went out and
// pressed a key is released, and a held key lifted is not pressed again
// (the user's own release comes later and does no harm).
TEST(KeystrokePlanTest, AnUnfinishedPlanReleasesWhatItPressed) {
  const std::vector<KeyEvent> plan = KeystrokePlan(ParseAction("keys:Ctrl+Shift+T").chords, {});
  EXPECT_THAT(Unfinished(plan, 0), ::testing::IsEmpty());
  EXPECT_THAT(Unfinished(plan, 2), ElementsAre(KeyEvent{{0x10, false}, true}, KeyEvent{{0x11, false}, true}));
  EXPECT_THAT(Unfinished(plan, 4), ElementsAre(KeyEvent{{0x10, false}, true}, KeyEvent{{0x11, false}, true}));
  EXPECT_THAT(Unfinished(plan, plan.size()), ::testing::IsEmpty());
  const std::vector<KeyEvent> held = KeystrokePlan(ParseAction("keys:W").chords, std::vector<Key>{kLeftCtrl});
  EXPECT_THAT(Unfinished(held, 2), ElementsAre(KeyEvent{{'W', false}, true}));
}

TEST(DescribeActionTest, SaysWhatTheTextWillDo) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"", ""},
      {"  ", ""},
      {"notepad.exe", "Starts this command line"},
      {"keys:ctrl+w", "Sends Ctrl+W to the window under the pointer"},
      {"keys:Ctrl+K Ctrl+C", "Sends Ctrl+K, then Ctrl+C to the window under the pointer"},
      {"keys:F1 F2 F3", "Sends F1, F2, then F3 to the window under the pointer"},
      {"window:maximize", "Maximizes the window under the pointer, or restores it if it is maximized"},
      {"window:topmost", "Keeps the window under the pointer on top of others, or no longer"},
      {"https://example.com", "Opens https://example.com as the Run box would"},
      {"keys:Ctlr", "\"Ctlr\" is not a key name (in \"keys:Ctlr\")."},
  };
  for (const auto& [data, words] : cases) EXPECT_EQ(DescribeAction(data), words) << data;
}

}  // namespace
}  // namespace drovana
