#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "actions/external.h"
#include "library/pattern_files.h"
#include "window_fakes.h"

namespace drovana::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

// ---- Keys.

TEST(TreeKeysTest, KeysSayWhereTheirRecordLives) {
  EXPECT_EQ(GroupKey(3), "UD3");
  EXPECT_EQ(PatternKey(3, 12), "UD3PT12");
  EXPECT_EQ(ExternalGroupKey(1, 2), "BK1UD2");
  EXPECT_EQ(ExternalPatternKey(1, 2, 4), "BK1UD2PT4");
}

TEST(TreeKeysTest, ANumberIsTheDigitsAtTheStart) {
  const std::pair<const char*, std::optional<std::int32_t>> cases[] = {
      {"12PT3", 12}, {"PT3", 0}, {"", 0}, {"2147483647", 2147483647}, {"2147483648", std::nullopt}, {"007", 7},
  };
  for (const auto& [text, number] : cases) EXPECT_EQ(LeadingNumber(text), number) << text;
}

// Each view holds keys of its own kind only.
TEST(TreeKeysTest, KeysOfBothViewsAreRead) {
  const std::pair<const char*, std::optional<NodeRef>> internal[] = {
      {"UD3", NodeRef{0, 3, 0}}, {"UD3PT12", NodeRef{0, 3, 12}},  {"", std::nullopt},
      {"PT3", std::nullopt},     {"UD99999999999", std::nullopt},
  };
  for (const auto& [key, node] : internal) EXPECT_EQ(ParseInternalKey(key), node) << key;
  const std::pair<const char*, std::optional<NodeRef>> external[] = {
      {"BK1UD2", NodeRef{1, 2, 0}},
      {"BK1UD2PT4", NodeRef{1, 2, 4}},
      {"BK12UD345PT6789", NodeRef{12, 345, 6789}},
      {"BK1", std::nullopt},
  };
  for (const auto& [key, node] : external) EXPECT_EQ(ParseExternalKey(key), node) << key;
}

// ---- The window.

struct MainWindowTest : ::testing::Test, MainWindowFixture {
  MainWindowTest() { dialogs.library = &library; }

  void Start() {
    ASSERT_TRUE(main.Form_Load());
    log.Take();
  }

  MainWindow main{Ports()};
  Library& library = main.program().library;
};

Library TwoViews() {
  Library library;
  library.InternalGroups.Append(Group("Web", "0", {Pattern("Mail", "1"), Pattern("News", "2")}));
  library.InternalGroups.Append(Group("Tools", "3"));
  library.Applications.Append(Application("Empty", 0, {}));
  library.Applications.Append(Application(
      "Player", 0, {ExternalGroup("Play", "4", {ExternalPattern("Next", "3"), ExternalPattern("Prev", "2")})}));
  return library;
}

TEST_F(MainWindowTest, TheTreeShowsEitherViewAndSelectsTheFirstGroup) {
  library = TwoViews();
  main.cmbIntExt_Click(kInternalView);
  EXPECT_THAT(log.Take(), ElementsAre("button 1 on", "button 2 on", "button 5 on", "tree clear", "node UD1 Web",
                                      "node UD1/UD1PT1 Mail", "node UD1/UD1PT2 News", "node UD2 Tools", "select UD1"));

  main.cmbIntExt_Click(kExternalView);
  EXPECT_THAT(log.Take(), ElementsAre("button 1 off", "button 2 off", "button 5 off", "tree clear", "node BK2UD1 Play",
                                      "node BK2UD1/BK2UD1PT1 Next", "node BK2UD1/BK2UD1PT2 Prev", "select BK2UD1"));
}

TEST_F(MainWindowTest, AnEmptyLibraryGivesAnEmptyTreeWithoutSelection) {
  main.FillPatternTree();
  EXPECT_THAT(log.Take(), ElementsAre("tree clear"));
}

TEST_F(MainWindowTest, AddGroupOpensTheEditorOnANewGroupAndKeepsItWhenNamed) {
  library = TwoViews();
  dialogs.groupEditor = [&] {
    library.InternalGroups[3].Name = "Media";
    return true;
  };
  main.mainToolbar_ButtonClick(kAddGroupButton);
  EXPECT_THAT(log.Take(), ElementsAre("group editor 0 3 0", "tree clear", "node UD1 Web", "node UD1/UD1PT1 Mail",
                                      "node UD1/UD1PT2 News", "node UD2 Tools", "node UD3 Media", "select UD1"));
  EXPECT_EQ(library.InternalGroupCount(), 3);
  EXPECT_EQ(library.EditGroup, 0);
}

TEST_F(MainWindowTest, CancellingANewGroupLeavesNoTrace) {
  library = TwoViews();
  const Library before = library;
  dialogs.groupEditor = [] { return false; };
  main.mainToolbar_ButtonClick(kAddGroupButton);
  EXPECT_THAT(log.Take(), ElementsAre("group editor 0 3 0"));
  EXPECT_EQ(library, before);
}

TEST_F(MainWindowTest, AddPatternAddsToTheSelectedNodesGroup) {
  library = TwoViews();
  main.FillPatternTree();
  tree.selected = "UD1PT2";
  log.Take();
  dialogs.patternEditor = [&] {
    library.InternalGroups[1].Patterns[3].Name = "Maps";
    return true;
  };
  main.mainToolbar_ButtonClick(kAddPatternButton);
  const std::vector<std::string> events = log.Take();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events[0], "pattern editor 0 1 3");
  EXPECT_EQ(library.InternalGroups[1].PatternCount(), 3);
  EXPECT_EQ(tree.nodes["UD1PT3"], "Maps");

  // Cancelled: the pattern goes again and the tree stays.
  dialogs.patternEditor = [] { return false; };
  main.mainToolbar_ButtonClick(kAddPatternButton);
  EXPECT_THAT(log.Take(), ElementsAre("pattern editor 0 1 4"));
  EXPECT_EQ(library.InternalGroups[1].PatternCount(), 3);
}

TEST_F(MainWindowTest, ActionsOnANodeWhoseRecordIsGoneDoNothing) {
  library = TwoViews();
  const Library before = library;
  for (const char* key : {"", "UD7", "UD1PT9", "UD99999999999", "XX"}) {
    tree.selected = key;
    main.mainToolbar_ButtonClick(kAddPatternButton);
    main.mainToolbar_ButtonClick(kEditButton);
    main.mainToolbar_ButtonClick(kRemoveButton);
    EXPECT_THAT(log.Take(), IsEmpty()) << key;
  }
  // Application 1 has no groups any more; its old node names nothing.
  main.cmbIntExt_Click(kExternalView);
  log.Take();
  tree.selected = "BK1UD1";
  main.mainToolbar_ButtonClick(kEditButton);
  EXPECT_THAT(log.Take(), IsEmpty());
  EXPECT_EQ(library, before);
}

TEST_F(MainWindowTest, EditOpensTheRightEditorAndAKeptEditShowsAtOnce) {
  library = TwoViews();
  struct Case {
    std::int32_t view;
    const char* key;
    const char* editor;
  };
  const Case cases[] = {
      {kInternalView, "UD2", "group editor 0 2 0"},
      {kInternalView, "UD1PT2", "pattern editor 0 1 2"},
      {kExternalView, "BK2UD1", "group editor 2 1 0"},
      {kExternalView, "BK2UD1PT1", "pattern editor 2 1 1"},
  };
  dialogs.groupEditor = dialogs.patternEditor = [] { return false; };
  for (const Case& c : cases) {
    main.cmbIntExt_Click(c.view);
    tree.selected = c.key;
    log.Take();
    main.mainToolbar_ButtonClick(kEditButton);
    EXPECT_THAT(log.Take(), ElementsAre(c.editor)) << "not kept: no rebuild";
  }

  // Command 2 of the group, chosen by its node as the tree shows it.
  main.cmbIntExt_Click(kExternalView);
  const auto prev =
      std::find_if(tree.nodes.begin(), tree.nodes.end(), [](const auto& n) { return n.second == "Prev"; });
  ASSERT_NE(prev, tree.nodes.end());
  tree.selected = prev->first;
  log.Take();
  main.mainToolbar_ButtonClick(kEditButton);
  EXPECT_THAT(log.Take(), ElementsAre("pattern editor 2 1 2"));

  main.cmbIntExt_Click(kInternalView);
  tree.selected = "UD1PT2";
  log.Take();
  dialogs.patternEditor = [&] {
    library.InternalGroups[1].Patterns[2].Name = "Weather";
    return true;
  };
  main.mainToolbar_ButtonClick(kEditButton);
  EXPECT_EQ(tree.nodes["UD1PT2"], "Weather");
  EXPECT_EQ(log.events.back(), "select UD1PT2");
  EXPECT_EQ(library.EditPattern, 0);
}

TEST_F(MainWindowTest, RemovingGroupTwoOfThreeRebuildsTheKeys) {
  library = TwoViews();
  library.InternalGroups.Append(Group("Games", "5"));
  tree.selected = "UD2";
  main.mainToolbar_ButtonClick(kRemoveButton);
  // Nothing is selected afterwards, so a second click removes nothing.
  EXPECT_THAT(log.Take(), ElementsAre("tree clear", "node UD1 Web", "node UD1/UD1PT1 Mail", "node UD1/UD1PT2 News",
                                      "node UD2 Games"));
  EXPECT_EQ(tree.selected, "");
  main.mainToolbar_ButtonClick(kRemoveButton);
  EXPECT_THAT(log.Take(), IsEmpty());
  EXPECT_EQ(library.InternalGroupCount(), 2);

  tree.selected = "UD1PT1";
  main.mainToolbar_ButtonClick(kRemoveButton);
  EXPECT_EQ(library.InternalGroups[1].PatternCount(), 1);
  EXPECT_EQ(library.InternalGroups[1].Patterns[1].Name, "News");
}

// A program registers a command while the user has a pattern selected:
// the tree is rebuilt with the same pattern selected, and Remove removes
// that pattern, not the first group with all of its patterns.
TEST_F(MainWindowTest, ARegistrationKeepsTheSelectionOnItsRecord) {
  library = TwoViews();
  main.cmbIntExt_Click(kInternalView);
  tree.selected = "UD1PT2";
  // "Player" registers with window 5, then a new command in "Play".
  std::vector<std::uint8_t>& bytes = sharedView.bytes;
  const auto text = [&bytes](std::size_t offset, std::string_view name) {
    std::copy(name.begin(), name.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
  };
  bytes[0] = 5;
  text(4, "Player");
  main.program().router.MainWindowProc(MSG_EXTERNAL, 0, 0);
  std::fill(bytes.begin() + 4, bytes.end(), std::uint8_t{0});
  text(4, "Play");
  text(104, "Stop");
  main.program().router.MainWindowProc(MSG_EXTERNAL, 1, 0);
  ASSERT_EQ(library.Applications[2].Groups[1].PatternCount(), 3);
  EXPECT_EQ(log.events.back(), "select UD1PT2");
  EXPECT_EQ(tree.selected, "UD1PT2");
  main.mainToolbar_ButtonClick(kRemoveButton);
  EXPECT_EQ(library.InternalGroupCount(), 2);
  ASSERT_EQ(library.InternalGroups[1].PatternCount(), 1);
  EXPECT_EQ(library.InternalGroups[1].Patterns[1].Name, "Mail");
}

// A program removes one of its commands, and with the last one its group:
// the selection follows its record to its new key, or goes with it.
TEST_F(MainWindowTest, AnUnregistrationMovesTheSelectionWithItsRecord) {
  struct Case {
    const char* selected;
    NodeRef removed;
    const char* after;
  };
  const Case cases[] = {
      {"BK1UD1PT3", {1, 1, 2}, "BK1UD1PT2"},  // a later pattern moves down
      {"BK1UD1PT2", {1, 1, 2}, ""},           // the selected one goes
      {"BK1UD1PT1", {1, 1, 2}, "BK1UD1PT1"},  // an earlier one stays
      {"BK1UD1", {1, 1, 2}, "BK1UD1"},        // its group stays
      {"BK1UD2PT1", {1, 1, 0}, "BK1UD1PT1"},  // a later group moves down
      {"BK1UD1PT1", {1, 1, 0}, ""},           // the whole group goes
      {"BK1UD2PT1", {1, 1, 1}, "BK1UD2PT1"},  // another group's pattern
      {"BK2UD1", {1, 1, 0}, "BK2UD1"},        // another application's group
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selected);
    library = Library();
    library.Applications.Append(Application(
        "Player", 5,
        {ExternalGroup("One", "", {ExternalPattern("a", ""), ExternalPattern("b", ""), ExternalPattern("c", "")}),
         ExternalGroup("Two", "", {ExternalPattern("d", "")})}));
    library.Applications.Append(Application("Other", 6, {ExternalGroup("Three", "", {ExternalPattern("e", "")})}));
    main.cmbIntExt_Click(kExternalView);
    tree.selected = c.selected;
    if (c.removed.pattern == 0) {
      RemoveExternalGroup(library, c.removed.application, c.removed.group);
    } else {
      RemoveExternalPattern(library, c.removed.application, c.removed.group, c.removed.pattern);
    }
    main.ExternalRecordRemoved(c.removed.application, c.removed.group, c.removed.pattern);
    EXPECT_EQ(tree.selected, c.after);
  }
  // In the internal view the selection names no external record.
  library = TwoViews();
  main.cmbIntExt_Click(kInternalView);
  tree.selected = "UD1PT2";
  main.ExternalRecordRemoved(1, 1, 0);
  EXPECT_EQ(tree.selected, "UD1PT2");
}

// While the editor of command "c" is open its program removes "a": the
// editor closes on "c" at its new place, which the tree then shows selected;
// the next Edit opens "c" again, not its neighbour.
TEST_F(MainWindowTest, AnEditKeptAfterAnUnregistrationSelectsTheEditedRecord) {
  library.Applications.Append(Application(
      "Player", 5,
      {ExternalGroup("One", "", {ExternalPattern("a", ""), ExternalPattern("b", ""), ExternalPattern("c", "")})}));
  main.cmbIntExt_Click(kExternalView);
  tree.selected = "BK1UD1PT3";
  dialogs.patternEditor = [&] {
    RemoveExternalPattern(library, 1, 1, 1);
    main.ExternalRecordRemoved(1, 1, 1);
    return true;
  };
  main.mainToolbar_ButtonClick(kEditButton);
  EXPECT_EQ(tree.selected, "BK1UD1PT2");
  EXPECT_EQ(library.Applications[1].Groups[1].Patterns[2].Name, "c");
  dialogs.patternEditor = [] { return false; };
  log.Take();
  main.mainToolbar_ButtonClick(kEditButton);
  EXPECT_THAT(log.Take(), ElementsAre("pattern editor 1 1 2"));
}

TEST_F(MainWindowTest, TheExternalViewAddsAndRemovesNothing) {
  library = TwoViews();
  const Library before = library;
  main.cmbIntExt_Click(kExternalView);
  tree.selected = "BK2UD1";
  log.Take();
  for (std::int32_t button : {kAddGroupButton, kAddPatternButton, kRemoveButton}) main.mainToolbar_ButtonClick(button);
  EXPECT_THAT(log.Take(), IsEmpty());
  EXPECT_EQ(library, before);
}

TEST_F(MainWindowTest, AFailingActionIsAbandonedSilentlyAndTheSelectionReset) {
  library = TwoViews();
  tree.selected = "UD1";
  dialogs.groupEditor = [&]() -> bool { throw std::out_of_range("list index out of range"); };
  main.mainToolbar_ButtonClick(kEditButton);
  EXPECT_THAT(log.Take(), ElementsAre("group editor 0 1 0"));
  EXPECT_EQ(library.EditGroup, 0);
}

TEST_F(MainWindowTest, TheTrayMenuShowsTogglesAndExits) {
  window.visible = false;
  main.theTray_MouseClick(kTrayLeftButtonUp);
  EXPECT_THAT(log.Take(), ElementsAre("window normal"));
  main.theTray_MouseClick(kTrayLeftButtonUp);
  EXPECT_THAT(log.Take(), IsEmpty()) << "already shown";

  menus.answers = {kTrayDisplayWindow, kTrayDisplayWindow, 0};
  main.theTray_MouseClick(kTrayRightButtonUp);
  main.theTray_MouseClick(kTrayRightButtonUp);
  main.theTray_MouseClick(kTrayRightButtonUp);
  EXPECT_THAT(log.Take(), ElementsAre("menu Show Main Window||Display Window||Exit", "chosen 3", "display show",
                                      "menu Show Main Window||Display Window||Exit", "chosen 3", "display hide",
                                      "menu Show Main Window||Display Window||Exit", "chosen 0"));
  EXPECT_EQ(menus.lastOwner, 42);
  // The check mark says whether the display window shows.
  EXPECT_EQ(menus.Entries(1)[2].flags, 0U);
  EXPECT_EQ(menus.Entries(2)[2].flags, kMenuChecked);

  for (std::int32_t other : {513, 515, 516, 518, 512}) main.theTray_MouseClick(other);
  EXPECT_THAT(log.Take(), IsEmpty());
}

TEST_F(MainWindowTest, MinimisingHidesTheWindow) {
  main.Form_Resize(true);
  EXPECT_THAT(log.Take(), ElementsAre("window hide"));
  main.Form_Resize(false);
  EXPECT_THAT(log.Take(), ElementsAre("window show"));
}

// ---- Start-up and shutdown.

TEST_F(MainWindowTest, StartUpBringsEverythingUpInOrder) {
  dir.Write("startup.ini", " 1500 \r\n 3000 \r\n 600 \r\n 600 \r\nTrue\r\n .12 \r\n 120 \r\n 250 \r\n-.05 \r\n");
  dir.Write("patterns.ini", "Web\r\n 1 \r\n0\r\n 0 \r\n");
  dir.Write("externals.ini", "");
  EXPECT_TRUE(main.Form_Load());
  EXPECT_THAT(log.Take(), ElementsAre("centre", "display place 1500 3000 600 600 shown", "display topmost", "view 0",
                                      "button 1 on", "button 2 on", "button 5 on", "tree clear", "node UD1 Web",
                                      "select UD1", "tree clear", "node UD1 Web", "select UD1", "tray tip Drovana v2.2",
                                      "tray add", "map", "hook me", "install procedure", "window caption"));
  EXPECT_EQ(main.timeout().Interval(), 250);
}

TEST_F(MainWindowTest, AFirstRunTellsTheUserTwiceAndStartsWithDefaults) {
  EXPECT_TRUE(main.Form_Load());
  const std::vector<std::string> events = log.Take();
  ASSERT_GE(events.size(), 3U);
  EXPECT_EQ(events[1].rfind("message: ", 0), 0U) << events[1];
  EXPECT_EQ(events[2],
            "message information: Drovana could not initialise correctly. Defaults will be used as necessary.");
  EXPECT_EQ(main.program().settings, Settings{});
  EXPECT_EQ(main.timeout().Interval(), 200);
}

TEST_F(MainWindowTest, EachStartUpFailureIsShownAndGivesBackWhatCameBefore) {
  struct Case {
    const char* name;
    std::function<void(MainWindowFixture&)> breakIt;
    std::vector<std::string> tail;
  };
  const Case cases[] = {
      {"mapping",
       [](MainWindowFixture& f) { f.mapping.succeeds = false; },
       {"tray add", "map", "message critical: Unable to intialise shared memory!", "tray remove"}},
      {"hook",
       [](MainWindowFixture& f) {
         f.hook.result = {false, {}};
       },
       {"tray add", "map", "hook me", "message critical: Unable to intialise drovana library!", "release",
        "tray remove"}},
      {"library",
       [](MainWindowFixture& f) {
         f.hook.result = {false, "Cannot load C:\\D\\Drovana dll.dll: File not found."};
       },
       {"tray add", "map", "hook me", "message critical: Cannot load C:\\D\\Drovana dll.dll: File not found.",
        "release", "tray remove"}},
      {"procedure",
       [](MainWindowFixture& f) { f.procedure.succeeds = false; },
       {"tray add", "map", "hook me", "install procedure", "message critical: Unable to initialise callback!",
        "unhook me", "release", "tray remove"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MainWindowFixture f;
    f.dir.Write("startup.ini", " 0 \r\n 0 \r\n 480 \r\n 480 \r\nFalse\r\n .12 \r\n 120 \r\n 200 \r\n-.05 \r\n");
    c.breakIt(f);
    MainWindow failing(f.Ports());
    f.dialogs.library = &failing.program().library;
    EXPECT_FALSE(failing.Form_Load());
    std::vector<std::string> events = f.log.Take();
    // Other programs never find a copy that gives up.
    EXPECT_THAT(events, Not(Contains("window caption")));
    ASSERT_GE(events.size(), c.tail.size());
    events.erase(events.begin(), events.end() - static_cast<std::ptrdiff_t>(c.tail.size()));
    EXPECT_EQ(events, c.tail);
    EXPECT_THAT(f.dir.Names(), ElementsAre("startup.ini")) << "nothing saved";
  }
}

TEST_F(MainWindowTest, AnErrorInAPortEndsStartUpWithItsDescription) {
  tray.addFails = "The shell is not there.";
  EXPECT_FALSE(main.Form_Load());
  const std::vector<std::string> events = log.Take();
  EXPECT_EQ(events.back(), "message critical: The shell is not there.");
}

TEST_F(MainWindowTest, ExitAsksAndNoMinimisesCancelKeepsYesSavesInOrder) {
  Start();
  messages.answers = {MessageAnswer::kCancel, MessageAnswer::kNo};
  EXPECT_FALSE(main.Form_Unload());
  EXPECT_THAT(log.Take(), ElementsAre("message question yes/no/cancel: " + std::string(kExitQuestion)));
  EXPECT_FALSE(main.Form_Unload());
  EXPECT_THAT(log.Take(),
              ElementsAre("message question yes/no/cancel: " + std::string(kExitQuestion), "window minimise"));
  EXPECT_THAT(dir.Names(), IsEmpty());

  // Hidden, only the tray icon showing: no question.
  EXPECT_TRUE(main.Form_Unload());
  EXPECT_THAT(log.Take(), ElementsAre("tray remove", "unhook me", "remove procedure", "release", "options unload",
                                      "display unload"));
  EXPECT_EQ(dir.Read("patterns.ini"), "");
  EXPECT_EQ(dir.Read("externals.ini"), "");
  EXPECT_EQ(dir.Read("startup.ini"), " 0 \r\n 0 \r\n 480 \r\n 480 \r\nFalse\r\n .12 \r\n 120 \r\n 200 \r\n-.05 \r\n");
}

TEST_F(MainWindowTest, TheTrayMenusExitRunsTheShutdownAndEndsTheWindow) {
  Start();
  menus.answers = {kTrayExit};
  messages.answers = {MessageAnswer::kYes};
  display.placement = {1500, 3000, 600, 600, true};
  main.theTray_MouseClick(kTrayRightButtonUp);
  EXPECT_THAT(log.Take(),
              ElementsAre("menu Show Main Window||Display Window||Exit", "chosen 5",
                          "message question yes/no/cancel: " + std::string(kExitQuestion), "tray remove", "unhook me",
                          "remove procedure", "release", "options unload", "display unload", "window end"));
  EXPECT_EQ(dir.Read("startup.ini"),
            " 1500 \r\n 3000 \r\n 600 \r\n 600 \r\nTrue\r\n .12 \r\n 120 \r\n 200 \r\n-.05 \r\n");
}

// The tray menu stays usable while an editor is open; its Exit must not
// save the half-made record under the editor.
TEST_F(MainWindowTest, NoExitWhileAnEditorIsOpen) {
  Start();
  bool unloaded = true;
  dialogs.groupEditor = [&] {
    messages.answers = {MessageAnswer::kYes};
    unloaded = main.Form_Unload();
    return false;
  };
  main.mainToolbar_ButtonClick(kAddGroupButton);
  EXPECT_FALSE(unloaded);
  EXPECT_THAT(log.Take(), ElementsAre("group editor 0 1 0"));
  EXPECT_THAT(dir.Names(), IsEmpty());
  EXPECT_TRUE(main.Form_Unload()) << "once the editor has closed";
}

// The session can end while an editor adds a group or a pattern: the
// nameless record is not saved.
TEST_F(MainWindowTest, TheEndOfTheSessionUnderAnAddingEditorDropsTheNewRecord) {
  library = TwoViews();
  Start();
  dialogs.groupEditor = [&] {
    main.EndSession();
    return false;
  };
  main.mainToolbar_ButtonClick(kAddGroupButton);
  EXPECT_EQ(dir.Read("patterns.ini"), WriteInternalGroups(TwoViews().InternalGroups));

  MainWindowFixture f;
  MainWindow other(f.Ports());
  f.dialogs.library = &other.program().library;
  ASSERT_TRUE(other.Form_Load());
  other.program().library = TwoViews();
  f.tree.selected = "UD1";
  f.dialogs.patternEditor = [&] {
    other.EndSession();
    return false;
  };
  other.mainToolbar_ButtonClick(kAddPatternButton);
  EXPECT_EQ(f.dir.Read("patterns.ini"), WriteInternalGroups(TwoViews().InternalGroups));
}

// The session can end while the exit question waits: whatever the answer,
// nothing more is released or saved.
TEST_F(MainWindowTest, TheEndOfTheSessionWhileTheQuestionWaitsEndsItOnce) {
  Start();
  messages.whileOpen = [&] {
    messages.whileOpen = nullptr;
    main.EndSession();
  };
  messages.answers = {MessageAnswer::kYes};
  EXPECT_FALSE(main.Form_Unload());
  const std::vector<std::string> events = log.Take();
  EXPECT_EQ(std::count(events.begin(), events.end(), "tray remove"), 1);
}

// A copy whose recognition is off holds no hook: at its exit it must not
// remove the hook another copy installed since.
TEST_F(MainWindowTest, OnlyAHookOfOurOwnIsRemoved) {
  Start();
  main.checkEnabled_Click(false);
  EXPECT_THAT(log.Take(), ElementsAre("unhook me"));
  messages.answers = {MessageAnswer::kYes};
  EXPECT_TRUE(main.Form_Unload());
  EXPECT_THAT(log.Take(), Not(Contains("unhook me")));
}

// Saved once, and the program ends: it must not run on without its hook
// and icon when the session end leaves the process running.
TEST_F(MainWindowTest, TheEndOfTheSessionSavesWithoutAskingOnceAndEndsTheProgram) {
  Start();
  main.EndSession();
  EXPECT_THAT(log.Take(), ElementsAre("tray remove", "unhook me", "remove procedure", "release", "options unload",
                                      "display unload", "quit"));
  EXPECT_EQ(dir.Read("patterns.ini"), "");
  main.EndSession();
  EXPECT_FALSE(main.Form_Unload());
  EXPECT_THAT(log.Take(), ElementsAre("quit"));
}

TEST_F(MainWindowTest, AnExitAskedForWhileTheQuestionIsOpenIsIgnored) {
  Start();
  bool inner = true;
  messages.whileOpen = [&] {
    messages.whileOpen = nullptr;
    inner = main.Form_Unload();
  };
  messages.answers = {MessageAnswer::kCancel};
  EXPECT_FALSE(main.Form_Unload());
  EXPECT_FALSE(inner);
  EXPECT_THAT(log.Take(), ElementsAre("message question yes/no/cancel: " + std::string(kExitQuestion)));
}

// ---- Mouse events and the time-out.

TEST_F(MainWindowTest, TheTimeOutFiresOnceThePointerHasRestedItsInterval) {
  Start();
  main.MainWindowProc(MSG_MOUSE_MOVE, 10, 10);
  EXPECT_THAT(log.Take(), testing::Contains("arm 200"));
  // Further moves only note their time.
  for (int i = 1; i <= 50; ++i) {
    clock.now += 2;
    main.MainWindowProc(MSG_MOUSE_MOVE, 10 + i, 10);
  }
  for (const std::string& e : log.Take()) EXPECT_NE(e.rfind("arm", 0), 0U) << e;

  // The system timer fires 200 ms after the first move: 100 ms early.
  clock.now = 1200;
  main.theTimer_Timer();
  EXPECT_THAT(log.Take(), ElementsAre("arm 100"));
  clock.now = 1300;
  main.theTimer_Timer();
  EXPECT_THAT(log.Take(), ElementsAre("trace TIMEOUT", "display clear", "disarm"));
}

TEST(GestureTimeoutTest, AChangedIntervalTakesEffectAtOnce) {
  EventLog log;
  FakeSystemTimer timer{log};
  GestureTimeout timeout(timer);
  timeout.SetInterval(200);
  timeout.SetTime(1000);
  timeout.Restart();
  EXPECT_THAT(log.Take(), ElementsAre("arm 200"));
  // Shorter, 50 ms after the restart: armed for what is left of it.
  timeout.SetTime(1050);
  timeout.SetInterval(100);
  EXPECT_THAT(log.Take(), ElementsAre("arm 50"));
  EXPECT_TRUE(timeout.Due(1100));
  // 0: no time-out until a usable interval comes.
  timeout.SetInterval(0);
  EXPECT_THAT(log.Take(), ElementsAre("disarm"));
  EXPECT_FALSE(timeout.Due(99999));
  EXPECT_FALSE(timeout.Tick(99999));
  timeout.Restart();
  EXPECT_THAT(log.Take(), IsEmpty()) << "nothing to arm for";
  timeout.SetInterval(300);
  EXPECT_THAT(log.Take(), ElementsAre("arm 300"));
}

TEST_F(MainWindowTest, ATimeOutDueBeforeAnEventRunsBeforeIt) {
  Start();
  main.MainWindowProc(MSG_MOUSE_MOVE, 10, 10);
  log.Take();
  clock.now += 200;  // the system timer's message has not come yet
  main.MainWindowProc(MSG_LEFT_DOWN, 10, 10);
  EXPECT_THAT(log.Take(), ElementsAre("trace TIMEOUT", "display clear", "disarm", "button left down"));
}

TEST_F(MainWindowTest, EnableSwitchesTheHook) {
  Start();
  main.checkEnabled_Click(false);
  main.checkEnabled_Click(true);
  EXPECT_THAT(log.Take(), ElementsAre("unhook me", "hook me"));
  EXPECT_TRUE(hook.IsInstalled());
}

// ---- Triggers.

// The low-level hook runs while a mouse-button trigger is chosen and
// recognition is on, for that button, and only then.
TEST_F(MainWindowTest, TheButtonHookRunsForAMouseButtonTriggerOnly) {
  dir.Write("preferences.ini", "trigger=middle\r\n");
  ASSERT_TRUE(main.Form_Load());
  EXPECT_EQ(log.Take().back(), "button hook middle");
  EXPECT_EQ(main.SetPreference("trigger", "x2"), "");
  EXPECT_THAT(log.Take(), ElementsAre("button hook stop", "button hook x2"));
  main.checkEnabled_Click(false);
  EXPECT_THAT(log.Take(), ElementsAre("unhook me", "button hook stop"));
  EXPECT_EQ(main.SetPreference("trigger", "right"), "");
  EXPECT_THAT(log.Take(), IsEmpty()) << "recognition is off";
  main.checkEnabled_Click(true);
  EXPECT_THAT(log.Take(), ElementsAre("hook me", "button hook right"));
  EXPECT_EQ(main.SetPreference("trigger", "ctrl"), "");
  EXPECT_THAT(log.Take(), ElementsAre("button hook stop"));
  EXPECT_EQ(dir.Read("preferences.ini"), "trigger=ctrl\r\n");

  // A hook that cannot be installed is said once; the trigger stays chosen.
  buttonHook.starts = false;
  EXPECT_EQ(main.SetPreference("trigger", "x1"), "");
  EXPECT_THAT(log.Take(), ElementsAre("button hook x1", "message exclamation: " + std::string(kButtonHookFailure)));
  EXPECT_EQ(main.program().preferences.values.trigger, Trigger::kX1);
  buttonHook.starts = true;
  messages.answers = {MessageAnswer::kYes};
  EXPECT_TRUE(main.Form_Unload());
  EXPECT_THAT(log.Take(), Not(Contains("button hook stop"))) << "it never ran";
}

// ---- Pauses.

// The window in front is watched only while a preference can pause; the
// tray's tip says when gestures pause and why, and the plain tip comes
// back when they go on.
TEST_F(MainWindowTest, ThePauseIsInTheTraysTip) {
  dir.Write("preferences.ini", "ignore=game.exe\r\n");
  front.current = {"Game.exe", false};
  ASSERT_TRUE(main.Form_Load());
  EXPECT_THAT(log.Take(), ::testing::IsSupersetOf({"front watch", "tray tip Drovana v2.2 (paused: Game.exe)"}));
  front.current = {"word.exe", false};
  main.FrontChanged();
  EXPECT_THAT(log.Take(), ElementsAre("look word.exe", "tray tip Drovana v2.2", "tray update"));
  EXPECT_EQ(main.SetPreference("pause-fullscreen", "on"), "");
  front.current.fullscreen = true;
  main.FrontChanged();
  EXPECT_THAT(log.Take(), ElementsAre("look word.exe", "look word.exe, full screen",
                                      "tray tip Drovana v2.2 (paused: full screen)", "tray update"))
      << "the switch looks at the window in front, then the news of a full screen";
  EXPECT_EQ(main.SetPreference("pause-fullscreen", "off"), "");
  EXPECT_EQ(main.RemovePreference("ignore", "GAME.EXE"), "");
  EXPECT_THAT(log.Take(), ElementsAre("tray tip Drovana v2.2", "tray update", "look word.exe", "front unwatch"));
  EXPECT_EQ(dir.Read("preferences.ini"), "pause-fullscreen=off\r\n");
  main.FrontChanged();  // late, from before the watch stopped
  EXPECT_THAT(log.Take(), IsEmpty());
}

// The low-level hook's thread is told what pauses a press (it looks at the
// window in front itself then); this side looks again when it handles the
// press.
TEST_F(MainWindowTest, TheButtonHookLearnsWhatPausesAPress) {
  dir.Write("preferences.ini", "trigger=right\r\nignore=game.exe\r\n");
  front.current = {"word.exe", false};
  ASSERT_TRUE(main.Form_Load());
  EXPECT_THAT(log.Take(), ::testing::IsSupersetOf({"button hook right", "button hook pause game.exe"}));
  EXPECT_EQ(main.SetPreference("pause-fullscreen", "on"), "");
  EXPECT_THAT(log.Take(), ::testing::Contains("button hook pause game.exe, full screen"));
  front.current.fullscreen = true;
  main.MainWindowProc(MSG_LOW_LEVEL, MSG_RIGHT_DOWN, 0);
  EXPECT_THAT(log.Take(), ElementsAre("button right down", "look word.exe, full screen",
                                      "tray tip Drovana v2.2 (paused: full screen)", "tray update", "display clear"))
      << "the hook held the press: this side follows it, and the gesture it starts is refused";
  // The hook passed the next press on, paused: this side holds nothing.
  main.MainWindowProc(MSG_LOW_LEVEL, MSG_RIGHT_UP, 0);
  main.MainWindowProc(MSG_LOW_LEVEL, MSG_TRIGGER_PAUSED, 0);
  main.MainWindowProc(MSG_LOW_LEVEL, MSG_RIGHT_DOWN, 0);
  main.MainWindowProc(MSG_LOW_LEVEL, MSG_RIGHT_UP, 0);
  EXPECT_THAT(log.Take(), ElementsAre("button right up", "trace TIMEOUT", "display clear", "button right down",
                                      "look word.exe, full screen", "button right up"));
  EXPECT_EQ(main.SetPreference("trigger", "x1"), "");
  EXPECT_THAT(log.Take(), ElementsAre("button hook stop", "button hook x1", "button hook pause game.exe, full screen"))
      << "a hook starts with nothing";
}

// A position as the low-level hook posts it in lParam.
std::int32_t At(std::int32_t x, std::int32_t y) {
  return static_cast<std::int32_t>((static_cast<std::uint32_t>(y) << 16) | (static_cast<std::uint32_t>(x) & 0xFFFF));
}

// While it runs, the hook library's mouse messages are not the source: the
// low-level hook's are, each with its position in lParam.
TEST_F(MainWindowTest, TheButtonHooksEventsStandInForTheHookLibrarys) {
  dir.Write("preferences.ini", "trigger=right\r\n");
  ASSERT_TRUE(main.Form_Load());
  log.Take();
  main.MainWindowProc(MSG_MOUSE_MOVE, 500, 400);
  main.MainWindowProc(MSG_RIGHT_DOWN, 500, 400);
  EXPECT_THAT(log.Take(), IsEmpty());
  main.MainWindowProc(MSG_LOW_LEVEL, MSG_MOUSE_MOVE, At(-20, 300));
  main.MainWindowProc(MSG_LOW_LEVEL, MSG_RIGHT_DOWN, 0);
  main.MainWindowProc(MSG_LOW_LEVEL, MSG_X1_DOWN, 0);
  main.MainWindowProc(MSG_LOW_LEVEL, MSG_EXTERNAL, 0);  // no request comes this way
  EXPECT_THAT(log.Take(), ElementsAre("coords -20, 300", "trace clear", "trace -20, 300", "trace Trigger up (right)",
                                      "button right down", "display clear"));
  // Stopped, it may still have posted: the hook library serves again.
  EXPECT_EQ(main.SetPreference("trigger", "none"), "");
  log.Take();
  main.MainWindowProc(MSG_LOW_LEVEL, MSG_MOUSE_MOVE, At(0, 0));
  EXPECT_THAT(log.Take(), IsEmpty());
  main.MainWindowProc(MSG_MOUSE_MOVE, -20, 310);
  EXPECT_THAT(log.Take(), Contains("coords -20, 310"));
}

// The low-level hook's thread times a press as it happens; this side sees
// its events later, at its own pace. A press handled late is no drag here
// unless the hook says that it passed it on.
TEST_F(MainWindowTest, WithTheButtonHookAPressIsADragOnlyWhenTheHookSaysSo) {
  dir.Write("patterns.ini", "Tools\r\n 2 \r\n0101\r\n 1 \r\nNotes\r\n 0 \r\nnotes.exe\r\n 0 \r\n31\r\n");
  dir.Write("preferences.ini", "trigger=right\r\n");
  ASSERT_TRUE(main.Form_Load());
  const auto event = [&](std::uint32_t message, std::int32_t x, std::int32_t y) {
    main.MainWindowProc(MSG_LOW_LEVEL, static_cast<std::int32_t>(message), At(x, y));
  };
  const auto outcome = [&] {
    std::vector<std::string> kept;
    for (const std::string& e : log.Take()) {
      if (e.rfind("run ", 0) == 0 || e == "trace Drag (right)") kept.push_back(e);
    }
    return kept;
  };
  event(MSG_MOUSE_MOVE, 100, 100);
  event(MSG_RIGHT_DOWN, 0, 0);
  clock.now += 2000;
  main.theTimer_Timer();
  event(MSG_MOUSE_MOVE, 300, 100);
  event(MSG_MOUSE_MOVE, 300, 300);
  event(MSG_RIGHT_UP, 0, 0);
  EXPECT_THAT(outcome(), ElementsAre("run notes.exe"));

  event(MSG_RIGHT_DOWN, 0, 0);
  event(MSG_TRIGGER_DRAG, 0, 0);
  event(MSG_MOUSE_MOVE, 500, 300);
  event(MSG_MOUSE_MOVE, 500, 500);
  event(MSG_RIGHT_UP, 0, 0);
  EXPECT_THAT(outcome(), ElementsAre("trace Drag (right)", "trace Drag (right)"))
      << "drawn during the drag: nothing runs";
  // From the hook library, which is no source now, it means nothing.
  main.MainWindowProc(MSG_TRIGGER_DRAG, 0, 0);
  EXPECT_THAT(log.Take(), IsEmpty());
}

// Recognition switched off while the trigger is held: no release comes
// while the hook is off, and none is waited for afterwards.
TEST_F(MainWindowTest, SwitchingRecognitionOffForgetsTheTriggerHeld) {
  dir.Write("preferences.ini", "trigger=right\r\n");
  ASSERT_TRUE(main.Form_Load());
  main.MainWindowProc(MSG_LOW_LEVEL, MSG_MOUSE_MOVE, At(100, 100));
  main.MainWindowProc(MSG_LOW_LEVEL, MSG_RIGHT_DOWN, 0);
  main.checkEnabled_Click(false);
  main.checkEnabled_Click(true);
  log.Take();
  main.MainWindowProc(MSG_LOW_LEVEL, MSG_MOUSE_MOVE, At(300, 100));
  EXPECT_THAT(log.Take(), Contains("trace Trigger up (right)"));
}

// A key trigger is read at every move, and watched while it is held so
// that its release comes even when the pointer is still. Alt held while
// the pointer moves is kept from activating the menu bar, once per press.
TEST_F(MainWindowTest, AKeyTriggerIsReadAtEveryMoveAndWatchedWhileHeld) {
  dir.Write("preferences.ini", "trigger=alt\r\n");
  ASSERT_TRUE(main.Form_Load());
  log.Take();
  const auto events = [&] {
    std::vector<std::string> kept;
    for (const std::string& e : log.Take()) {
      if (e.rfind("keys", 0) == 0 || e == "mask alt" || e == "trace TIMEOUT" || e.rfind("trace Trigger", 0) == 0) {
        kept.push_back(e);
      }
    }
    return kept;
  };
  main.MainWindowProc(MSG_MOUSE_MOVE, 100, 100);
  EXPECT_THAT(events(), ElementsAre("trace Trigger up (alt)"));
  keys.down[static_cast<int>(TriggerKey::kAlt)] = true;
  main.MainWindowProc(MSG_MOUSE_MOVE, 110, 100);
  main.MainWindowProc(MSG_MOUSE_MOVE, 120, 100);
  main.MainWindowProc(MSG_MOUSE_MOVE, 130, 100);
  EXPECT_THAT(events(), ElementsAre("keys watch", "mask alt"));
  main.theKeyTimer_Timer();
  EXPECT_THAT(events(), IsEmpty());
  keys.down[static_cast<int>(TriggerKey::kAlt)] = false;
  main.theKeyTimer_Timer();
  EXPECT_THAT(events(), ElementsAre("keys unwatch", "trace TIMEOUT"));
  // Ctrl is not the trigger.
  keys.down[static_cast<int>(TriggerKey::kCtrl)] = true;
  main.MainWindowProc(MSG_MOUSE_MOVE, 140, 100);
  EXPECT_THAT(events(), ElementsAre("trace Trigger up (alt)"));
}

}  // namespace
}  // namespace drovana::test
