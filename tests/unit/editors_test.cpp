#include "forms/editors.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "actions/external.h"
#include "editor_fakes.h"

namespace drovana::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

const char* const kNoName = "message exclamation: You must supply a name!";
const char* const kPatternGone =
    "message exclamation: This pattern was removed or moved while you were editing it. Nothing was stored.";
const char* const kGroupGone =
    "message exclamation: This group was removed or moved while you were editing it. Nothing was stored.";

void PutWord(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[offset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

void PutText(std::vector<std::uint8_t>& bytes, std::size_t offset, std::string_view text) {
  std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset), kTextFieldSize, 0);
  std::copy(text.begin(), text.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
}

ExternalPatternRecord Command(std::string name, std::string_view actions, std::int32_t message = 1034) {
  ExternalPatternRecord pattern;
  pattern.Name = std::move(name);
  pattern.Actions = Codes(actions);
  pattern.Message = message;
  pattern.WParam = 7;
  pattern.LParam = 8;
  return pattern;
}

ExternalGroupRecord ExternalGroup(std::string name, std::string_view actions, std::int32_t behaviour,
                                  std::vector<ExternalPatternRecord> patterns) {
  ExternalGroupRecord group;
  group.Name = std::move(name);
  group.Actions = Codes(actions);
  group.Behaviour = behaviour;
  for (auto& p : patterns) group.Patterns.Append(std::move(p));
  return group;
}

// A library with two internal groups and one registered program, and the
// request handler through which that program changes it.
struct Editors {
  Editors() {
    GroupRecord tools = Group("Tools", "3", {Pattern("Notepad", "31"), Pattern("Calc", "32")});
    tools.Behaviour = kBehaviourDirect;
    tools.Patterns[1].Data = "notepad.exe";
    tools.Patterns[1].Disable = 1;
    library.InternalGroups.Append(std::move(tools));
    GroupRecord web = Group("Web", "2");
    web.Behaviour = kBehaviourPopup;
    library.InternalGroups.Append(std::move(web));

    ApplicationRecord player;
    player.Name = "Player";
    player.Window = 500;
    player.Groups.Append(ExternalGroup("Playback", "0", kBehaviourPopup,
                                       {Command("Play", "03"), Command("Stop", "01"), Command("Next", "")}));
    player.Groups.Append(ExternalGroup("Volume", "1", kBehaviourDirect, {Command("Up", "10")}));
    library.Applications.Append(std::move(player));
  }

  void Select(std::int32_t application, std::int32_t group, std::int32_t pattern) {
    library.EditApplication = application;
    library.EditGroup = group;
    library.EditPattern = pattern;
  }

  // What the registered program can ask while an editor is open.
  void Request(std::int32_t wParam, std::string_view group, std::string_view pattern, std::uint32_t message = 1034,
               std::int32_t window = 500) {
    PutWord(shared.bytes, 0, static_cast<std::uint32_t>(window));
    PutText(shared.bytes, 4, group);
    PutText(shared.bytes, 104, pattern);
    PutWord(shared.bytes, 204, 7);
    PutWord(shared.bytes, 208, 8);
    PutWord(shared.bytes, 212, message);
    if (wParam == 1) requests.RegisterExternalPattern(0);
    if (wParam == 2) requests.UnregisterExternalPattern(0);
  }
  void RegisterApplication(std::int32_t window, std::string_view name) {
    PutWord(shared.bytes, 0, static_cast<std::uint32_t>(window));
    PutText(shared.bytes, 4, name);
    requests.RegisterApplication(0);
  }

  Library library;
  EventLog log;
  FakeMessages messages{log};
  FakePatternWindow patternWindow{log};
  FakeGroupWindow groupWindow{log};
  FakeFileDialog files{log};
  FakeActOnDialogs acts{log};
  FakeCanvas canvas{log, {120, 120}};
  FakeDemoTimer timer{log};
  FakeSharedView shared;
  FakeTree tree{log};
  ExternalInterface requests{library, shared, tree};
  PatternEditor patternEditor{library, messages, patternWindow, files, acts, canvas, timer};
  GroupEditor groupEditor{library, messages, groupWindow, canvas, timer};
};

struct EditorFixture : ::testing::Test, Editors {};

// ---- Identity of the edited record.

using IdentityTest = EditorFixture;

TEST_F(IdentityTest, NamesTheRecordAndItsParents) {
  const auto pattern = IdentityOf(library, {0, 1, 1});
  ASSERT_TRUE(pattern.has_value());
  EXPECT_EQ(pattern->group, "Tools");
  EXPECT_EQ(pattern->pattern, "Notepad");
  EXPECT_EQ(pattern->data, "notepad.exe");
  EXPECT_EQ(pattern->disable, 1);
  EXPECT_EQ(pattern->actions, Codes("31"));
  const auto external = IdentityOf(library, {1, 2, 0});
  ASSERT_TRUE(external.has_value());
  EXPECT_EQ(external->application, "Player");
  EXPECT_EQ(external->group, "Volume");
  EXPECT_EQ(external->behaviour, kBehaviourDirect);
  EXPECT_EQ(external->actions, Codes("1"));
}

TEST_F(IdentityTest, NothingForIndicesPastAnyList) {
  for (const NodeRef target : {NodeRef{0, 0, 0}, NodeRef{0, 3, 0}, NodeRef{0, 1, 3}, NodeRef{0, -1, 0},
                               NodeRef{2, 1, 0}, NodeRef{1, 3, 0}, NodeRef{1, 1, 4}, NodeRef{1, 2, -1}}) {
    EXPECT_FALSE(IdentityOf(library, target).has_value())
        << target.application << " " << target.group << " " << target.pattern;
  }
}

// ---- The pattern editor.

using PatternEditorTest = EditorFixture;

TEST_F(PatternEditorTest, LoadsAnInternalPatternAndStartsTheAnimation) {
  Select(0, 1, 1);
  ASSERT_TRUE(patternEditor.Form_Load());
  EXPECT_THAT(log.Take(), ElementsAre("settings enabled", "name Notepad", "data notepad.exe", "disable checked",
                                      "actions 31", "clear", "start 1000"));
  EXPECT_EQ(patternEditor.actions(), "31");
  EXPECT_TRUE(patternEditor.preview().running());
  patternEditor.tmrdemo_Timer();
  // Right, then down: equal extents, from the top left with scale 100.
  EXPECT_THAT(log.Take(), ElementsAre("line 10,10 110,10 w4 #000000", "dot 110,10 w10 #ff0000"));
}

TEST_F(PatternEditorTest, NewPatternOpensBlankWithTheBoxEmptyAndTheTimerOff) {
  library.InternalGroups[2].Patterns.Append();
  Select(0, 2, 1);
  ASSERT_TRUE(patternEditor.Form_Load());
  EXPECT_THAT(log.Take(), ElementsAre("settings enabled", "name ", "data ", "disable clear", "actions ", "clear"));
  EXPECT_FALSE(timer.running);
}

TEST_F(PatternEditorTest, DisableFlagLoadsCheckedOnlyForOne) {
  for (const std::int32_t value : {0, 1, 2, -1}) {
    Editors f;
    f.library.InternalGroups[1].Patterns[2].Disable = value;
    f.Select(0, 1, 2);
    ASSERT_TRUE(f.patternEditor.Form_Load());
    EXPECT_EQ(f.patternWindow.disable, value == 1) << value;
  }
}

TEST_F(PatternEditorTest, OkStoresEveryFieldOfAnInternalPattern) {
  library.InternalGroups[1].Patterns[2].Kind = 3;  // from a hand-edited file
  library.InternalGroups[1].Patterns[2].Progress = 1;
  Select(0, 1, 2);
  ASSERT_TRUE(patternEditor.Form_Load());
  patternEditor.txtName_Change("Calculator");
  patternEditor.txtData_Change("C:\\Windows\\calc.exe /x");
  patternEditor.checkDisable_Click(true);
  patternEditor.txtActions_Change("7a9");
  log.Take();
  patternEditor.cmdOK_Click();
  EXPECT_THAT(log.Take(), ElementsAre("stop", "unload"));
  EXPECT_TRUE(patternEditor.stored());

  PatternRecord expected = Pattern("Calculator", "709");
  expected.Data = "C:\\Windows\\calc.exe /x";
  expected.Disable = 1;
  EXPECT_EQ(library.InternalGroups[1].Patterns[2], expected);
  // The rest of the library is as it was.
  EXPECT_EQ(library.InternalGroups[1].Patterns[1].Name, "Notepad");
  EXPECT_EQ(library.InternalGroups[1].Name, "Tools");
}

TEST_F(PatternEditorTest, ClearingTheCheckBoxStoresZero) {
  Select(0, 1, 1);
  ASSERT_TRUE(patternEditor.Form_Load());
  patternEditor.checkDisable_Click(false);
  patternEditor.cmdOK_Click();
  EXPECT_EQ(library.InternalGroups[1].Patterns[1].Disable, 0);
}

TEST_F(PatternEditorTest, EmptyNameIsRefusedAndTheEditorStaysOpen) {
  library.InternalGroups[1].Patterns.Append();
  Select(0, 1, 3);
  ASSERT_TRUE(patternEditor.Form_Load());
  patternEditor.cmdActions_Click(3);
  patternEditor.txtData_Change("calc.exe");
  const Library before = library;
  log.Take();
  patternEditor.cmdOK_Click();
  EXPECT_THAT(log.Take(), ElementsAre(kNoName));
  EXPECT_FALSE(patternWindow.unloaded);
  EXPECT_FALSE(patternEditor.stored());
  EXPECT_TRUE(patternEditor.preview().running());
  EXPECT_EQ(library, before);

  patternEditor.txtName_Change("Calc");
  patternEditor.cmdOK_Click();
  EXPECT_TRUE(patternEditor.stored());
  PatternRecord expected = Pattern("Calc", "3");
  expected.Data = "calc.exe";
  EXPECT_EQ(library.InternalGroups[1].Patterns[3], expected);
}

TEST_F(PatternEditorTest, ExternalPatternShowsOnlyItsNameAndSequence) {
  Select(1, 1, 2);
  ASSERT_TRUE(patternEditor.Form_Load());
  EXPECT_THAT(log.Take(), ElementsAre("settings disabled", "name Stop", "data ", "disable clear", "actions 01", "clear",
                                      "start 1000"));
  EXPECT_TRUE(patternEditor.external());
}

TEST_F(PatternEditorTest, OkStoresOnlyTheSequenceOfAnExternalPattern) {
  Select(1, 1, 2);
  ASSERT_TRUE(patternEditor.Form_Load());
  // The disabled boxes cannot change; if they did, nothing of them is kept.
  patternEditor.txtName_Change("Renamed");
  patternEditor.txtData_Change("x.exe");
  patternEditor.checkDisable_Click(true);
  patternEditor.cmdActions_Click(6);
  patternEditor.cmdOK_Click();
  EXPECT_TRUE(patternEditor.stored());

  Library expected;
  {
    Editors fresh;
    expected = fresh.library;
  }
  expected.Applications[1].Groups[1].Patterns[2].Actions = Codes("016");
  expected.EditApplication = 1;
  expected.EditGroup = 1;
  expected.EditPattern = 2;
  EXPECT_EQ(library, expected);
}

TEST_F(PatternEditorTest, ExternalPatternWithoutANameStillTakesAGesture) {
  library.Applications[1].Groups[1].Patterns[3].Name = "";
  Select(1, 1, 3);
  ASSERT_TRUE(patternEditor.Form_Load());
  patternEditor.cmdActions_Click(2);
  log.Take();
  patternEditor.cmdOK_Click();
  EXPECT_THAT(log.Take(), ElementsAre("stop", "unload"));
  EXPECT_EQ(library.Applications[1].Groups[1].Patterns[3].Actions, Codes("2"));
}

TEST_F(PatternEditorTest, ExternalPatternsBrowseButtonDoesNothing) {
  Select(1, 1, 1);
  ASSERT_TRUE(patternEditor.Form_Load());
  log.Take();
  files.answer = "C:\\x.exe";
  patternEditor.buttonData_Click();
  EXPECT_THAT(log.Take(), IsEmpty());
}

TEST_F(PatternEditorTest, BrowseFillsTheCommandLineWithTheChosenFile) {
  Select(0, 1, 1);
  ASSERT_TRUE(patternEditor.Form_Load());
  log.Take();
  files.answer = "C:\\Program Files\\Tool\\tool.exe";
  patternEditor.buttonData_Click();
  EXPECT_THAT(log.Take(), ElementsAre("open dialog All Files (*.*)|*.*", "data C:\\Program Files\\Tool\\tool.exe"));
  patternEditor.cmdOK_Click();
  EXPECT_EQ(library.InternalGroups[1].Patterns[1].Data, "C:\\Program Files\\Tool\\tool.exe");
}

TEST_F(PatternEditorTest, CancelledBrowseLeavesTheCommandLine) {
  Select(0, 1, 1);
  ASSERT_TRUE(patternEditor.Form_Load());
  patternEditor.txtData_Change("typed.exe");
  log.Take();
  patternEditor.buttonData_Click();
  EXPECT_THAT(log.Take(), ElementsAre("open dialog All Files (*.*)|*.*"));
  EXPECT_EQ(patternEditor.data(), "typed.exe");
}

// The menu beside "Act On" writes the text for the user, and the words
// under the field say what it will do; OK stores it as typed text would be.
TEST_F(PatternEditorTest, TheActOnMenuFillsTheFieldAndItsMeaningFollows) {
  Select(0, 1, 1);
  ASSERT_TRUE(patternEditor.Form_Load());
  EXPECT_EQ(patternWindow.meaning, "Starts this command line");
  log.Take();
  const std::string menu =
      "act menu|Keystroke...||Minimize Window|Maximize or Restore Window|Restore Window|Close Window|"
      "Always on Top, or Not||Web Page...";

  acts.choice = kChooseKeystroke;
  acts.keys = "keys:Ctrl+K Ctrl+C";
  patternEditor.buttonActs_Click();
  EXPECT_THAT(log.Take(), ElementsAre(menu, "keystroke box", "data keys:Ctrl+K Ctrl+C"));
  EXPECT_EQ(patternWindow.meaning, "Sends Ctrl+K, then Ctrl+C to the window under the pointer");

  acts.choice = kChooseWindow + static_cast<std::int32_t>(WindowCommand::kClose);
  patternEditor.buttonActs_Click();
  EXPECT_THAT(log.Take(), ElementsAre(menu, "data window:close"));
  EXPECT_EQ(patternWindow.meaning, "Closes the window under the pointer");

  acts.choice = kChooseWebPage;
  acts.typed = "example.com/docs";
  patternEditor.buttonActs_Click();
  EXPECT_THAT(log.Take(), ElementsAre(menu, "address box ", "data https://example.com/docs"));
  // A link there already is offered for changing.
  acts.typed = " mailto:me@example.com ";
  patternEditor.buttonActs_Click();
  EXPECT_THAT(log.Take(), ElementsAre(menu, "address box https://example.com/docs", "data mailto:me@example.com"));

  patternEditor.txtData_Change("keys:Ctlr");
  EXPECT_EQ(patternWindow.meaning, "\"Ctlr\" is not a key name (in \"keys:Ctlr\").");
  patternEditor.txtData_Change("window:close");
  patternEditor.cmdOK_Click();
  EXPECT_EQ(library.InternalGroups[1].Patterns[1].Data, "window:close");
}

// Dismissed menus and cancelled boxes leave the text; so does a menu
// whose editor was closed while it was open.
TEST_F(PatternEditorTest, NothingChosenLeavesTheField) {
  Select(0, 1, 1);
  ASSERT_TRUE(patternEditor.Form_Load());
  patternEditor.txtData_Change("typed.exe");
  log.Take();
  for (const std::int32_t choice : {std::int32_t{0}, std::int32_t{kChooseKeystroke}, std::int32_t{kChooseWebPage}}) {
    acts.choice = choice;
    patternEditor.buttonActs_Click();
  }
  acts.choice = kChooseWindow;
  acts.whileOpen = [&] { patternEditor.Form_Unload(); };
  patternEditor.buttonActs_Click();
  EXPECT_EQ(patternEditor.data(), "typed.exe");
  EXPECT_THAT(log.Take(), Contains("keystroke box"));
  EXPECT_EQ(patternWindow.data, "notepad.exe");  // as loaded; the user typed the rest
}

TEST_F(PatternEditorTest, AnExternalPatternsActOnIsNotTheUsersToFill) {
  Select(1, 1, 2);
  ASSERT_TRUE(patternEditor.Form_Load());
  log.Take();
  acts.choice = kChooseWindow;
  patternEditor.buttonActs_Click();
  EXPECT_THAT(log.Take(), IsEmpty());
  EXPECT_EQ(patternWindow.meaning, "");
}

TEST_F(PatternEditorTest, DirectionButtonAppendsItsCodeAndRestartsTheAnimation) {
  Select(0, 1, 1);
  ASSERT_TRUE(patternEditor.Form_Load());
  patternEditor.tmrdemo_Timer();
  patternEditor.tmrdemo_Timer();
  log.Take();
  patternEditor.cmdActions_Click(0);
  EXPECT_THAT(log.Take(), ElementsAre("actions 310", "stop", "clear", "start 1000"));
  EXPECT_EQ(patternEditor.preview().position(), 0);
  // "310" reaches right 1, down 1 and back up: equal extents, from (10, 10).
  patternEditor.tmrdemo_Timer();
  EXPECT_THAT(log.Take(), ElementsAre("line 10,10 110,10 w4 #000000", "dot 110,10 w10 #ff0000"));
}

TEST_F(PatternEditorTest, EveryDirectionButtonAppendsItsOwnDigit) {
  library.InternalGroups[2].Patterns.Append();
  Select(0, 2, 1);
  ASSERT_TRUE(patternEditor.Form_Load());
  for (std::int32_t index = 0; index < 8; ++index) patternEditor.cmdActions_Click(index);
  // Indices that name no button change nothing.
  patternEditor.cmdActions_Click(8);
  patternEditor.cmdActions_Click(-1);
  EXPECT_EQ(patternEditor.actions(), "01234567");
  EXPECT_EQ(patternWindow.actions, "01234567");
  patternEditor.txtName_Change("All");
  patternEditor.cmdOK_Click();
  EXPECT_EQ(library.InternalGroups[2].Patterns[1].Actions, Codes("01234567"));
}

TEST_F(PatternEditorTest, TypedSequenceRestartsTheAnimationWithoutEchoingIt) {
  Select(0, 1, 1);
  ASSERT_TRUE(patternEditor.Form_Load());
  log.Take();
  patternEditor.txtActions_Change("0");
  EXPECT_THAT(log.Take(), ElementsAre("stop", "clear", "start 1000"));
  patternEditor.txtActions_Change("");
  EXPECT_THAT(log.Take(), ElementsAre("stop", "clear"));
  patternEditor.txtName_Change("Notepad");
  patternEditor.cmdOK_Click();
  EXPECT_EQ(library.InternalGroups[1].Patterns[1].ActionCount(), 0);
}

TEST_F(PatternEditorTest, LineBreaksInNameAndCommandLineBecomeBlanks) {
  Select(0, 1, 1);
  ASSERT_TRUE(patternEditor.Form_Load());
  patternEditor.txtName_Change("Two\r\nLines");
  patternEditor.txtData_Change("notepad.exe\nreadme.txt\r");
  patternEditor.cmdOK_Click();
  EXPECT_EQ(library.InternalGroups[1].Patterns[1].Name, "Two  Lines");
  EXPECT_EQ(library.InternalGroups[1].Patterns[1].Data, "notepad.exe readme.txt ");
}

TEST_F(PatternEditorTest, CancelAndTheCloseBoxStoreNothing) {
  for (const bool closeBox : {false, true}) {
    Editors f;
    f.library.InternalGroups[1].Patterns.Append();  // as Add Pattern leaves it
    f.Select(0, 1, 3);
    ASSERT_TRUE(f.patternEditor.Form_Load());
    f.patternEditor.txtName_Change("Typed");
    f.patternEditor.txtData_Change("typed.exe");
    f.patternEditor.cmdActions_Click(1);
    const Library before = f.library;
    f.log.Take();
    if (closeBox) {
      f.patternEditor.Form_Unload();
    } else {
      f.patternEditor.cmdCancel_Click();
    }
    EXPECT_THAT(f.log.Take(), ElementsAre("stop", "unload")) << closeBox;
    EXPECT_FALSE(f.patternEditor.stored());
    EXPECT_EQ(f.library, before);
    EXPECT_EQ(f.library.InternalGroups[1].Patterns[3].Name, "");
    // Whatever comes after the window has gone changes nothing.
    f.patternEditor.cmdOK_Click();
    f.patternEditor.tmrdemo_Timer();
    EXPECT_THAT(f.log.Take(), IsEmpty());
    EXPECT_EQ(f.library, before);
  }
}

TEST_F(PatternEditorTest, SelectionWithoutAPatternIsSaidAndClosesTheEditor) {
  for (const NodeRef target : {NodeRef{0, 1, 0}, NodeRef{0, 1, 3}, NodeRef{0, 5, 1}, NodeRef{2, 1, 1}}) {
    Editors f;
    f.Select(target.application, target.group, target.pattern);
    const Library before = f.library;
    EXPECT_FALSE(f.patternEditor.Form_Load());
    EXPECT_THAT(f.log.Take(), ElementsAre(kPatternGone, "unload"));
    EXPECT_EQ(f.library, before);
  }
}

// Another program's requests, handled while the editor waits for the user.
struct VanishCase {
  const char* name;
  const char* what;
  NodeRef target;
  std::function<void(Editors&)> request;
  bool stored;
};

void PrintTo(const VanishCase& c, std::ostream* out) { *out << c.name; }
std::string NameOf(const ::testing::TestParamInfo<VanishCase>& param) { return param.param.name; }

class PatternVanishTest : public ::testing::TestWithParam<VanishCase> {};

TEST_P(PatternVanishTest, OkStoresOnlyIntoTheRecordThatWasOpened) {
  const VanishCase& c = GetParam();
  SCOPED_TRACE(c.what);
  Editors f;
  f.Select(c.target.application, c.target.group, c.target.pattern);
  ASSERT_TRUE(f.patternEditor.Form_Load());
  f.patternEditor.cmdActions_Click(7);
  c.request(f);
  const Library before = f.library;
  f.log.Take();
  f.patternEditor.cmdOK_Click();
  EXPECT_EQ(f.patternEditor.stored(), c.stored);
  if (c.stored) {
    EXPECT_THAT(f.log.Take(), ElementsAre("stop", "unload"));
    Library expected = before;
    Gesture& gesture = expected.Applications[c.target.application].Groups[c.target.group].Patterns[c.target.pattern];
    gesture.Actions.Append(7);
    EXPECT_EQ(f.library, expected);
  } else {
    EXPECT_THAT(f.log.Take(), ElementsAre("stop", kPatternGone, "unload"));
    EXPECT_EQ(f.library, before);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Requests, PatternVanishTest,
    ::testing::Values(VanishCase{"PatternUnregistered",
                                 "the pattern unregistered",
                                 {1, 1, 3},
                                 [](Editors& f) { f.Request(2, "Playback", "Next"); },
                                 false},
                      VanishCase{"NextPatternMovesIn",
                                 "an earlier pattern unregistered: the next one moves into its place",
                                 {1, 1, 2},
                                 [](Editors& f) { f.Request(2, "Playback", "Play"); },
                                 false},
                      VanishCase{"LaterPatternUnregistered",
                                 "a later pattern unregistered",
                                 {1, 1, 2},
                                 [](Editors& f) { f.Request(2, "Playback", "Next"); },
                                 true},
                      VanishCase{"GroupRemovedWithItsLastPattern",
                                 "the group's last pattern unregistered, and the group with it",
                                 {1, 2, 1},
                                 [](Editors& f) { f.Request(2, "Volume", "Up"); },
                                 false},
                      VanishCase{"OtherGroupMovesIn",
                                 "its group emptied and removed: another group's pattern moves into its place",
                                 {1, 1, 1},
                                 [](Editors& f) {
                                   f.Request(2, "Playback", "Play");
                                   f.Request(2, "Playback", "Stop");
                                   f.Request(2, "Playback", "Next");
                                 },
                                 false},
                      VanishCase{"ListsGrow",
                                 "registrations that grow every list",
                                 {1, 1, 2},
                                 [](Editors& f) {
                                   for (int i = 0; i < 40; ++i) {
                                     f.RegisterApplication(600 + i, "Other " + std::to_string(i));
                                     f.Request(1, "Playback", "New " + std::to_string(i));
                                     f.Request(1, "Group " + std::to_string(i), "Command", 1034, 600 + i);
                                   }
                                 },
                                 true},
                      VanishCase{"CommandReregistered",
                                 "the same command registered again with a new message",
                                 {1, 1, 2},
                                 [](Editors& f) { f.Request(1, "Playback", "Stop", 2000); },
                                 true}),
    NameOf);

// ---- The group editor.

using GroupEditorTest = EditorFixture;

TEST_F(GroupEditorTest, NewGroupOpensBlankWithPopupSelected) {
  library.InternalGroups.Append();  // as Add Group leaves it
  Select(0, 3, 0);
  ASSERT_TRUE(groupEditor.Form_Load());
  EXPECT_THAT(log.Take(), ElementsAre("name ", "behaviour Popup", "actions ", "clear"));
  EXPECT_FALSE(timer.running);
}

TEST_F(GroupEditorTest, LoadsNameBehaviourAndSequence) {
  struct Case {
    std::int32_t behaviour;
    BehaviourOption shown;
  };
  for (const Case c : {Case{0, kPopupOption}, Case{1, kPopupOption}, Case{2, kDirectOption}, Case{3, kPopupOption},
                       Case{-2, kPopupOption}}) {
    Editors f;
    f.library.InternalGroups[2].Behaviour = c.behaviour;
    f.Select(0, 2, 0);
    ASSERT_TRUE(f.groupEditor.Form_Load());
    EXPECT_THAT(f.log.Take(), ElementsAre("name Web", c.shown == kDirectOption ? "behaviour Direct" : "behaviour Popup",
                                          "actions 2", "clear", "start 1000"))
        << c.behaviour;
    EXPECT_EQ(f.groupEditor.behaviour(), c.shown);
  }
}

TEST_F(GroupEditorTest, OkStoresPopupAsOneAndDirectAsTwo) {
  struct Case {
    std::int32_t before;
    std::int32_t click;  // -1: no click
    std::int32_t stored;
  };
  for (const Case c : {Case{0, -1, 1}, Case{2, -1, 2}, Case{2, 0, 1}, Case{1, 1, 2}, Case{0, 1, 2}, Case{5, -1, 1}}) {
    Editors f;
    f.library.InternalGroups[2].Behaviour = c.before;
    f.Select(0, 2, 0);
    ASSERT_TRUE(f.groupEditor.Form_Load());
    if (c.click >= 0) f.groupEditor.behaviourOptions_Click(c.click);
    f.groupEditor.cmdOK_Click();
    EXPECT_TRUE(f.groupEditor.stored());
    EXPECT_EQ(f.library.InternalGroups[2].Behaviour, c.stored) << c.before << " " << c.click;
  }
}

TEST_F(GroupEditorTest, OkStoresNameBehaviourAndSequenceAndLeavesThePatterns) {
  library.InternalGroups[1].Progress = 1;
  Select(0, 1, 0);
  ASSERT_TRUE(groupEditor.Form_Load());
  groupEditor.txtName_Change("Tools\nand more");
  groupEditor.behaviourOptions_Click(kPopupOption);
  groupEditor.cmdActions_Click(5);
  groupEditor.cmdActions_Click(6);
  log.Take();
  groupEditor.cmdOK_Click();
  EXPECT_THAT(log.Take(), ElementsAre("stop", "unload"));

  GroupRecord expected = Group("Tools and more", "356", {Pattern("Notepad", "31"), Pattern("Calc", "32")});
  expected.Behaviour = kBehaviourPopup;
  expected.Patterns[1].Data = "notepad.exe";
  expected.Patterns[1].Disable = 1;
  EXPECT_EQ(library.InternalGroups[1], expected);
}

TEST_F(GroupEditorTest, EmptySequenceIsStoredWithCountZero) {
  Select(0, 2, 0);
  ASSERT_TRUE(groupEditor.Form_Load());
  groupEditor.txtActions_Change("");
  groupEditor.cmdOK_Click();
  EXPECT_EQ(library.InternalGroups[2].ActionCount(), 0);
  EXPECT_EQ(library.InternalGroups[2].Name, "Web");
}

TEST_F(GroupEditorTest, EmptyNameIsRefusedAndTheEditorStaysOpen) {
  library.InternalGroups.Append();
  Select(0, 3, 0);
  ASSERT_TRUE(groupEditor.Form_Load());
  groupEditor.behaviourOptions_Click(kDirectOption);
  const Library before = library;
  log.Take();
  groupEditor.cmdOK_Click();
  EXPECT_THAT(log.Take(), ElementsAre(kNoName));
  EXPECT_FALSE(groupWindow.unloaded);
  EXPECT_EQ(library, before);
  groupEditor.txtName_Change("Media");
  groupEditor.cmdOK_Click();
  GroupRecord expected = Group("Media", "");
  expected.Behaviour = kBehaviourDirect;
  EXPECT_EQ(library.InternalGroups[3], expected);
}

TEST_F(GroupEditorTest, ExternalGroupIsEditedInFull) {
  Select(1, 2, 0);
  ASSERT_TRUE(groupEditor.Form_Load());
  EXPECT_THAT(log.Take(), ElementsAre("name Volume", "behaviour Direct", "actions 1", "clear", "start 1000"));
  groupEditor.txtName_Change("Loudness");
  groupEditor.behaviourOptions_Click(kPopupOption);
  groupEditor.txtActions_Change("13");
  groupEditor.cmdOK_Click();
  EXPECT_TRUE(groupEditor.stored());
  EXPECT_EQ(library.Applications[1].Groups[2], ExternalGroup("Loudness", "13", kBehaviourPopup, {Command("Up", "10")}));
}

TEST_F(GroupEditorTest, CancelAndTheCloseBoxLeaveANewGroupNameless) {
  for (const bool closeBox : {false, true}) {
    Editors f;
    f.library.InternalGroups.Append();
    f.Select(0, 3, 0);
    ASSERT_TRUE(f.groupEditor.Form_Load());
    f.groupEditor.txtName_Change("Typed");
    f.groupEditor.behaviourOptions_Click(kDirectOption);
    f.groupEditor.cmdActions_Click(3);
    const Library before = f.library;
    f.log.Take();
    if (closeBox) {
      f.groupEditor.Form_Unload();
    } else {
      f.groupEditor.cmdCancel_Click();
    }
    EXPECT_THAT(f.log.Take(), ElementsAre("stop", "unload")) << closeBox;
    EXPECT_FALSE(f.groupEditor.stored());
    EXPECT_EQ(f.library, before);
    EXPECT_EQ(f.library.InternalGroups[3], GroupRecord{});
  }
}

TEST_F(GroupEditorTest, GroupThatMovedWhileOpenIsNotWritten) {
  // Editing "Playback" (group 1); its last command goes, and "Volume"
  // takes index 1.
  Select(1, 1, 0);
  ASSERT_TRUE(groupEditor.Form_Load());
  groupEditor.txtName_Change("Renamed");
  Request(2, "Playback", "Play");
  Request(2, "Playback", "Stop");
  Request(2, "Playback", "Next");
  ASSERT_EQ(library.Applications[1].Groups[1].Name, "Volume");
  const Library before = library;
  log.Take();
  groupEditor.cmdOK_Click();
  EXPECT_THAT(log.Take(), ElementsAre("stop", kGroupGone, "unload"));
  EXPECT_EQ(library, before);
  EXPECT_FALSE(groupEditor.stored());
}

TEST_F(GroupEditorTest, CommandsAddedToTheOpenGroupDoNotStopItsStore) {
  Select(1, 1, 0);
  ASSERT_TRUE(groupEditor.Form_Load());
  groupEditor.txtName_Change("Transport");
  Request(1, "Playback", "Pause");
  Request(2, "Playback", "Stop");
  groupEditor.cmdOK_Click();
  EXPECT_TRUE(groupEditor.stored());
  EXPECT_EQ(library.Applications[1].Groups[1],
            ExternalGroup("Transport", "0", kBehaviourPopup,
                          {Command("Play", "03"), Command("Next", ""), Command("Pause", "")}));
}

TEST_F(GroupEditorTest, NameMessageWaitsWhileTheGroupMovesAndTheNextOkSaysSo) {
  Select(1, 2, 0);
  ASSERT_TRUE(groupEditor.Form_Load());
  groupEditor.txtName_Change("");
  messages.whileOpen = [this] {
    messages.whileOpen = nullptr;
    Request(2, "Volume", "Up");
  };
  groupEditor.cmdOK_Click();
  groupEditor.txtName_Change("Back");
  const Library before = library;
  log.Take();
  groupEditor.cmdOK_Click();
  EXPECT_THAT(log.Take(), ElementsAre("stop", kGroupGone, "unload"));
  EXPECT_EQ(library, before);
}

TEST_F(GroupEditorTest, SelectionWithoutAGroupIsSaidAndClosesTheEditor) {
  Select(1, 3, 0);
  EXPECT_FALSE(groupEditor.Form_Load());
  EXPECT_THAT(log.Take(), ElementsAre(kGroupGone, "unload"));
}

}  // namespace
}  // namespace drovana::test
