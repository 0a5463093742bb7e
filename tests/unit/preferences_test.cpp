#include "library/preferences.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace drovana {
namespace {

// A file as a user might leave it: comments of both kinds, a line that is
// no `key=value`, a key of a later version, odd letter case and blanks,
// LF alone on one line, and no line end on the last.
constexpr std::string_view kEdited =
    "# my preferences\r\n"
    "; written by hand\r\n"
    "\r\n"
    "  Trigger =  Middle \r\n"
    "just some words\n"
    "colour=blue\r\n"
    "STEADY=on";

TEST(PreferencesTest, AFileIsReadWithEveryLineKept) {
  const PreferencesText text(kEdited);
  EXPECT_EQ(text.Values(), (Preferences{Trigger::kMiddle, true}));
  EXPECT_EQ(text.Bytes(),
            "# my preferences\r\n; written by hand\r\n\r\n  Trigger =  Middle \r\njust some words\r\ncolour=blue\r\n"
            "STEADY=on\r\n");
}

TEST(PreferencesTest, SettingAKeyRewritesOnlyItsLastLine) {
  PreferencesText text(std::string(kEdited) + "\r\ntrigger = sideways\r\n");
  EXPECT_EQ(text.Values().trigger, Trigger::kNone) << "the last line counts, and cannot be used";
  text.Set("trigger", "x2");
  text.Set("Steady", "off");
  EXPECT_EQ(text.Values(), (Preferences{Trigger::kX2, false}));
  EXPECT_EQ(text.Bytes(),
            "# my preferences\r\n; written by hand\r\n\r\n  Trigger =  Middle \r\njust some words\r\ncolour=blue\r\n"
            "STEADY=off\r\ntrigger=x2\r\n");
  PreferencesText empty;
  empty.Set("steady", "on");
  EXPECT_EQ(empty.Bytes(), "steady=on\r\n");
}

TEST(PreferencesTest, AValueThatCannotBeUsedGivesTheDefault) {
  const std::pair<const char*, Preferences> cases[] = {
      {"", Preferences{}},
      {"trigger=right", {Trigger::kRight, false}},
      {"trigger=X1", {Trigger::kX1, false}},
      {"trigger = ALT", {Trigger::kAlt, false}},
      {"trigger=ctrl\r\ntrigger=shift", {Trigger::kShift, false}},
      {"trigger=right\r\ntrigger=", {Trigger::kNone, false}},
      {"trigger=left", {Trigger::kNone, false}},  // the button every click needs
      {"trigger=right button", {Trigger::kNone, false}},
      {"steady=ON", {Trigger::kNone, true}},
      {"steady=yes", {Trigger::kNone, false}},
      {"steady=on\r\nsteady=1", {Trigger::kNone, false}},
      {"# trigger=right", {Trigger::kNone, false}},
      {"trigger right", {Trigger::kNone, false}},
      {"=right", {Trigger::kNone, false}},
      {"hint=on", {.hint = true}},
      {"Hint = OFF", {}},
      {"hint=on\r\nhint=sometimes", {}},
      {"trail=ON\r\nhint=on", {.hint = true, .trail = true}},
  };
  for (const auto& [bytes, preferences] : cases) EXPECT_EQ(PreferencesText(bytes).Values(), preferences) << bytes;
}

TEST(PreferencesTest, AMissingFileIsTheDefaultsAndIsWrittenOnlyWhenSaved) {
  MemoryStore files;
  PreferencesStore store;
  store.Load(files);
  EXPECT_EQ(store.values, Preferences{});
  EXPECT_FALSE(files.Exists(kPreferencesFile));
  EXPECT_FALSE(store.Set("colour", "blue")) << "a key this program does not know";
  EXPECT_TRUE(store.Set("trigger", "right"));
  EXPECT_EQ(store.values.trigger, Trigger::kRight);
  EXPECT_EQ(store.Save(files), "");
  EXPECT_EQ(files.files[kPreferencesFile], "trigger=right\r\n");

  files.files[kPreferencesFile] = std::string(kEdited);
  store.Load(files);
  EXPECT_EQ(store.values, (Preferences{Trigger::kMiddle, true}));
}

// A file that exists but cannot be read is never overwritten with the few
// lines this run knows of.
TEST(PreferencesTest, AnUnreadableFileIsNotSavedOver) {
  struct Unreadable : MemoryStore {
    ReadResult Read(const std::string&) override { return {ReadResult::Status::kFailed, {}, "Access is denied."}; }
  } files;
  PreferencesStore store;
  store.Load(files);
  EXPECT_EQ(store.values, Preferences{});
  EXPECT_TRUE(store.Set("steady", "on"));
  EXPECT_TRUE(store.values.steady);
  EXPECT_EQ(store.Save(files), "Access is denied.");
  EXPECT_FALSE(files.Exists(kPreferencesFile));
}

// Every `ignore` line counts, each program once; the list's values come and
// go a line at a time, and the other lines stay as they were.
TEST(PreferencesTest, TheIgnoreListHasALinePerProgram) {
  PreferencesText text(
      "ignore=game.exe\r\n# mine\r\nIGNORE = Paint.exe \r\nignore=GAME.EXE\r\nignore=\r\n"
      "pause-fullscreen=On\r\n");
  EXPECT_THAT(text.Values().ignore, ::testing::ElementsAre("game.exe", "Paint.exe"));
  EXPECT_TRUE(text.Values().pauseFullscreen);
  text.Set("ignore", "cad.exe");
  text.Remove("ignore", "game.exe");
  EXPECT_EQ(text.Bytes(), "# mine\r\nIGNORE = Paint.exe \r\nignore=\r\npause-fullscreen=On\r\nignore=cad.exe\r\n");
  EXPECT_THAT(text.Values().ignore, ::testing::ElementsAre("Paint.exe", "cad.exe"));

  MemoryStore files;
  files.files[kPreferencesFile] = "pause-fullscreen=maybe\r\nignore=game.exe\r\n";
  PreferencesStore store;
  store.Load(files);
  EXPECT_FALSE(store.values.pauseFullscreen) << "a value it cannot use";
  EXPECT_TRUE(store.Set("ignore", "Game.exe"));
  EXPECT_TRUE(store.Set("ignore", "paint.exe"));
  EXPECT_TRUE(store.Set("pause-fullscreen", "on"));
  EXPECT_TRUE(store.Remove("ignore", "GAME.exe"));
  EXPECT_FALSE(store.Remove("pause-fullscreen", "on")) << "no list";
  EXPECT_THAT(store.values.ignore, ::testing::ElementsAre("paint.exe"));
  EXPECT_EQ(store.Save(files), "");
  EXPECT_EQ(files.files[kPreferencesFile], "pause-fullscreen=on\r\nignore=paint.exe\r\n");
}

}  // namespace
}  // namespace drovana
