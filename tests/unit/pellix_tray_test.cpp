#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tray_icon.h"

namespace drovana::pellix {
namespace {

using ::testing::ElementsAreArray;

std::vector<std::uint8_t> Bytes(const NotifyRecord& record) { return {record.begin(), record.end()}; }

std::uint32_t Word(const NotifyRecord& record, std::size_t offset) {
  return static_cast<std::uint32_t>(record[offset]) | static_cast<std::uint32_t>(record[offset + 1]) << 8 |
         static_cast<std::uint32_t>(record[offset + 2]) << 16 | static_cast<std::uint32_t>(record[offset + 3]) << 24;
}

std::string Tip(const NotifyRecord& record) {
  return {record.begin() + static_cast<std::ptrdiff_t>(kTipOffset), record.end()};
}

// Single-byte text for ASCII; two bytes for anything else, as a double-byte
// code page has them.
std::string FakeAnsi(std::u16string_view text) {
  std::string out;
  for (const char16_t c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      out += "\x81\x40";
    }
  }
  return out;
}

TEST(PellixRecord, AddRecordIsTheShellsFirstRecordByteForByte) {
  TrayIcon tray;
  const auto call = tray.Add(0x00120034, 0x0ABC0DEF, "Drovana v2.2");
  ASSERT_TRUE(call.has_value());
  EXPECT_EQ(call->command, kShellAdd);
  std::vector<std::uint8_t> expected = {88,   0,    0,    0,     // size
                                        0x34, 0,    0x12, 0,     // window
                                        0,    0,    0,    0,     // icon identifier
                                        7,    0,    0,    0,     // flags: message, icon, tip
                                        0x00, 0x02, 0,    0,     // callback 512
                                        0xEF, 0x0D, 0xBC, 0x0A,  // icon
                                        'D',  'r',  'o',  'v',  'a', 'n', 'a', ' ', 'v', '2', '.', '2', 0};
  expected.resize(kRecordSize, ' ');
  EXPECT_THAT(Bytes(call->record), ElementsAreArray(expected));
}

TEST(PellixRecord, TipIsCutToSixtyThreeBytesSoItsZeroFits) {
  struct Case {
    std::size_t length;
    std::size_t shown;
  };
  for (const Case c : {Case{0, 0}, {1, 1}, {62, 62}, {63, 63}, {64, 63}, {70, 63}, {300, 63}}) {
    std::string text;
    for (std::size_t i = 0; i < c.length; ++i) text += static_cast<char>('A' + i % 26);
    const NotifyRecord record = BuildRecord({.window = 1, .flags = kFlagsAdd, .icon = 2, .tip = text});
    std::string expected = text.substr(0, c.shown) + '\0';
    expected.resize(kTipField, ' ');
    EXPECT_EQ(Tip(record), expected) << "a tip of " << c.length;
    EXPECT_EQ(Word(record, 0), 88U);
  }
}

TEST(PellixRecord, FlagsAndCommandsFollowTheStatesAndTheRecordIsKept) {
  TrayIcon tray;
  const auto add = tray.Add(0x100, 0x200, "first");
  const auto update = tray.Update(0x300, "second");
  const auto remove = tray.Remove();
  ASSERT_TRUE(add && update && remove);

  struct Expected {
    const std::optional<ShellCall>& call;
    ShellCommand command;
    std::uint32_t flags;
    std::uint32_t icon;
    const char* tip;
  };
  for (const Expected& e :
       {Expected{add, kShellAdd, 7, 0x200, "first"}, Expected{update, kShellModify, 6, 0x300, "second"},
        Expected{remove, kShellDelete, 0, 0x300, "second"}}) {
    EXPECT_EQ(e.call->command, e.command);
    EXPECT_EQ(Word(e.call->record, 4), 0x100U) << "window";
    EXPECT_EQ(Word(e.call->record, 8), 0U) << "identifier";
    EXPECT_EQ(Word(e.call->record, 12), e.flags);
    EXPECT_EQ(Word(e.call->record, 16), 512U);
    EXPECT_EQ(Word(e.call->record, 20), e.icon);
    EXPECT_EQ(Tip(e.call->record).substr(0, std::string(e.tip).size() + 1), std::string(e.tip) + '\0');
  }
}

TEST(PellixTrayState, AddAndRemoveAreIdempotentInTheirOwnState) {
  TrayIcon tray;
  EXPECT_FALSE(tray.InTray());
  EXPECT_FALSE(tray.Remove().has_value()) << "removing what was never added";
  EXPECT_FALSE(tray.Update(1, "x").has_value()) << "updating outside the tray";

  EXPECT_TRUE(tray.Add(10, 20, "tip").has_value());
  EXPECT_TRUE(tray.InTray());
  EXPECT_FALSE(tray.Add(11, 21, "other").has_value()) << "a second add";

  const auto removed = tray.Remove();
  ASSERT_TRUE(removed.has_value());
  EXPECT_EQ(Word(removed->record, 4), 10U) << "the first add's window stays";
  EXPECT_EQ(Word(removed->record, 20), 20U);
  EXPECT_FALSE(tray.InTray());
  EXPECT_FALSE(tray.Remove().has_value()) << "a second remove";

  const auto again = tray.Add(12, 22, "again");
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ(Word(again->record, 4), 12U);
  EXPECT_EQ(Word(again->record, 12), 7U);
}

TEST(PellixTrayState, AShellRestartAddsTheIconAsLastShownOnlyWhileInTheTray) {
  TrayIcon tray;
  EXPECT_FALSE(tray.ShellRestarted().has_value());
  tray.Add(10, 20, "tip");
  tray.Update(30, "changed");
  const auto readd = tray.ShellRestarted();
  ASSERT_TRUE(readd.has_value());
  TrayIcon reference;
  EXPECT_EQ(Bytes(readd->record), Bytes(reference.Add(10, 30, "changed")->record));
  EXPECT_EQ(readd->command, kShellAdd);
  EXPECT_TRUE(tray.InTray());

  tray.Remove();
  EXPECT_FALSE(tray.ShellRestarted().has_value());
}

TEST(PellixToolTip, FitsTheTipIntoSixtyThreeBytesWithoutSplittingACharacter) {
  struct Case {
    std::u16string tip;
    std::string shown;
  };
  const std::u16string ascii70(70, u'x');
  const std::u16string wide40(40, u'\u00E9');  // two bytes each
  std::u16string pairAtCut(62, u'a');
  pairAtCut += u"\U0001F600";  // units 63 and 64
  const Case cases[] = {
      {u"Drovana v2.2", "Drovana v2.2"},
      {u"", ""},
      {ascii70, std::string(63, 'x')},
      {std::u16string(63, u'y'), std::string(63, 'y')},
      {wide40, FakeAnsi(std::u16string(31, u'\u00E9'))},  // 62 bytes: a 32nd would need 64
      {u"a" + wide40, "a" + FakeAnsi(std::u16string(31, u'\u00E9'))},
      {pairAtCut, std::string(62, 'a')},
  };
  for (const Case& c : cases) {
    const std::string fitted = FitToolTip(c.tip, FakeAnsi);
    EXPECT_EQ(fitted, c.shown);
    EXPECT_LE(fitted.size(), kTipMaxLength);
  }
}

TEST(PellixPicture, OnlyAnIconIsAccepted) {
  // OLE picture types: uninitialised, none, bitmap, metafile, icon, enhanced metafile.
  for (const std::int16_t type : std::initializer_list<std::int16_t>{-1, 0, 1, 2, 4})
    EXPECT_FALSE(AcceptsPicture(type)) << type;
  EXPECT_TRUE(AcceptsPicture(3));
}

TEST(PellixCallback, OnlyTheShellsCallbackForOurIconCounts) {
  EXPECT_TRUE(IsOwnCallback(512, 0));
  EXPECT_FALSE(IsOwnCallback(512, 1)) << "another icon's";
  EXPECT_FALSE(IsOwnCallback(513, 0));
}

TEST(PellixCallback, EveryCallbackMovesAndButtonsAlsoClick) {
  struct Case {
    std::uint32_t lParam;
    std::int32_t message;
    bool click;
  };
  const Case cases[] = {
      {0x200, 512, false},  // over the icon
      {0x201, PELLIX_LBUTTONDOWN, true},
      {0x202, PELLIX_LBUTTONUP, true},
      {0x203, PELLIX_LBUTTONDBLCLICK, true},
      {0x204, PELLIX_RBUTTONDOWN, true},
      {0x205, PELLIX_RBUTTONUP, true},
      {0x206, PELLIX_RBUTTONDBLCLICK, true},
      {0x207, 519, false},  // the middle button: beyond the constants
      {0x20A, 522, false},
      {0x1FF, 511, false},
  };
  for (const Case& c : cases) {
    const CallbackEvents events = TranslateCallback(c.lParam, 15.0f, 15.0f);
    EXPECT_EQ(events.message, c.message) << c.lParam;
    EXPECT_EQ(events.click, c.click) << c.lParam;
    EXPECT_EQ(events.x, static_cast<float>(c.message) * 15.0f) << c.lParam;
    EXPECT_EQ(events.y, 0.0f) << c.lParam;
  }
}

TEST(PellixCallback, CoordinatesAreTheWordsOfAMoveInTwips) {
  const CallbackEvents events = TranslateCallback(0x00050201, 12.0f, 10.0f);
  EXPECT_EQ(events.message, 513);
  EXPECT_TRUE(events.click);
  EXPECT_EQ(events.x, 513.0f * 12.0f);
  EXPECT_EQ(events.y, 50.0f);
}

TEST(PellixCallback, TwipsPerPixelFollowTheResolution) {
  EXPECT_EQ(TwipsPerPixel(96), 15.0f);
  EXPECT_EQ(TwipsPerPixel(120), 12.0f);
  EXPECT_EQ(TwipsPerPixel(144), 10.0f);
  EXPECT_EQ(TwipsPerPixel(0), 15.0f);
}

}  // namespace
}  // namespace drovana::pellix
