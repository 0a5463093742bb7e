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
      {"down", "expected \"down left|middle|right\""},
      {"up sideways", "expected \"up left|middle|right\""},
      {"wait -1", "expected \"wait MS\" with MS from 0"},
      {"choose", "expected \"choose N\""},
      {"enable maybe", "expected \"enable on|off\""},
      {"app 12", "expected \"app HWND NAME\""},
      {"command 1 2 3 4 NoBar", "expected \"command HWND MESSAGE WPARAM LPARAM GROUP|PATTERN\""},
      {"command 1 4294967296 3 4 G|P", "expected \"command HWND MESSAGE WPARAM LPARAM GROUP|PATTERN\""},
      {"uncommand 1", "expected \"uncommand HWND GROUP|PATTERN\""},
      {"request 0 abc", "expected \"request WPARAM HEX\" with at most 1000 bytes of hexadecimal"},
      {"request 0 zz", "expected \"request WPARAM HEX\" with at most 1000 bytes of hexadecimal"},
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

TEST_F(ReplayTest, StartUpMessagesArePrinted) {
  files.files.erase("startup.ini");
  Session session(files, out, {});
  EXPECT_THAT(Effects(session, ""),
              ElementsAre("message File not found",
                          "message Drovana could not initialise correctly. Defaults will be used as necessary."));
}

}  // namespace
}  // namespace drovana::replay
