#include "replay/check.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

namespace drovana::replay {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// The pattern files' lines, written as the program writes them.
std::string Line(const std::string& text) { return text + "\r\n"; }
std::string Number(int value) {
  return value < 0 ? Line(std::to_string(value) + " ") : Line(" " + std::to_string(value) + " ");
}

struct P {
  std::string name;
  std::string codes;
  int disable = 0;
  int kind = 0;
};

// An internal group: name, behaviour (1 Popup, 2 Direct), gesture, patterns.
std::string Group(const std::string& name, int behaviour, const std::string& codes, std::initializer_list<P> patterns) {
  std::string text = Line(name) + Number(behaviour) + Line(codes) + Number(static_cast<int>(patterns.size()));
  for (const P& pattern : patterns) {
    text += Line(pattern.name) + Number(pattern.kind) + Line(pattern.name + ".exe") + Number(pattern.disable) +
            Line(pattern.codes);
  }
  return text;
}

struct C {
  std::string name;
  std::string codes;
};

struct G {
  std::string name;
  int behaviour;
  std::string codes;
  std::vector<C> commands;
};

std::string App(const std::string& name, const std::vector<G>& groups) {
  std::string text = Line(name) + Number(static_cast<int>(groups.size()));
  int message = 1034;
  for (const G& group : groups) {
    text += Line(group.name) + Number(group.behaviour) + Line(group.codes) +
            Number(static_cast<int>(group.commands.size()));
    for (const C& command : group.commands) {
      text += Line(command.name) + Number(message++) + Number(0) + Number(0) + Line(command.codes);
    }
  }
  return text;
}

struct Fixture {
  const char* title;
  std::string patterns;
  std::string externals;
  std::vector<std::string> expected;
  std::string settings = {};  // startup.ini; the defaults' file when empty
};

const std::string kDefaultSettings = " 0 \r\n 0 \r\n 480 \r\n 480 \r\nFalse\r\n .12 \r\n 120 \r\n 200 \r\n-.05 \r\n";

struct Result {
  std::vector<std::string> lines;
  int status;
  std::string errors;
};

Result Check(FileStore& files) {
  std::ostringstream out;
  std::ostringstream err;
  const int status = RunCheck(files, out, err);
  Result result{{}, status, err.str()};
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);) result.lines.push_back(line);
  return result;
}

Result Check(const Fixture& fixture) {
  MemoryStore files;
  files.files["startup.ini"] = fixture.settings.empty() ? kDefaultSettings : fixture.settings;
  if (!fixture.patterns.empty()) files.files["patterns.ini"] = fixture.patterns;
  if (!fixture.externals.empty()) files.files["externals.ini"] = fixture.externals;
  return Check(files);
}

// One small library per verdict: the exact lines, in library order, and
// the exit status (0 exactly when there are none).
const Fixture kFixtures[] = {
    {"all clear: every gesture fires as itself alone",
     Group("Tools", 2, "", {{"Notes", "31"}, {"Shell", "13"}, {"Calc", "6"}}) +
         Group("Web", 1, "0", {{"Mail", "2"}, {"Browser", "3"}}),
     App("Player", {{"Transport", 2, "", {{"Next", "45"}, {"Prev", "54"}}}, {"Volume", 1, "7", {{"Up", "1"}}}}),
     {}},

    {"empty: a pattern without a gesture, a Popup group without one (whose patterns are then never armed)",
     Group("Tools", 2, "", {{"Nothing", ""}}) + Group("Web", 1, "0", {{"MenuOnly", ""}}) +
         Group("Blank", 1, "", {{"Mail", "2"}}),
     App("Player", {{"Transport", 2, "6", {{"New", ""}}}}),
     {"empty: group \"Tools\" pattern \"Nothing\" []: has no gesture, and the menu of group \"Tools\" never shows: it "
      "can never run",
      "empty: group \"Web\" pattern \"MenuOnly\" []: has no gesture; it runs only from the menu of group \"Web\"",
      "empty: group \"Blank\" []: has no gesture, so its menu never shows and its Popup group is never armed",
      "unarmed: group \"Blank\" pattern \"Mail\" [2]: its Popup group is never armed: drawing the gesture of group "
      "\"Blank\" does not leave it armed; runs: nothing",
      "empty: app \"Player\" group \"Transport\" command \"New\" []: has no gesture; it runs only from the menu of app "
      "\"Player\" group \"Transport\""}},

    {"bad-code: 8 and 9 are no directions",
     Group("Tools", 2, "", {{"Eight", "3812"}, {"Nine", "9"}}),
     "",
     {"bad-code: group \"Tools\" pattern \"Eight\" [3812]: code 8 at position 2 is no direction: no stroke is ever "
      "reported as it",
      "bad-code: group \"Tools\" pattern \"Nine\" [9]: code 9 at position 1 is no direction: no stroke is ever "
      "reported as it"}},

    {"repeat: the same code twice in a row is one stroke",
     Group("Tools", 2, "", {{"Twice", "331"}, {"Once", "31"}, {"Ends", "622"}}),
     "",
     {"repeat: group \"Tools\" pattern \"Twice\" [331]: code 3 (right) twice in a row, at positions 1 and 2, is one "
      "stroke: the matcher takes the second as a repeat of the first; runs: group \"Tools\" pattern \"Once\"",
      // The repeat in the last two places.
      "repeat: group \"Tools\" pattern \"Ends\" [622]: code 2 (left) twice in a row, at positions 2 and 3, is one "
      "stroke: the matcher takes the second as a repeat of the first; runs: nothing"}},

    {"duplicate: the same codes as an earlier gesture of the same kind",
     Group("Tools", 2, "", {{"Notes", "31"}, {"Copy", "31"}}) + Group("Web", 2, "0", {}) + Group("Net", 2, "0", {}),
     App("Player", {{"Transport", 2, "", {{"Next", "45"}, {"Again", "45"}}}}),
     {"duplicate: group \"Tools\" pattern \"Copy\" [31]: same gesture as group \"Tools\" pattern \"Notes\" [31], which "
      "comes first; runs: group \"Tools\" pattern \"Notes\"",
      "duplicate: group \"Net\" [0]: same gesture as group \"Web\" [0], which comes first; runs: group \"Web\"",
      // The external scan stops at the first completion; the one passed
      // over completes on the stroke's next report.
      "duplicate: app \"Player\" group \"Transport\" command \"Next\" [45]: same gesture as app \"Player\" group "
      "\"Transport\" command \"Again\" [45]; both fire on the same stroke; runs: app \"Player\" group \"Transport\" "
      "command \"Next\", app \"Player\" group \"Transport\" command \"Again\"",
      "duplicate: app \"Player\" group \"Transport\" command \"Again\" [45]: same gesture as app \"Player\" group "
      "\"Transport\" command \"Next\" [45]; both fire on the same stroke; runs: app \"Player\" group \"Transport\" "
      "command \"Next\", app \"Player\" group \"Transport\" command \"Again\""}},

    {"group-equals-pattern: a group's gesture and a pattern's are the same, both ways round",
     Group("Tools", 2, "", {{"Up", "0"}}) + Group("Web", 2, "0", {{"Mail", "2"}}) +
         Group("Own", 2, "7", {{"Same", "7"}}),
     "",
     {"group-equals-pattern: group \"Web\" [0]: same gesture as group \"Tools\" pattern \"Up\" [0], which comes first; "
      "runs: group \"Tools\" pattern \"Up\"",
      "group-equals-pattern: group \"Own\" pattern \"Same\" [7]: same gesture as group \"Own\" [7], which comes first; "
      "runs: group \"Own\""}},

    {"shadowed: a longer gesture earlier in the library is still being drawn (but not one that is only entering)",
     Group("Tools", 2, "", {{"Long", "312"}, {"Short", "31"}, {"One", "3"}}),
     "",
     {"prefix: group \"Tools\" pattern \"Long\" [312]: group \"Tools\" pattern \"One\" [3] fires first, at stroke 1 "
      "of 3; runs: group \"Tools\" pattern \"One\", group \"Tools\" pattern \"Long\"",
      "shadowed: group \"Tools\" pattern \"Short\" [31]: group \"Tools\" pattern \"Long\" [312] comes first and is "
      "still "
      "being drawn: a completed gesture runs only if it is longer than every gesture before it; runs: group \"Tools\" "
      "pattern \"One\""}},

    {"duplicate before shadowed: a gesture both shadowed and duplicated is named a duplicate",
     Group("Tools", 2, "", {{"Long", "312"}, {"First", "31"}, {"Second", "31"}}),
     "",
     {"shadowed: group \"Tools\" pattern \"First\" [31]: group \"Tools\" pattern \"Long\" [312] comes first and is "
      "still being drawn: a completed gesture runs only if it is longer than every gesture before it; runs: nothing",
      "duplicate: group \"Tools\" pattern \"Second\" [31]: same gesture as group \"Tools\" pattern \"First\" [31], "
      "which comes first; runs: nothing"}},

    {"prefix: a shorter gesture completes earlier in the drawing",
     Group("Tools", 2, "", {{"Short", "31"}, {"Long", "312"}, {"One", "2"}, {"Two", "24"}}),
     "",
     {"prefix: group \"Tools\" pattern \"Long\" [312]: group \"Tools\" pattern \"Short\" [31] fires first, at stroke 2 "
      "of 3; runs: group \"Tools\" pattern \"Short\", group \"Tools\" pattern \"Long\"",
      "prefix: group \"Tools\" pattern \"Two\" [24]: group \"Tools\" pattern \"One\" [2] fires first, at stroke 1 of "
      "2; "
      "runs: group \"Tools\" pattern \"One\", group \"Tools\" pattern \"Two\""}},

    {"external: one passed over for an earlier one completes on the stroke's next report",
     "",
     App("Player", {{"Transport", 2, "", {{"Down", "1"}, {"Turn", "31"}, {"Step", "45"}, {"Stairs", "456"}}}}),
     {"together: app \"Player\" group \"Transport\" command \"Turn\" [31]: app \"Player\" group \"Transport\" command "
      "\"Down\" [1] fires on the same stroke; runs: app \"Player\" group \"Transport\" command \"Down\", app "
      "\"Player\" group \"Transport\" command \"Turn\"",
      "prefix: app \"Player\" group \"Transport\" command \"Stairs\" [456]: app \"Player\" group \"Transport\" command "
      "\"Step\" [45] fires first, at stroke 2 of 3; runs: app \"Player\" group \"Transport\" command \"Step\", app "
      "\"Player\" group \"Transport\" command \"Stairs\""}},

    {"together: an internal and an external gesture complete on the same stroke; an internal Popup group is "
     "disarmed by an external one",
     Group("Tools", 2, "", {{"Notes", "31"}}) + Group("Menu", 1, "47", {{"Item", "2"}}),
     App("Player", {{"Transport", 2, "", {{"Down", "1"}}}, {"Volume", 1, "7", {{"Up", "0"}}}}),
     {"together: group \"Tools\" pattern \"Notes\" [31]: app \"Player\" group \"Transport\" command \"Down\" [1] fires "
      "on the same stroke; runs: group \"Tools\" pattern \"Notes\", app \"Player\" group \"Transport\" command "
      "\"Down\"",
      "together: group \"Menu\" [47]: app \"Player\" group \"Volume\" [7] fires on the same stroke, and the group is "
      "not left armed; runs: group \"Menu\", app \"Player\" group \"Volume\"",
      "unarmed: group \"Menu\" pattern \"Item\" [2]: its Popup group is never armed: drawing the gesture of group "
      "\"Menu\" does not leave it armed; runs: nothing"}},

    {"duplicate: an internal and an external gesture of the same codes both fire",
     Group("Tools", 2, "", {{"Notes", "31"}}),
     App("Player", {{"Transport", 2, "", {{"Next", "31"}}}}),
     {"duplicate: group \"Tools\" pattern \"Notes\" [31]: same gesture as app \"Player\" group \"Transport\" command "
      "\"Next\" [31]; both fire on the same stroke; runs: group \"Tools\" pattern \"Notes\", app \"Player\" group "
      "\"Transport\" command \"Next\"",
      "duplicate: app \"Player\" group \"Transport\" command \"Next\" [31]: same gesture as group \"Tools\" pattern "
      "\"Notes\" [31]; both fire on the same stroke; runs: group \"Tools\" pattern \"Notes\", app \"Player\" group "
      "\"Transport\" command \"Next\""}},

    {"no-behaviour: a group that is neither Popup nor Direct, as a new registration leaves it",
     Group("Odd", 0, "0", {{"Mail", "2"}}),
     App("Player", {{"New", 0, "", {{"Next", "45"}}}}),
     {"no-behaviour: group \"Odd\" [0]: behaviour 0 is neither Popup nor Direct: its gesture does nothing and its "
      "patterns never act; runs: nothing",
      "no-behaviour: group \"Odd\" pattern \"Mail\" [2]: its group's behaviour 0 is neither Popup nor Direct, so it "
      "never acts; runs: nothing",
      "no-behaviour: app \"Player\" group \"New\" []: behaviour 0 is neither Popup nor Direct: its gesture does "
      "nothing "
      "and its patterns never act",
      "no-behaviour: app \"Player\" group \"New\" command \"Next\" [45]: its group's behaviour 0 is neither Popup nor "
      "Direct, so it never acts; runs: nothing"}},

    {"unarmed: a Popup group whose gesture never fires never arms its patterns",
     Group("Tools", 2, "0", {}) + Group("Web", 1, "0", {{"Mail", "2"}}),
     "",
     {"duplicate: group \"Web\" [0]: same gesture as group \"Tools\" [0], which comes first; runs: group \"Tools\"",
      "unarmed: group \"Web\" pattern \"Mail\" [2]: its Popup group is never armed: drawing the gesture of group "
      "\"Web\" does not leave it armed; runs: nothing"}},

    {"prefix: one that switches recognition off ends the drawing, one that arms another group disarms",
     Group("Tools", 2, "", {{"Off", "3", 1}, {"After", "31"}}) + Group("Web", 1, "0", {{"Mail", "23"}}) +
         Group("Left", 1, "2", {}),
     "",
     {"prefix: group \"Tools\" pattern \"After\" [31]: group \"Tools\" pattern \"Off\" [3] fires first, at stroke 1 of "
      "2, and switches recognition off; runs: group \"Tools\" pattern \"Off\"",
      "prefix: group \"Web\" pattern \"Mail\" [23]: group \"Left\" [2] fires first, at stroke 1 of 2, and disarms its "
      "group; runs: group \"Left\""}},

    {"together or duplicate: an internal Popup group's gesture on the same stroke disarms an external group",
     Group("Five", 1, "5", {}) + Group("Pair", 1, "67", {}),
     App("Player", {{"Volume", 1, "0", {{"Up", "45"}, {"Down", "67"}}}}),
     {"together: app \"Player\" group \"Volume\" command \"Up\" [45]: group \"Five\" [5] fires on the same stroke, "
      "just before it, and disarms its group; runs: group \"Five\"",
      "group-equals-pattern: app \"Player\" group \"Volume\" command \"Down\" [67]: same gesture as group \"Pair\" "
      "[67], which fires on the same stroke, just before it, and disarms its group; runs: group \"Pair\""}},

    {"unregistered: an application whose name an earlier one takes, or too long to register",
     "",
     App("Player", {{"Transport", 2, "", {{"Next", "45"}}}}) + App("Player", {{"Extra", 2, "", {{"Shuffle", "67"}}}}) +
         App(std::string(101, 'L'), {{"G", 2, "1", {}}}),
     {"unregistered: app \"Player\"#2 group \"Extra\" []: its application never registers: an earlier application has "
      "the same name and takes every registration",
      "unregistered: app \"Player\"#2 group \"Extra\" command \"Shuffle\" [67]: its application never registers: an "
      "earlier application has the same name and takes every registration; runs: nothing",
      "unregistered: app \"" + std::string(101, 'L') +
          "\" group \"G\" [1]: its application never registers: its name is longer than the 100 characters a "
          "registration carries; runs: nothing"}},

    {"a name of exactly 100 characters registers", "", App(std::string(100, 'L'), {{"G", 2, "1", {}}}), {}},

    {"inert: a pattern of a kind that starts nothing",
     Group("Tools", 2, "", {{"Strange", "31", 0, 5}}),
     "",
     {"inert: group \"Tools\" pattern \"Strange\" [31]: kind 5 starts nothing; runs: nothing"}},

    {"undrawable: a correction at or above the tolerance rejects every stroke",
     Group("Tools", 2, "", {{"Notes", "31"}}),
     "",
     {"undrawable: group \"Tools\" pattern \"Notes\" [31]: stroke 1 (right) is never recognised with these settings; "
      "runs: nothing"},
     " 0 \r\n 0 \r\n 480 \r\n 480 \r\nFalse\r\n .12 \r\n 120 \r\n 200 \r\n .2 \r\n"},

    {"long strokes: the minimum length from the settings is honoured",
     Group("Tools", 2, "", {{"Back", "32"}, {"Diagonal", "6457"}}),
     "",
     {},
     " 0 \r\n 0 \r\n 480 \r\n 480 \r\nFalse\r\n .12 \r\n 900 \r\n 200 \r\n-.05 \r\n"},

    {"names are quoted exactly and numbered among their namesakes",
     Group("Say \"hi\"\\", 2, "", {{"Twin", "31"}, {"Twin", "31"}}) + Group("Tab\there", 2, "", {{"Twin", "13"}}) +
         Group("Tools", 2, "", {{"Notes", "4"}}) + Group("Web", 2, "", {}) + Group("Tools", 2, "", {{"Copy", "4"}}),
     "",
     {"duplicate: group \"Say \\\"hi\\\"\\\\\" pattern \"Twin\"#2 [31]: same gesture as group \"Say \\\"hi\\\"\\\\\" "
      "pattern \"Twin\"#1 [31], which comes first; runs: group \"Say \\\"hi\\\"\\\\\" pattern \"Twin\"#1",
      // Numbered by count among its namesakes, not by place in the list.
      "duplicate: group \"Tools\"#2 pattern \"Copy\" [4]: same gesture as group \"Tools\"#1 pattern \"Notes\" [4], "
      "which comes first; runs: group \"Tools\"#1 pattern \"Notes\""}},

    {"damaged: a file that stops early is named first",
     Group("Tools", 2, "", {{"Notes", "31"}}) + Line("Cut") + Number(2) + Line("0") + Number(1) + Line("Mail"),
     "",
     {"damaged: file \"patterns.ini\": it stops before its end; only what comes before is loaded and checked",
      "empty: group \"Cut\" pattern \"Mail\" []: has no gesture; it runs only from the menu of group \"Cut\""}},
};

TEST(CheckTest, EachVerdictOnItsOwnLibrary) {
  for (const Fixture& fixture : kFixtures) {
    const Result result = Check(fixture);
    EXPECT_THAT(result.lines, ElementsAreArray(fixture.expected)) << fixture.title;
    EXPECT_EQ(result.status, fixture.expected.empty() ? 0 : 1) << fixture.title;
    EXPECT_EQ(result.errors, "") << fixture.title;
  }
}

TEST(CheckTest, NoFilesIsAnEmptyLibrary) {
  MemoryStore files;
  const Result result = Check(files);
  EXPECT_THAT(result.lines, IsEmpty());
  EXPECT_EQ(result.status, 0);
}

// A store with one file that exists but cannot be read.
struct UnreadableStore : MemoryStore {
  ReadResult Read(const std::string& name) override {
    if (name == "externals.ini") return {ReadResult::Status::kFailed, {}, "Permission denied"};
    return MemoryStore::Read(name);
  }
};

TEST(CheckTest, AnUnreadableFileIsAnErrorWithStatusTwo) {
  UnreadableStore files;
  files.files["patterns.ini"] = Group("Tools", 2, "", {{"Notes", ""}});
  const Result result = Check(files);
  EXPECT_THAT(result.lines, IsEmpty());
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.errors, "drovana-replay: cannot read externals.ini: Permission denied\n");
}

TEST(CheckTest, FindingsComeInLibraryOrder) {
  // The first group's pattern is shadowed by the second group's longer
  // one only if the longer comes first: here it does not, so it is the
  // longer one that has a prefix.
  MemoryStore files;
  files.files["patterns.ini"] = Group("A", 2, "", {{"Short", "31"}}) + Group("B", 2, "", {{"Long", "3120"}});
  EXPECT_THAT(
      Check(files).lines,
      ElementsAre("prefix: group \"B\" pattern \"Long\" [3120]: group \"A\" pattern \"Short\" [31] fires first, "
                  "at stroke 2 of 4; runs: group \"A\" pattern \"Short\", group \"B\" pattern \"Long\""));
  files.files["patterns.ini"] = Group("B", 2, "", {{"Long", "3120"}}) + Group("A", 2, "", {{"Short", "31"}});
  EXPECT_THAT(
      Check(files).lines,
      ElementsAre("shadowed: group \"A\" pattern \"Short\" [31]: group \"B\" pattern \"Long\" [3120] comes first "
                  "and is still being drawn: a completed gesture runs only if it is longer than every gesture "
                  "before it; runs: nothing"));
}

// More external one-stroke gestures than a stroke has reports: each report
// runs the first of them that has not completed yet and ends the external
// scan, so the gestures after them are never stepped with that stroke.
TEST(CheckTest, ExternalGesturesPassedOverOnEveryReportOfAStroke) {
  std::vector<C> chain;
  for (int i = 1; i <= 40; ++i) chain.push_back({"D" + std::to_string(i), "1"});
  std::vector<C> commands = chain;
  commands.push_back({"Turn", "31"});
  std::vector<C> ups;
  for (int i = 1; i <= 40; ++i) ups.push_back({"U" + std::to_string(i), "4"});
  ups.push_back({"Step", "45"});
  MemoryStore files;
  files.files["externals.ini"] = App("P", {{"Down", 2, "", commands}, {"Up", 2, "", ups}});
  const Result result = Check(files);
  EXPECT_EQ(result.status, 1);
  const auto line = [&result](const std::string& start) {
    for (const std::string& found : result.lines) {
      if (found.rfind(start, 0) == 0) return found;
    }
    return std::string();
  };
  const std::string turn = line("shadowed: app \"P\" group \"Down\" command \"Turn\"");
  EXPECT_EQ(turn.substr(0, turn.find("; runs: ")),
            "shadowed: app \"P\" group \"Down\" command \"Turn\" [31]: app \"P\" group \"Down\" command \"D1\" [1] "
            "completes on the same stroke and comes first: of the external gestures the first to complete runs");
  EXPECT_EQ(turn.find("command \"Turn\"", turn.find("; runs: ")), std::string::npos) << turn;  // it does not run
  const std::string step = line("prefix: app \"P\" group \"Up\" command \"Step\"");
  EXPECT_EQ(step.substr(0, step.find("; runs: ")),
            "prefix: app \"P\" group \"Up\" command \"Step\" [45]: app \"P\" group \"Up\" command \"U1\" [4] completes "
            "first, at stroke 1 of 2, so it misses that stroke");
  EXPECT_EQ(step.find("command \"Step\"", step.find("; runs: ")), std::string::npos) << step;
}

}  // namespace
}  // namespace drovana::replay
