#include "forms/preferences_window.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace drovana {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct PreferencesWindowTest : ::testing::Test {
  Preferences inForce;
  std::vector<std::string> applied;
  std::string answer;  // what the next Apply returns
  PreferencesWindow window{inForce,
                           [this](std::string_view key, std::string_view value) {
                             applied.push_back(std::string(key) + "=" + std::string(value));
                             ApplyPreference(inForce, key, value);
                             return answer;
                           },
                           [this](std::string_view key, std::string_view value) {
                             applied.push_back("-" + std::string(key) + "=" + std::string(value));
                             RemovePreference(inForce, key, value);
                             return answer;
                           }};
};

TEST_F(PreferencesWindowTest, ShowsWhatIsInForce) {
  EXPECT_EQ(window.Form_Load(), (PreferenceChoices{0, false}));
  inForce = {Trigger::kAlt, true};
  EXPECT_EQ(window.Form_Load(), (PreferenceChoices{7, true}));
}

// Each entry of the list names the trigger it applies, in the file's words.
TEST_F(PreferencesWindowTest, EachTriggerEntryAppliesItsValue) {
  for (std::int32_t index = 1; index < static_cast<std::int32_t>(kTriggerChoices.size()); ++index) {
    EXPECT_EQ(window.cboTrigger_Click(index), "");
    EXPECT_EQ(window.Form_Load().trigger, index);
  }
  EXPECT_EQ(window.cboTrigger_Click(0), "");
  EXPECT_THAT(applied, ElementsAre("trigger=right", "trigger=middle", "trigger=x1", "trigger=x2", "trigger=ctrl",
                                   "trigger=shift", "trigger=alt", "trigger=none"));
}

TEST_F(PreferencesWindowTest, TheChoiceInForceOrOnePastTheListAppliesNothing) {
  inForce.trigger = Trigger::kMiddle;
  for (const std::int32_t index : {2, -1, 8}) EXPECT_EQ(window.cboTrigger_Click(index), "");
  EXPECT_EQ(window.chkSteady_Click(false), "");
  EXPECT_THAT(applied, IsEmpty());
}

TEST_F(PreferencesWindowTest, TheSteadyBoxAppliesOnAndOffAndPassesOnAFailedSave) {
  answer = "Cannot save C:\\Drovana\\preferences.ini: Access is denied.";
  EXPECT_EQ(window.chkSteady_Click(true), answer);
  answer.clear();
  EXPECT_EQ(window.chkSteady_Click(false), "");
  EXPECT_THAT(applied, ElementsAre("steady=on", "steady=off"));
}

// Programs join the list by their file name, from a path as browsing
// gives it or a name from the open programs; one the list stands for
// already joins it no more; the entry chosen leaves it.
TEST_F(PreferencesWindowTest, TheListOfProgramsTakesFileNames) {
  EXPECT_EQ(window.AddProgram("C:\\Program Files\\Paint\\Paint.exe"), "");
  EXPECT_EQ(window.AddProgram("game.exe"), "");
  EXPECT_EQ(window.AddProgram("PAINT.EXE"), "");
  EXPECT_EQ(window.AddProgram("C:\\Games\\"), "");
  EXPECT_EQ(window.AddProgram("  "), "");
  EXPECT_THAT(window.Form_Load().ignore, ElementsAre("Paint.exe", "game.exe"));
  inForce.ignore.push_back("*.scr");
  EXPECT_EQ(window.AddProgram("bubbles.scr"), "") << "a wildcard stands for it";
  for (const std::int32_t index : {-1, 3}) EXPECT_EQ(window.RemoveProgram(index), "");
  answer = "Cannot save";
  EXPECT_EQ(window.RemoveProgram(0), "Cannot save");
  EXPECT_THAT(window.Form_Load().ignore, ElementsAre("game.exe", "*.scr"));
  EXPECT_THAT(applied, ElementsAre("ignore=Paint.exe", "ignore=game.exe", "-ignore=Paint.exe"));
}

TEST_F(PreferencesWindowTest, TheFullScreenBoxAppliesOnAndOff) {
  EXPECT_EQ(window.chkFullscreen_Click(false), "");
  EXPECT_EQ(window.chkFullscreen_Click(true), "");
  EXPECT_TRUE(window.Form_Load().pauseFullscreen);
  EXPECT_EQ(window.chkFullscreen_Click(false), "");
  EXPECT_THAT(applied, ElementsAre("pause-fullscreen=on", "pause-fullscreen=off"));
}

TEST_F(PreferencesWindowTest, TheHintAndTrailBoxesApplyOnAndOff) {
  EXPECT_FALSE(window.Form_Load().hint);
  EXPECT_EQ(window.chkHint_Click(false), "");
  EXPECT_EQ(window.chkHint_Click(true), "");
  EXPECT_TRUE(window.Form_Load().hint);
  EXPECT_EQ(window.chkHint_Click(true), "");
  EXPECT_EQ(window.chkTrail_Click(true), "");
  EXPECT_TRUE(window.Form_Load().trail);
  EXPECT_EQ(window.chkHint_Click(false), "");
  EXPECT_EQ(window.chkTrail_Click(false), "");
  EXPECT_THAT(applied, ElementsAre("hint=on", "trail=on", "hint=off", "trail=off"));
}

}  // namespace
}  // namespace drovana
