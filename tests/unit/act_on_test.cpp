#include "forms/act_on.h"

#include <gtest/gtest.h>

namespace drovana {
namespace {

constexpr Key kW{'W', false};
constexpr Key kControl{0x11, false};

TEST(KeystrokePickerTest, PressedCombinationsFollowOneAnother) {
  KeystrokePicker picker;
  EXPECT_EQ(picker.ActOnText(), "");
  // The modifiers alone are the user still pressing the combination.
  EXPECT_FALSE(picker.Pressed(kControl, {.ctrl = true}));
  EXPECT_TRUE(picker.Pressed({'K', false}, {.ctrl = true}));
  EXPECT_TRUE(picker.Pressed({'C', false}, {.ctrl = true, .shift = true}));
  EXPECT_TRUE(picker.Pressed({0x25, true}, {.alt = true}));
  // The keypad's Left with Num Lock off is Left; its Enter stays NumEnter.
  EXPECT_TRUE(picker.Pressed({0x25, false}, {}));
  EXPECT_TRUE(picker.Pressed({0x0D, true}, {}));
  EXPECT_EQ(picker.Text(), "Ctrl+K Ctrl+Shift+C Alt+Left Left NumEnter");
  EXPECT_EQ(ParseAction(picker.ActOnText()).chords[3], (Chord{{0x25, true}}));
  EXPECT_EQ(picker.ActOnText(), "keys:Ctrl+K Ctrl+Shift+C Alt+Left Left NumEnter");
  // A key without a name (here a key only Japanese keyboards have) is
  // not taken.
  EXPECT_FALSE(picker.Pressed({0x1C, false}, {}));
  picker.Clear();
  EXPECT_TRUE(picker.Pressed(kW, {.ctrl = true, .shift = true, .alt = true, .win = true}));
  EXPECT_EQ(picker.ActOnText(), "keys:Ctrl+Shift+Alt+Win+W");
}

// The list gives the keys the field cannot take; a checked modifier that
// is the key picked is not named twice.
TEST(KeystrokePickerTest, PickedKeysTakeTheCheckedModifiers) {
  KeystrokePicker picker;
  EXPECT_TRUE(picker.Picked("Win", {}));
  EXPECT_TRUE(picker.Picked("Tab", {.alt = true}));
  EXPECT_TRUE(picker.Picked("Win", {.ctrl = true, .win = true}));
  EXPECT_FALSE(picker.Picked("Nothing", {}));
  EXPECT_EQ(picker.ActOnText(), "keys:Win Alt+Tab Ctrl+Win");
  // What it writes is what the actions read.
  const Action action = ParseAction(picker.ActOnText());
  ASSERT_EQ(action.kind, Action::Kind::kKeys);
  EXPECT_EQ(ChordsText(action.chords), picker.Text());
}

TEST(ActOnChoicesTest, WindowEntriesWriteTheirCommands) {
  std::vector<std::string> written;
  for (const ActOnChoice& choice : ActOnChoices()) {
    const std::string text = WindowChoiceText(choice.id);
    if (!text.empty()) written.push_back(text);
  }
  EXPECT_EQ(written, (std::vector<std::string>{"window:minimize", "window:maximize", "window:restore", "window:close",
                                               "window:topmost"}));
}

TEST(ActOnChoicesTest, AWebPageIsAnHttpsAddressUnlessItNamesItsScheme) {
  EXPECT_EQ(WebPageText("example.com"), "https://example.com");
  EXPECT_EQ(WebPageText("  http://example.com/a b "), "http://example.com/a b");
  EXPECT_EQ(WebPageText("mailto:me@example.com"), "mailto:me@example.com");
  EXPECT_EQ(WebPageText("localhost:8080"), "https://localhost:8080");
  EXPECT_EQ(WebPageText("example.com:8443/x"), "https://example.com:8443/x");
  EXPECT_EQ(WebPageText("   "), "");
}

}  // namespace
}  // namespace drovana
