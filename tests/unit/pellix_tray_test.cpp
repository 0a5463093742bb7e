#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tray_icon.h"

namespace drovana::pellix {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

std::vector<std::uint8_t> Bytes(const NotifyRecord& record) { return {record.begin(), record.end()}; }

std::uint32_t Word(const NotifyRecord& record, std::size_t offset) {
  return static_cast<std::uint32_t>(record[offset]) | static_cast<std::uint32_t>(record[offset + 1]) << 8 |
         static_cast<std::uint32_t>(record[offset + 2]) << 16 | static_cast<std::uint32_t>(record[offset + 3]) << 24;
}

std::string Tip(const NotifyRecord& record) {
  return {record.begin() + static_cast<std::ptrdiff_t>(kTipOffset), record.end()};
}

// The shell, answering as told (true once the answers run out), and the
// retry timer; records every call in one log, in order.
class FakeShell final : public TrayShell {
 public:
  std::deque<bool> answers;
  std::vector<NotifyRecord> records;  // every record the shell was given
  std::vector<std::string> log;       // "add 7 20 tip": command, flags, icon, tip; "timer 2000"; "stop"

  bool Notify(ShellCommand command, const NotifyRecord& record) override {
    static const char* const names[] = {"add", "modify", "delete"};
    const std::string tip = Tip(record);
    log.push_back(std::string(names[command]) + " " + std::to_string(Word(record, 12)) + " " +
                  std::to_string(Word(record, 20)) + " " + tip.substr(0, tip.find('\0')));
    records.push_back(record);
    if (answers.empty()) return true;
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
  }
  void StartRetryTimer(std::uint32_t milliseconds) override { log.push_back("timer " + std::to_string(milliseconds)); }
  void StopRetryTimer() override { log.push_back("stop"); }

  std::vector<std::string> TakeLog() { return std::exchange(log, {}); }
};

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
  FakeShell shell;
  TrayIcon tray(shell);
  tray.Add(0x00120034, 0x0ABC0DEF, "Drovana v2.2");
  ASSERT_EQ(shell.records.size(), 1U);
  EXPECT_THAT(shell.log, ElementsAre("add 7 180096495 Drovana v2.2"));
  std::vector<std::uint8_t> expected = {88,   0,    0,    0,     // size
                                        0x34, 0,    0x12, 0,     // window
                                        0,    0,    0,    0,     // icon identifier
                                        7,    0,    0,    0,     // flags: message, icon, tip
                                        0x00, 0x02, 0,    0,     // callback 512
                                        0xEF, 0x0D, 0xBC, 0x0A,  // icon
                                        'D',  'r',  'o',  'v',  'a', 'n', 'a', ' ', 'v', '2', '.', '2', 0};
  expected.resize(kRecordSize, ' ');
  EXPECT_THAT(Bytes(shell.records[0]), ElementsAreArray(expected));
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
  FakeShell shell;
  TrayIcon tray(shell);
  tray.Add(0x100, 0x200, "first");
  tray.Update(0x300, "second");
  tray.Remove();
  ASSERT_EQ(shell.records.size(), 3U);

  struct Expected {
    const NotifyRecord& record;
    std::uint32_t flags;
    std::uint32_t icon;
    const char* tip;
  };
  EXPECT_THAT(shell.log, ElementsAre("add 7 512 first", "modify 6 768 second", "delete 0 768 second"));
  for (const Expected& e :
       {Expected{shell.records[0], 7, 0x200, "first"}, Expected{shell.records[1], 6, 0x300, "second"},
        Expected{shell.records[2], 0, 0x300, "second"}}) {
    EXPECT_EQ(Word(e.record, 4), 0x100U) << "window";
    EXPECT_EQ(Word(e.record, 8), 0U) << "identifier";
    EXPECT_EQ(Word(e.record, 12), e.flags);
    EXPECT_EQ(Word(e.record, 16), 512U);
    EXPECT_EQ(Word(e.record, 20), e.icon);
    EXPECT_EQ(Tip(e.record).substr(0, std::string(e.tip).size() + 1), std::string(e.tip) + '\0');
  }
}

TEST(PellixTrayState, AddAndRemoveAreIdempotentInTheirOwnState) {
  FakeShell shell;
  TrayIcon tray(shell);
  EXPECT_FALSE(tray.InTray());
  tray.Remove();
  EXPECT_THAT(shell.TakeLog(), IsEmpty()) << "removing what was never added";
  tray.Update(1, "x");
  EXPECT_THAT(shell.TakeLog(), IsEmpty()) << "updating outside the tray";

  tray.Add(10, 20, "tip");
  EXPECT_THAT(shell.TakeLog(), ElementsAre("add 7 20 tip"));
  EXPECT_TRUE(tray.InTray());
  tray.Add(11, 21, "other");
  EXPECT_THAT(shell.TakeLog(), IsEmpty()) << "a second add";

  tray.Remove();
  EXPECT_THAT(shell.TakeLog(), ElementsAre("delete 0 20 tip"));
  EXPECT_EQ(Word(shell.records.back(), 4), 10U) << "the first add's window stays";
  EXPECT_FALSE(tray.InTray());
  tray.Remove();
  EXPECT_THAT(shell.TakeLog(), IsEmpty()) << "a second remove";

  tray.Add(12, 22, "again");
  EXPECT_THAT(shell.TakeLog(), ElementsAre("add 7 22 again"));
  EXPECT_EQ(Word(shell.records.back(), 4), 12U);
}

TEST(PellixTrayState, AShellRestartAddsTheIconAsLastShownOnlyWhileInTheTray) {
  FakeShell shell;
  TrayIcon tray(shell);
  tray.ShellRestarted();
  EXPECT_THAT(shell.TakeLog(), IsEmpty());
  tray.Add(10, 20, "tip");
  tray.Update(30, "changed");
  shell.TakeLog();
  tray.ShellRestarted();
  EXPECT_THAT(shell.TakeLog(), ElementsAre("add 7 30 changed"));
  FakeShell referenceShell;
  TrayIcon reference(referenceShell);
  reference.Add(10, 30, "changed");
  EXPECT_EQ(Bytes(shell.records.back()), Bytes(referenceShell.records.back()));
  EXPECT_TRUE(tray.InTray());

  tray.Remove();
  shell.TakeLog();
  tray.ShellRestarted();
  EXPECT_THAT(shell.TakeLog(), IsEmpty());
}

// The shell refuses commands (busy at sign-in, or it lost the icon): what
// the control asks of it, in order, and where that leaves the icon.
TEST(PellixTrayState, ARefusedCommandLeavesTheIconOutOfTheTrayUntilAnAddIsTaken) {
  using State = TrayIcon::State;
  struct Case {
    const char* what;
    std::deque<bool> answers;
    std::function<void(TrayIcon&)> steps;
    std::vector<std::string> log;
    State state;
  };
  const auto add = [](TrayIcon& t) { t.Add(10, 20, "tip"); };
  const Case cases[] = {
      {"a refused add waits for a retry", {false}, add, {"add 7 20 tip", "timer 2000"}, State::kWaiting},
      {"the retry's add is taken",
       {false, true},
       [&](TrayIcon& t) {
         add(t);
         t.RetryDue();
       },
       {"add 7 20 tip", "timer 2000", "add 7 20 tip"},
       State::kIn},
      {"the retry's add is refused, but a modify finds the late first add",
       {false, false, true},
       [&](TrayIcon& t) {
         add(t);
         t.RetryDue();
       },
       {"add 7 20 tip", "timer 2000", "add 7 20 tip", "modify 7 20 tip"},
       State::kIn},
      {"a refused retry waits for the next",
       {false, false, false},
       [&](TrayIcon& t) {
         add(t);
         t.RetryDue();
       },
       {"add 7 20 tip", "timer 2000", "add 7 20 tip", "modify 7 20 tip", "timer 2000"},
       State::kWaiting},
      {"an update while waiting is an add, never a modify",
       {false, true},
       [&](TrayIcon& t) {
         add(t);
         t.Update(30, "new");
       },
       {"add 7 20 tip", "timer 2000", "add 7 30 new", "stop"},
       State::kIn},
      {"a refused update while waiting waits afresh",
       {false, false},
       [&](TrayIcon& t) {
         add(t);
         t.Update(30, "new");
       },
       {"add 7 20 tip", "timer 2000", "add 7 30 new", "timer 2000"},
       State::kWaiting},
      {"a second AddToTray while waiting tries at once",
       {false, true},
       [&](TrayIcon& t) {
         add(t);
         t.Add(11, 21, "other");
       },
       {"add 7 20 tip", "timer 2000", "add 7 21 other", "stop"},
       State::kIn},
      {"the shell's restart while waiting adds",
       {false, true},
       [&](TrayIcon& t) {
         add(t);
         t.ShellRestarted();
       },
       {"add 7 20 tip", "timer 2000", "add 7 20 tip", "stop"},
       State::kIn},
      {"a modify the shell refuses becomes an add",
       {true, false, true},
       [&](TrayIcon& t) {
         add(t);
         t.Update(30, "new");
       },
       {"add 7 20 tip", "modify 6 30 new", "add 7 30 new"},
       State::kIn},
      {"a modify and then an add refused wait for a retry",
       {true, false, false},
       [&](TrayIcon& t) {
         add(t);
         t.Update(30, "new");
       },
       {"add 7 20 tip", "modify 6 30 new", "add 7 30 new", "timer 2000"},
       State::kWaiting},
      {"a removal while waiting stops the retries and deletes whatever went through",
       {false},
       [&](TrayIcon& t) {
         add(t);
         t.Remove();
         t.RetryDue();  // a timer message already queued
         t.Update(30, "new");
       },
       {"add 7 20 tip", "timer 2000", "stop", "delete 0 20 tip"},
       State::kOut},
      {"a refused delete still takes the icon out",
       {true, false},
       [&](TrayIcon& t) {
         add(t);
         t.Remove();
         t.Update(30, "new");
       },
       {"add 7 20 tip", "delete 0 20 tip"},
       State::kOut},
      {"a retry in the tray does nothing",
       {},
       [&](TrayIcon& t) {
         add(t);
         t.RetryDue();
       },
       {"add 7 20 tip"},
       State::kIn},
  };
  for (const Case& c : cases) {
    FakeShell shell;
    shell.answers = c.answers;
    TrayIcon tray(shell);
    c.steps(tray);
    EXPECT_EQ(shell.log, c.log) << c.what;
    EXPECT_EQ(tray.state(), c.state) << c.what;
    EXPECT_EQ(tray.InTray(), c.state == State::kIn) << c.what;
    EXPECT_TRUE(shell.answers.empty()) << c.what << ": the shell was asked less than expected";
  }
}

TEST(PellixTrayState, RetriesStopAfterAMinuteAndTheShellsRestartStillAdds) {
  FakeShell shell;
  shell.answers.assign(1 + 2 * kRetryLimit, false);
  TrayIcon tray(shell);
  tray.Add(10, 20, "tip");
  int timers = 0;
  for (int i = 0; i < kRetryLimit; ++i) {
    for (const std::string& line : shell.TakeLog()) timers += line == "timer 2000" ? 1 : 0;
    tray.RetryDue();
  }
  const std::vector<std::string> last = shell.TakeLog();
  EXPECT_THAT(last, ElementsAre("add 7 20 tip", "modify 7 20 tip")) << "no timer after the last retry";
  EXPECT_EQ(timers, kRetryLimit) << "the first wait and every retry but the last";
  EXPECT_EQ(kRetryLimit * kRetryMilliseconds, 60000U);
  EXPECT_TRUE(shell.answers.empty());

  tray.RetryDue();
  EXPECT_THAT(shell.TakeLog(), IsEmpty()) << "given up";
  EXPECT_EQ(tray.state(), TrayIcon::State::kWaiting);
  tray.ShellRestarted();
  EXPECT_THAT(shell.TakeLog(), ElementsAre("add 7 20 tip")) << "no timer left to stop";
  EXPECT_TRUE(tray.InTray());
  tray.Update(30, "new");
  EXPECT_THAT(shell.TakeLog(), ElementsAre("modify 6 30 new"));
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
