#include "actions/dispatch.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fakes.h"

namespace drovana {
namespace {

using test::Application;
using test::ExternalGroup;
using test::ExternalPattern;
using test::Group;
using test::Pattern;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct DispatchTest : ::testing::Test {
  test::ProgramFixture fixture;
  Library& library = fixture.program.library;
  Dispatcher& dispatcher = fixture.program.dispatcher;

  DispatchTest() {
    dispatcher.mainWindow = 100;
    // Internal: 1 Popup "Web", 2 Popup "Tools", 3 Direct "Quick", 4 unset.
    library.InternalGroups.Append(Internal("Web", kBehaviourPopup, {"one", "two", "three"}));
    library.InternalGroups.Append(Internal("Tools", kBehaviourPopup, {"calc"}));
    library.InternalGroups.Append(Internal("Quick", kBehaviourDirect, {"note"}));
    library.InternalGroups.Append(Internal("New", kBehaviourNone, {"idle"}));
    // External: application 1 at window 500 with groups Popup, Direct, unset.
    ApplicationRecord player =
        Application("Player", 500,
                    {External("Transport", kBehaviourPopup, {"play", "stop"}),
                     External("Volume", kBehaviourDirect, {"up"}), External("Fresh", kBehaviourNone, {"x"})});
    library.Applications.Append(player);
  }

  static GroupRecord Internal(std::string name, std::int32_t behaviour, std::vector<std::string> patterns) {
    GroupRecord group = Group(std::move(name), "");
    group.Behaviour = behaviour;
    for (auto& n : patterns) {
      PatternRecord& pattern = group.Patterns.Append(Pattern(n, ""));
      pattern.Data = n + ".exe";
    }
    return group;
  }
  static ExternalGroupRecord External(std::string name, std::int32_t behaviour, std::vector<std::string> patterns) {
    ExternalGroupRecord group = ExternalGroup(std::move(name), "");
    group.Behaviour = behaviour;
    std::int32_t message = 1024;
    for (auto& n : patterns) {
      ExternalPatternRecord& pattern = group.Patterns.Append(ExternalPattern(n, ""));
      pattern.Message = ++message;
      pattern.WParam = 7;
      pattern.LParam = -7;
    }
    return group;
  }
  std::vector<std::string> Internal(std::int32_t g, std::int32_t p) {
    dispatcher.DispatchInternal(g, p);
    return fixture.log.Take();
  }
  std::vector<std::string> External(std::int32_t a, std::int32_t g, std::int32_t p) {
    dispatcher.DispatchExternal(a, g, p);
    return fixture.log.Take();
  }
};

TEST_F(DispatchTest, APopupGroupArmsItselfEvenWhenItsMenuIsDismissed) {
  EXPECT_THAT(Internal(1, 2), IsEmpty());  // not armed yet
  EXPECT_THAT(Internal(1, 0), ElementsAre("foreground", "menu one|two|three", "chosen 0"));
  EXPECT_EQ(fixture.menus.lastOwner, 100);
  EXPECT_EQ(dispatcher.ArmedSource, 0);
  EXPECT_EQ(dispatcher.ArmedGroup, 1);
  EXPECT_THAT(Internal(1, 2), ElementsAre("foreground", "run two.exe"));
}

TEST_F(DispatchTest, AMenuChoiceRunsThatPattern) {
  fixture.menus.answers = {3};
  EXPECT_THAT(Internal(1, 0),
              ElementsAre("foreground", "menu one|two|three", "chosen 3", "foreground", "run three.exe"));
}

TEST_F(DispatchTest, OnlyTheLastArmedGroupIsLiveAcrossBothLibraries) {
  Internal(1, 0);
  Internal(2, 0);
  EXPECT_THAT(Internal(1, 1), IsEmpty());
  EXPECT_THAT(Internal(2, 1), ElementsAre("foreground", "run calc.exe"));

  External(1, 1, 0);  // an external Popup group disarms the internal one
  EXPECT_EQ(dispatcher.ArmedSource, 1);
  EXPECT_EQ(dispatcher.ArmedGroup, 1);
  EXPECT_THAT(Internal(2, 1), IsEmpty());
  EXPECT_THAT(External(1, 1, 2), ElementsAre("post 500 1026 7 -7"));  // no change of foreground

  Internal(1, 0);  // and an internal one disarms the external one
  EXPECT_THAT(External(1, 1, 2), IsEmpty());
  EXPECT_THAT(Internal(1, 1), ElementsAre("foreground", "run one.exe"));
}

TEST_F(DispatchTest, DirectGroupsActWhateverIsArmedAndArmNothing) {
  Internal(1, 0);
  EXPECT_THAT(Internal(3, 1), ElementsAre("foreground", "run note.exe"));
  EXPECT_THAT(External(1, 2, 1), ElementsAre("post 500 1025 7 -7"));
  EXPECT_THAT(Internal(3, 0), ElementsAre("foreground", "menu note", "chosen 0"));
  EXPECT_EQ(dispatcher.ArmedGroup, 1);
  EXPECT_EQ(dispatcher.ArmedSource, 0);
}

TEST_F(DispatchTest, AGroupWithoutBehaviourDoesNothing) {
  EXPECT_THAT(Internal(4, 0), IsEmpty());
  EXPECT_THAT(Internal(4, 1), IsEmpty());
  EXPECT_THAT(External(1, 3, 0), IsEmpty());
  EXPECT_THAT(External(1, 3, 1), IsEmpty());
  EXPECT_EQ(dispatcher.ArmedGroup, 0);
}

TEST_F(DispatchTest, AGroupWithoutPatternsShowsAnEmptyMenuAndIsArmed) {
  library.InternalGroups.Append(Internal("Empty", kBehaviourPopup, {}));
  EXPECT_THAT(Internal(5, 0), ElementsAre("foreground", "menu ", "chosen 0"));
  EXPECT_EQ(dispatcher.ArmedGroup, 5);
}

TEST_F(DispatchTest, AnExternalMenuChoiceGivesTheForegroundBackThenPosts) {
  fixture.menus.answers = {2};
  EXPECT_THAT(External(1, 1, 0),
              ElementsAre("foreground", "menu play|stop", "chosen 2", "foreground back 777", "post 500 1026 7 -7"));
  EXPECT_THAT(External(1, 2, 0), ElementsAre("foreground", "menu up", "chosen 0"));
}

TEST_F(DispatchTest, RecognitionIsSwitchedOffBeforeAStartThatFails) {
  PatternRecord& note = library.InternalGroups[3].Patterns[1];
  note.Disable = 1;
  note.Data = "missing.exe";
  fixture.processes.failures["missing.exe"] = "File not found.\r\n";
  EXPECT_THAT(Internal(3, 1),
              ElementsAre("enable off", "foreground", "run missing.exe", "message critical: File not found."));
  note.Disable = 2;  // only 1 switches off
  EXPECT_THAT(Internal(3, 1), ElementsAre("foreground", "run missing.exe", "message critical: File not found."));
}

TEST_F(DispatchTest, APatternOfAnotherKindStartsNothing) {
  PatternRecord& note = library.InternalGroups[3].Patterns[1];
  note.Kind = 1;
  EXPECT_THAT(Internal(3, 1), IsEmpty());
  note.Disable = 1;
  EXPECT_THAT(Internal(3, 1), ElementsAre("enable off"));
}

TEST_F(DispatchTest, ACommandLineThatNamesAFileWithBlanksStartsThatFile) {
  PatternRecord& note = library.InternalGroups[3].Patterns[1];
  note.Data = "C:\\Program Files\\Notes\\notes.exe";
  fixture.processes.files = {note.Data};
  EXPECT_THAT(Internal(3, 1), ElementsAre("foreground",
                                          "run \"C:\\Program Files\\Notes\\notes.exe\" (program "
                                          "C:\\Program Files\\Notes\\notes.exe)"));
  note.Data = "C:\\Program Files\\Notes\\notes.exe today.txt";
  EXPECT_THAT(Internal(3, 1), ElementsAre("foreground", "run C:\\Program Files\\Notes\\notes.exe today.txt"));
}

TEST_F(DispatchTest, AnApplicationWithoutAWindowIsNeverPosted) {
  library.Applications[1].Window = 0;
  EXPECT_THAT(External(1, 2, 1), IsEmpty());
  fixture.menus.answers = {1};
  EXPECT_THAT(External(1, 2, 0), ElementsAre("foreground", "menu up", "chosen 1", "foreground back 777"));
}

TEST_F(DispatchTest, MessageNumbersAreUnsigned) {
  library.Applications[1].Groups[2].Patterns[1].Message = -1;
  EXPECT_THAT(External(1, 2, 1), ElementsAre("post 500 4294967295 7 -7"));
}

TEST_F(DispatchTest, AChoiceRemovedOrMovedWhileItsMenuIsOpenRunsNothing) {
  // Group 2 moves into the place of group 1, with a pattern at index 1.
  fixture.menus.answers = {1};
  fixture.menus.whileOpen = [&] { RemoveGroup(library, 1); };
  EXPECT_THAT(Internal(1, 0), ElementsAre("foreground", "menu one|two|three", "chosen 1"));

  // Another program unregisters the chosen command, or the one before it.
  for (std::int32_t removed : {2, 1}) {
    fixture.menus.answers = {2};
    fixture.menus.whileOpen = [&] { library.Applications[1].Groups[1].Patterns.Remove(removed); };
    EXPECT_THAT(External(1, 1, 0), ElementsAre("foreground", "menu play|stop", "chosen 2")) << removed;
    library.Applications[1].Groups[1] = External("Transport", kBehaviourPopup, {"play", "stop"});
  }

  // A registration moves the applications list; the choice stands.
  fixture.menus.answers = {2};
  fixture.menus.whileOpen = [&] {
    for (int i = 0; i < 1000; ++i) library.Applications.Append(test::Application("other", 9, {}));
  };
  EXPECT_THAT(External(1, 1, 0),
              ElementsAre("foreground", "menu play|stop", "chosen 2", "foreground back 777", "post 500 1026 7 -7"));
}

TEST_F(DispatchTest, ListsReallocatedWhileAMenuIsOpenAreLookedUpAfresh) {
  fixture.menus.answers = {1};
  fixture.menus.whileOpen = [&] {
    for (int i = 0; i < 1000; ++i) library.InternalGroups.Append(Internal("more", kBehaviourDirect, {"m"}));
    library.InternalGroups[1].Patterns[1].Data = "changed.exe";
  };
  EXPECT_THAT(Internal(1, 0),
              ElementsAre("foreground", "menu one|two|three", "chosen 1", "foreground", "run changed.exe"));
}

// Where the gesture began, as the router tells it.
struct FixedOrigin : GestureOrigin {
  ScreenPoint at;
  ScreenPoint Origin() const override { return at; }
};

TEST_F(DispatchTest, KeysWindowCommandsAndLinksActWhereTheGestureBegan) {
  FixedOrigin origin;
  origin.at = {120, -40};
  dispatcher.SetOrigin(&origin);
  PatternRecord& note = library.InternalGroups[3].Patterns[1];
  // Keys and window commands act on the window under the pointer; only a
  // link, like a program, is started with Drovana in front.
  note.Data = "keys:ctrl+w";
  EXPECT_THAT(Internal(3, 1), ElementsAre("keys Ctrl+W at 120,-40"));
  note.Data = "window:Minimize";
  EXPECT_THAT(Internal(3, 1), ElementsAre("window minimize at 120,-40"));
  note.Data = "https://example.com/?q=a:b";
  EXPECT_THAT(Internal(3, 1), ElementsAre("foreground", "open https://example.com/?q=a:b"));
  // A pattern that switches recognition off does so first, as for a start.
  note.Disable = 1;
  note.Data = "keys:Alt+Left";
  EXPECT_THAT(Internal(3, 1), ElementsAre("enable off", "keys Alt+Left at 120,-40"));
  note.Kind = 1;
  note.Disable = 0;
  EXPECT_THAT(Internal(3, 1), IsEmpty());
}

TEST_F(DispatchTest, AnActionThatCannotBeCarriedOutSaysWhyWithTheStopIcon) {
  PatternRecord& note = library.InternalGroups[3].Patterns[1];
  note.Data = "keys:Ctlr+W";
  EXPECT_THAT(Internal(3, 1), ElementsAre("message critical: \"Ctlr\" is not a key name (in \"keys:Ctlr+W\")."));
  note.Data = "keys:F5";
  fixture.windows.failure = "There is no window under the pointer.";
  EXPECT_THAT(Internal(3, 1), ElementsAre("keys F5 at 0,0", "message critical: There is no window under the pointer."));
  note.Data = "window:close";
  fixture.windows.failure = "Access is denied.\r\n";
  EXPECT_THAT(Internal(3, 1), ElementsAre("window close at 0,0", "message critical: Access is denied."));
  note.Data = "mailto:nobody";
  fixture.processes.failures["mailto:nobody"] = "No program is associated with it.\r\n";
  EXPECT_THAT(Internal(3, 1),
              ElementsAre("foreground", "open mailto:nobody", "message critical: No program is associated with it."));
}

// A choice from a menu acts where the menu opened, not where the gesture
// that opened it began; a gesture run while the menu waits acts at its own.
TEST_F(DispatchTest, AMenuChoiceActsWhereTheMenuOpened) {
  FixedOrigin origin;
  origin.at = {5, 5};
  dispatcher.SetOrigin(&origin);
  library.InternalGroups[1].Patterns[2].Data = "keys:Ctrl+Shift+T";
  library.InternalGroups[3].Patterns[1].Data = "window:topmost";
  fixture.windows.pointer = {640, 480};
  fixture.menus.answers = {2};
  fixture.menus.whileOpen = [&] {
    origin.at = {9, 9};
    dispatcher.DispatchInternal(3, 1);
  };
  EXPECT_THAT(Internal(1, 0), ElementsAre("foreground", "menu one|two|three", "window topmost at 9,9", "chosen 2",
                                          "keys Ctrl+Shift+T at 640,480"));
}

}  // namespace
}  // namespace drovana
