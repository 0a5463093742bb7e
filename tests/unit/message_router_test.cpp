#include "input/message_router.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <utility>

#include "fakes.h"

namespace drovana {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct MessageRouterTest : ::testing::Test {
  test::RecognizerFixture fixture;
  test::FakePanel panel{fixture.log};
  test::FakeRequests requests{fixture.log};
  test::FakePassed passed{fixture.log};
  test::FakePause pause{fixture.log};
  test::FakeTrail trail{fixture.log};
  Preferences preferences;
  DeferredDispatch deferred{fixture.dispatch};
  MessageRouter router{
      fixture.recognizer, deferred, preferences, {fixture.trace, panel, requests, passed, pause, trail}};

  std::vector<std::string> Send(std::uint32_t message, std::int32_t wParam, std::int32_t lParam) {
    router.MainWindowProc(message, wParam, lParam);
    return fixture.log.Take();
  }
};

TEST_F(MessageRouterTest, FirstMoveIsMeasuredFromTheOrigin) {
  EXPECT_THAT(Send(MSG_MOUSE_MOVE, 800, 0), ElementsAre("coords 800, 0",                      //
                                                        "trace clear",                        //
                                                        "trace 800, 0",                       //
                                                        "trace Testing...",                   //
                                                        "timer restart",                      //
                                                        "trace 0, 1.5207963267949, FALSE",    //
                                                        "trace 1, 1.5207963267949, FALSE",    //
                                                        "trace 2, 3.0915927, FALSE",          //
                                                        "trace 3, -0.05, TRUE",               //
                                                        "show 3",                             //
                                                        "trace 4, 0.735398163397448, FALSE",  //
                                                        "trace 5, 2.30619449019235, FALSE",   //
                                                        "trace 6, 0.735398163397448, FALSE",  //
                                                        "trace 7, 2.30619449019235, FALSE"));
}

TEST_F(MessageRouterTest, DeltasAreTakenAgainstThePreviousMove) {
  Send(MSG_MOUSE_MOVE, 512, 384);
  const auto events = Send(MSG_MOUSE_MOVE, 515, 383);
  ASSERT_GE(events.size(), 4U);
  EXPECT_THAT(std::vector<std::string>(events.begin(), events.begin() + 4),
              ElementsAre("coords 515, 383", "trace clear", "trace 3, -1", "trace Testing..."));
  // Negative positions, from monitors left of the primary one.
  EXPECT_EQ(Send(MSG_MOUSE_MOVE, -20, 383)[2], "trace -535, 0");
}

// A stroke down runs a gesture whose action waits in a message box; the
// pointer moves on meanwhile. Each move is measured from the one before
// it in time, inside the box and after it closes.
TEST_F(MessageRouterTest, MovesHandledWhileAnActionWaitsAreMeasuredFromTheMoveBefore) {
  fixture.library.InternalGroups.Append(test::Group("g", "", {test::Pattern("down", "1")}));
  fixture.library.InternalGroups[1].Behaviour = kBehaviourDirect;
  Send(MSG_MOUSE_MOVE, 100, 100);
  bool open = false;
  fixture.dispatch.onInternal = [&] {
    if (std::exchange(open, true)) return;
    router.MainWindowProc(MSG_MOUSE_MOVE, 230, 230);
  };
  // Each processed move starts the trace afresh with its delta.
  const auto deltas = [](const std::vector<std::string>& events) {
    std::vector<std::string> found;
    for (std::size_t i = 1; i < events.size(); ++i) {
      if (events[i - 1] == "trace clear") found.push_back(events[i]);
    }
    return found;
  };
  EXPECT_THAT(deltas(Send(MSG_MOUSE_MOVE, 100, 230)), ElementsAre("trace 0, 130", "trace 130, 0"));
  EXPECT_THAT(deltas(Send(MSG_MOUSE_MOVE, 260, 230)), ElementsAre("trace 30, 0"));
}

TEST_F(MessageRouterTest, AMoveToTheSamePositionOnlyUpdatesTheCoordinates) {
  Send(MSG_MOUSE_MOVE, 100, 100);
  EXPECT_THAT(Send(MSG_MOUSE_MOVE, 100, 100), ElementsAre("coords 100, 100"));
}

TEST_F(MessageRouterTest, ButtonsOnlyColourTheirIndicators) {
  EXPECT_THAT(Send(MSG_LEFT_DOWN, 5, 5), ElementsAre("button left down"));
  EXPECT_THAT(Send(MSG_LEFT_UP, 5, 5), ElementsAre("button left up"));
  EXPECT_THAT(Send(MSG_MIDDLE_DOWN, 5, 5), ElementsAre("button middle down"));
  EXPECT_THAT(Send(MSG_MIDDLE_UP, 5, 5), ElementsAre("button middle up"));
  EXPECT_THAT(Send(MSG_RIGHT_DOWN, 5, 5), ElementsAre("button right down"));
  EXPECT_THAT(Send(MSG_RIGHT_UP, 5, 5), ElementsAre("button right up"));
  // They neither move the last point nor touch recognition.
  EXPECT_EQ(Send(MSG_MOUSE_MOVE, 7, 0)[2], "trace 7, 0");
}

TEST_F(MessageRouterTest, RequestsGoToTheirHandlerByWParam) {
  EXPECT_THAT(Send(MSG_EXTERNAL, 0, 11), ElementsAre("register application 11"));
  EXPECT_THAT(Send(MSG_EXTERNAL, 1, 12), ElementsAre("register pattern 12"));
  EXPECT_THAT(Send(MSG_EXTERNAL, 2, 13), ElementsAre("unregister pattern 13"));
  EXPECT_THAT(Send(MSG_EXTERNAL, 3, 14), IsEmpty());
  EXPECT_THAT(Send(MSG_EXTERNAL, -1, 14), IsEmpty());
}

TEST_F(MessageRouterTest, OtherMessagesDoNothing) {
  for (std::uint32_t message : {0x407U, 0x408U, 0x409U, 0x40BU, 0x0FU, 0x200U}) {
    EXPECT_THAT(Send(message, 1, 2), IsEmpty()) << message;
  }
  EXPECT_EQ(Send(MSG_MOUSE_MOVE, 4, 0)[2], "trace 4, 0");
}

TEST_F(MessageRouterTest, PositionsFarApartSaturateTheDelta) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  EXPECT_EQ(Send(MSG_MOUSE_MOVE, kMin, kMax)[2], "trace -2147483648, 2147483647");
  EXPECT_EQ(Send(MSG_MOUSE_MOVE, kMax, kMin)[2], "trace 2147483647, -2147483648");
}

// Keys and window commands act on the window the gesture began over: where
// its first stroke started, or where its trigger was pressed.
TEST_F(MessageRouterTest, AGestureBeganWhereItsFirstStrokeStarted) {
  fixture.settings.MinActionLength = 25;
  Send(MSG_MOUSE_MOVE, 100, 100);
  fixture.recognizer.theTimer_Timer();  // what the first move drew is over
  for (std::int32_t x = 110; x <= 130; x += 10) Send(MSG_MOUSE_MOVE, x, 100);
  EXPECT_EQ(router.Origin(), (ScreenPoint{100, 100}));  // reported at 130, 30 px on
  // Further strokes of the same gesture do not move it.
  for (std::int32_t y = 110; y <= 200; y += 10) Send(MSG_MOUSE_MOVE, 130, y);
  EXPECT_EQ(router.Origin(), (ScreenPoint{100, 100}));
  fixture.recognizer.theTimer_Timer();
  for (std::int32_t y = 190; y >= 150; y -= 10) Send(MSG_MOUSE_MOVE, 130, y);
  EXPECT_EQ(router.Origin(), (ScreenPoint{130, 200}));
}

TEST_F(MessageRouterTest, AGestureDrawnWithATriggerBeganWhereItWasPressed) {
  preferences.trigger = Trigger::kRight;
  Send(MSG_MOUSE_MOVE, 300, 200);
  Send(MSG_RIGHT_DOWN, 300, 200);
  Send(MSG_MOUSE_MOVE, 300, 250);  // too short for a stroke
  for (std::int32_t x = 310; x <= 600; x += 10) Send(MSG_MOUSE_MOVE, x, 250);
  EXPECT_EQ(router.Origin(), (ScreenPoint{300, 200}));
}

}  // namespace
}  // namespace drovana
