#include "replay/replay.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

namespace drovana::replay {
namespace {

using ::testing::ElementsAre;

struct ReplayTest : ::testing::Test {
  MemoryStore files;
  std::ostringstream out;

  ReplayTest() {
    files.files["startup.ini"] = " 0 \r\n 0 \r\n 480 \r\n 480 \r\nFalse\r\n .12 \r\n 120 \r\n 200 \r\n-.05 \r\n";
  }

  // The effects of the trace other than the per-move trace lines.
  std::vector<std::string> Effects(Session& session, const std::string& trace) {
    std::istringstream in(trace);
    const auto error = session.Run(in);
    EXPECT_FALSE(error) << error->line << ": " << error->message;
    std::vector<std::string> effects;
    std::istringstream lines(out.str());
    out.str("");
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("debug ", 0) != 0 && line != "clear" && line.rfind("coords ", 0) != 0) effects.push_back(line);
    }
    return effects;
  }
};

TEST_F(ReplayTest, MalformedLinesAreNamedByNumber) {
  const std::pair<const char*, const char*> cases[] = {
      {"move 1", "expected \"move X Y\""},
      {"move 1 2 3", "expected \"move X Y\""},
      {"move 1 2147483648", "expected \"move X Y\""},
      {"move x 2", "expected \"move X Y\""},
      {"down", "expected \"down left|middle|right|x1|x2|ctrl|shift|alt\""},
      {"up sideways", "expected \"up left|middle|right|x1|x2|ctrl|shift|alt\""},
      {"down x3", "expected \"down left|middle|right|x1|x2|ctrl|shift|alt\""},
      {"prefer trigger", "expected \"prefer KEY=VALUE\" with a key of preferences.ini"},
      {"prefer colour=blue", "expected \"prefer KEY=VALUE\" with a key of preferences.ini"},
      {"wait -1", "expected \"wait MS\" with MS from 0"},
      {"choose", "expected \"choose N\""},
      {"enable maybe", "expected \"enable on|off\""},
      {"app 12", "expected \"app HWND NAME\""},
      {"command 1 2 3 4 NoBar", "expected \"command HWND MESSAGE WPARAM LPARAM GROUP|PATTERN\""},
      {"command 1 4294967296 3 4 G|P", "expected \"command HWND MESSAGE WPARAM LPARAM GROUP|PATTERN\""},
      {"uncommand 1", "expected \"uncommand HWND GROUP|PATTERN\""},
      {"request 0 abc", "expected \"request WPARAM HEX\" with at most 1000 bytes of hexadecimal"},
      {"request 0 zz", "expected \"request WPARAM HEX\" with at most 1000 bytes of hexadecimal"},
      {"fail", "expected \"fail REASON\""},
      {"during 1", "expected \"during\""},
      {"end x", "expected \"end\" or \"end N\""},
      {"end 1 2", "expected \"end\" or \"end N\""},
      {"jump 1 2", "unknown line \"jump\""},
  };
  for (const auto& [line, message] : cases) {
    Session session(files, out, {});
    std::istringstream in(std::string("# comment\n\n   \nmove 0 0\n") + line + "\nmove 5 5\n");
    const auto error = session.Run(in);
    ASSERT_TRUE(error) << line;
    EXPECT_EQ(error->line, 5) << line;
    EXPECT_EQ(error->message, message) << line;
  }
  Session session(files, out, {});
  std::istringstream in("request 0 " + std::string(2002, '0') + "\n");
  EXPECT_TRUE(session.Run(in));
}

TEST_F(ReplayTest, TheTimerFiresOnceItsIntervalHasPassedInWaits) {
  Session session(files, out, {});
  EXPECT_THAT(Effects(session, "move 10 0\nwait 150\nwait 49\n"), ElementsAre());
  EXPECT_THAT(Effects(session, "wait 1\nwait 1000\n"), ElementsAre("direction clear"));
  EXPECT_THAT(Effects(session, "down left\nwait 1000\n"),
              ElementsAre("button left down"));  // buttons do not restart it
}

TEST_F(ReplayTest, MovesDoNotReachTheProgramWhileTheHookIsOff) {
  Session session(files, out, {});
  EXPECT_THAT(Effects(session, "enable off\nenable off\nmove 500 0\ndown left\n"), ElementsAre("hook off"));
  EXPECT_THAT(Effects(session, "enable on\nenable on\nmove 500 0\n"), ElementsAre("hook on", "direction 3"));
}

TEST_F(ReplayTest, RequestsAreWrittenAsClientsWriteThem) {
  Session session(files, out, {});
  // A name longer than a field is cut to 99 characters.
  EXPECT_THAT(
      Effects(session, "app 77 " + std::string(120, 'n') + "\ncommand 77 1034 -1 2 G|P\ncommand 77 1035 0 0 G|Q\n"),
      ElementsAre("tree"));
  session.Save();
  EXPECT_EQ(files.files["externals.ini"], std::string(99, 'n') +
                                              "\r\n 1 \r\nG\r\n 0 \r\n\r\n 2 \r\nP\r\n 1034 \r\n-1 \r\n 2 \r\n\r\n"
                                              "Q\r\n 1035 \r\n 0 \r\n 0 \r\n\r\n");
  // Raw bytes: window 5, name "Raw".
  EXPECT_THAT(Effects(session, "request 0 05000000526177\n"), ElementsAre());
  session.Save();
  EXPECT_NE(files.files["externals.ini"].find("Raw\r\n 0 \r\n"), std::string::npos);
}

// "Web", a Popup group on right whose pattern "Mail" is down, and a Direct
// group whose pattern "Fails" (up) cannot start.
struct ReplayWhileWaitingTest : ReplayTest {
  ReplayWhileWaitingTest() {
    files.files["patterns.ini"] =
        "Web\r\n 1 \r\n3\r\n 1 \r\nMail\r\n 0 \r\nmail.exe\r\n 0 \r\n1\r\n"
        "Tools\r\n 2 \r\n\r\n 1 \r\nFails\r\n 0 \r\nfails.exe\r\n 0 \r\n0\r\n";
  }
};

// Down drawn over the open menu: the group is armed only when the menu
// closes, so "Mail" does not run then; queued ahead, the same answer lets
// the down come after the menu, and it runs.
TEST_F(ReplayWhileWaitingTest, WhatADuringBlockHoldsRunsWhileTheMenuWaits) {
  Session session(files, out, {});
  EXPECT_THAT(Effects(session, "move 0 0\nmove 200 0\nduring\nmove 200 200\nend 0\nwait 300\n"),
              ElementsAre("direction 3", "foreground", "menu Mail", "direction 1", "chosen 0", "direction clear"));
  Session queued(files, out, {});
  EXPECT_THAT(
      Effects(queued, "move 0 0\nchoose 0\nmove 200 0\nmove 200 200\n"),
      ElementsAre("direction 3", "foreground", "menu Mail", "chosen 0", "direction 1", "foreground", "run mail.exe"));
  // The answer comes with the end of the block.
  Session chosen(files, out, {});
  EXPECT_THAT(Effects(chosen, "move 0 0\nmove 200 0\n# while it waits\nduring\nwait 10\nend 1\n"),
              ElementsAre("direction 3", "foreground", "menu Mail", "chosen 1", "foreground", "run mail.exe"));
}

// A start that failed in the recorded run fails again, and its message
// box waits for the lines of the block after it.
TEST_F(ReplayWhileWaitingTest, ARecordedFailureOpensTheBoxThatTheBlockRunsIn) {
  Session session(files, out, {});
  EXPECT_THAT(Effects(session, "move 200 300\nfail File not found.\nmove 200 100\nduring\nmove 330 230\nend\n"),
              ElementsAre("direction 0", "foreground", "run fails.exe", "message File not found.", "direction 6"));
  EXPECT_THAT(Effects(session, "move 200 300\nmove 200 100\n"),
              ElementsAre("direction 0", "foreground", "run fails.exe"));
}

// The recorded menu does not open in this run (another library): the
// block's lines run as they come.
TEST_F(ReplayWhileWaitingTest, ABlockThatNothingWaitsForRunsAsItComes) {
  Session session(files, out, {});
  EXPECT_THAT(Effects(session, "move 200 300\nduring\nmove 200 100\nend 2\nmove 200 0\n"),
              ElementsAre("direction 0", "foreground", "run fails.exe", "direction 0"));
}

// A malformed line inside a block ends the run with its own number, once
// the event that opened the menu has been handled.
TEST_F(ReplayWhileWaitingTest, AMalformedLineInsideABlockIsNamedByNumber) {
  Session session(files, out, {});
  std::istringstream in("move 0 0\nmove 200 0\nduring\nmove 1\nend 0\nmove 5 5\n");
  const auto error = session.Run(in);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->line, 4);
  EXPECT_EQ(error->message, "expected \"move X Y\"");
  std::istringstream unended("move 0 0\nmove 200 0\nduring\nend one\n");
  Session again(files, out, {});
  const auto second = again.Run(unended);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->line, 4);
}

// Each right-then-left opens the menu again inside the last one; past a
// hundred waiting at once the trace is refused, not the stack overrun.
TEST_F(ReplayWhileWaitingTest, MenusWaitingInsideEachOtherHaveALimit) {
  std::string trace = "move 0 0\n";
  for (int i = 0; i < 101; ++i) trace += "move 200 0\nduring\nwait 300\nmove 0 0\nwait 300\n";
  Session session(files, out, {});
  std::istringstream in(trace);
  const auto error = session.Run(in);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->line, 1 + 100 * 5 + 2);
  EXPECT_EQ(error->message, "more than 100 menus or boxes wait at once");
}

TEST_F(ReplayTest, StartUpMessagesArePrinted) {
  files.files.erase("startup.ini");
  Session session(files, out, {});
  EXPECT_THAT(Effects(session, ""),
              ElementsAre("message File not found",
                          "message Drovana could not initialise correctly. Defaults will be used as necessary."));
}

}  // namespace
}  // namespace drovana::replay
