#include "recognition/recognizer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "fakes.h"

namespace drovana {
namespace {

using test::Application;
using test::ExternalGroup;
using test::ExternalPattern;
using test::Group;
using test::Pattern;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

struct RecognizerTest : ::testing::Test {
  test::RecognizerFixture fixture;
  Recognizer& recognizer = fixture.recognizer;
  Settings& settings = fixture.settings;

  std::vector<std::string> Move(std::int32_t dx, std::int32_t dy) {
    recognizer.QuantiseMove(dx, dy);
    return fixture.log.Take();
  }
  // The pointer rests until the gesture timer fires.
  void Pause() {
    recognizer.theTimer_Timer();
    fixture.log.Take();
  }
  DirectionRecord& Slot(DirectionCode code) { return recognizer.Directions()[code]; }

  // What matters of one call besides the slot lines: display and dispatch.
  std::vector<std::string> Effects(std::int32_t dx, std::int32_t dy) {
    std::vector<std::string> effects;
    for (auto& e : Move(dx, dy)) {
      if (e.rfind("trace ", 0) != 0 && e != "timer restart") effects.push_back(e);
    }
    return effects;
  }
};

TEST_F(RecognizerTest, HorizontalDeltaIsAcceptedByRightOnly) {
  EXPECT_THAT(Move(5, 0), ElementsAre("timer restart",                      //
                                      "trace 0, 1.5207963267949, FALSE",    //
                                      "trace 1, 1.5207963267949, FALSE",    //
                                      "trace 2, 3.0915927, FALSE",          //
                                      "trace 3, -0.05, TRUE",               //
                                      "trace 4, 0.735398163397448, FALSE",  //
                                      "trace 5, 2.30619449019235, FALSE",   //
                                      "trace 6, 0.735398163397448, FALSE",  //
                                      "trace 7, 2.30619449019235, FALSE"));
  for (int i = 0; i < kDirectionCount; ++i) {
    const DirectionRecord& slot = recognizer.Directions()[static_cast<std::size_t>(i)];
    EXPECT_EQ(slot.accX, i == kRight ? 5 : 0) << i;
    EXPECT_EQ(slot.accY, 0) << i;
  }
}

TEST_F(RecognizerTest, OppositeDeltaCancelsAnAccumulatedVectorExactly) {
  Slot(kLeft).accX = -3;
  EXPECT_THAT(Move(3, 0), Contains("trace 2, -0.05, TRUE"));
  EXPECT_EQ(Slot(kLeft), (DirectionRecord{-1, 0, 0, 0}));
}

TEST_F(RecognizerTest, DiagonalStrokeFiresOnceLongerThanTheMinimum) {
  fixture.library.InternalGroups.Append(Group("g", "", {Pattern("dr", "6")}));
  EXPECT_THAT(Move(90, 90), ElementsAre("timer restart",                       //
                                        "trace 0, 2.30619449019235, FALSE",    //
                                        "trace 1, 0.735398163397448, FALSE",   //
                                        "trace 2, 2.30619449019235, FALSE",    //
                                        "trace 3, 0.735398163397448, FALSE",   //
                                        "trace 4, 1.5207963267949, FALSE",     //
                                        "trace 5, 1.5207963267949, FALSE",     //
                                        "trace 6, -0.0499999850988388, TRUE",  //
                                        "show 6",                              //
                                        "internal 1 1",                        //
                                        "trace 7, 3.09159263868863, FALSE"));
}

TEST_F(RecognizerTest, StrokeMustBeStrictlyLongerThanTheMinimum) {
  EXPECT_THAT(Effects(120, 0), IsEmpty());
  EXPECT_THAT(Effects(1, 0), ElementsAre("show 3"));
  settings.MinActionLength = 10;
  Pause();
  EXPECT_THAT(Effects(0, 10), IsEmpty());
  EXPECT_THAT(Effects(0, 1), ElementsAre("show 1"));
}

TEST_F(RecognizerTest, ALongStrokeFiresOnEveryFurtherMoveUntilItTurns) {
  EXPECT_THAT(Effects(121, 0), ElementsAre("show 3"));
  EXPECT_EQ(Slot(kRight).accX, 121);  // the firing slot keeps its vector
  EXPECT_THAT(Effects(5, 0), ElementsAre("show 3"));
  EXPECT_THAT(Effects(0, 5), ElementsAre("show 3"));  // still within the tolerance of right
  EXPECT_THAT(Move(0, 100), Contains("trace 3, 0.644738276196703, FALSE"));
  EXPECT_EQ(Slot(kRight).accX, 0);
  EXPECT_EQ(Slot(kDown).accY, 100);
  EXPECT_THAT(Effects(0, 30), ElementsAre("show 1"));
}

TEST_F(RecognizerTest, AngleToleranceIsStrictAndCorrectionIsAddedFirst) {
  struct Case {
    std::int32_t dx, dy;
    double tolerance, correction;
    const char* line;
  };
  const Case cases[] = {
      {100, 17, 0.12, -0.05, "trace 3, 0.11839015714753, TRUE"},    // 0.168 rad: under 0.17
      {100, 18, 0.12, -0.05, "trace 3, 0.128092938231198, FALSE"},  // 0.178 rad: over
      {5, 0, 0.12, 0.12, "trace 3, 0.12, FALSE"},                   // correction equal to tolerance
      {5, 0, 0.12, 0.11, "trace 3, 0.11, TRUE"},
      // A leftward move is ArcCos(-1) = 3.1415927 from "right": with the
      // tolerance at that value the angle lands on the edge and is refused.
      {-5, 0, 3.1415927, 0, "trace 3, 3.1415927, FALSE"},
      {-5, 0, 3.1415928, 0, "trace 3, 3.1415927, TRUE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    settings.AngleTolerance = c.tolerance;
    settings.OrientationCorrection = c.correction;
    Pause();
    EXPECT_THAT(Move(c.dx, c.dy), Contains(c.line));
  }
}

TEST_F(RecognizerTest, CorrectionAtOrAboveToleranceNeverCompletesAStroke) {
  settings.OrientationCorrection = settings.AngleTolerance;
  for (int i = 0; i < 10; ++i) {
    for (const auto& e : Move(100, 0)) EXPECT_THAT(e, Not(::testing::HasSubstr("TRUE")));
  }
  EXPECT_THAT(Effects(500, 500), IsEmpty());
}

TEST_F(RecognizerTest, SlotsAfterAFiringSlotStartFromZeroWithTheSameDelta) {
  settings.AngleTolerance = 4;  // every slot accepts every delta
  Slot(kDown).accY = 1000;
  EXPECT_THAT(Effects(200, 0),
              ElementsAre("show 0", "show 1", "show 2", "show 3", "show 4", "show 5", "show 6", "show 7"));
  for (int i = 0; i < kDirectionCount - 1; ++i) {
    EXPECT_EQ(recognizer.Directions()[static_cast<std::size_t>(i)].accX, 0) << i;
  }
  EXPECT_EQ(Slot(kUpLeft).accX, 200);
  EXPECT_EQ(Slot(kUpLeft).accY, 0);
}

TEST_F(RecognizerTest, HugeDeltasSaturateInsteadOfOverflowing) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  Slot(kRight).accX = kMax - 10;
  EXPECT_THAT(Effects(100, 0), ElementsAre("show 3"));
  EXPECT_EQ(Slot(kRight).accX, kMax);
  EXPECT_THAT(Effects(kMax, 0), ElementsAre("show 3"));
  EXPECT_EQ(Slot(kRight).accX, kMax);
  EXPECT_THAT(Effects(std::numeric_limits<std::int32_t>::min(), 0), ElementsAre("show 2"));
}

TEST_F(RecognizerTest, TimeoutForgetsStrokesAndEveryGestureAndStopsTheTimer) {
  Library& library = fixture.library;
  library.InternalGroups.Append(Group("g", "31", {Pattern("p", "31")}));
  library.Applications.Append(Application("on", 5, {ExternalGroup("eg", "31", {ExternalPattern("ep", "31")})}));
  library.Applications.Append(Application("off", 0, {ExternalGroup("eg", "31", {ExternalPattern("ep", "31")})}));
  library.Applications[2].Groups[1].Progress = 1;  // left from an earlier run of the program
  library.Applications[2].Groups[1].Patterns[1].Progress = 1;
  Move(121, 0);
  Move(0, 50);
  ASSERT_EQ(library.InternalGroups[1].Progress, 1);
  ASSERT_TRUE(fixture.timer.running);

  recognizer.theTimer_Timer();
  EXPECT_THAT(fixture.log.Take(), ElementsAre("trace TIMEOUT", "display clear", "timer stop"));
  EXPECT_FALSE(fixture.timer.running);
  for (const DirectionRecord& slot : recognizer.Directions()) {
    EXPECT_EQ(slot.accX, 0);
    EXPECT_EQ(slot.accY, 0);
  }
  EXPECT_EQ(library.InternalGroups[1].Progress, 0);
  EXPECT_EQ(library.InternalGroups[1].Patterns[1].Progress, 0);
  for (std::int32_t a = 1; a <= 2; ++a) {
    EXPECT_EQ(library.Applications[a].Groups[1].Progress, 0) << a;
    EXPECT_EQ(library.Applications[a].Groups[1].Patterns[1].Progress, 0) << a;
  }
}

TEST_F(RecognizerTest, APauseBetweenStrokesBreaksTheGestureAndNoPauseDoesNot) {
  fixture.library.InternalGroups.Append(Group("g", "", {Pattern("right then down", "31")}));
  Effects(121, 0);
  Effects(10, 0);
  Pause();
  EXPECT_THAT(Effects(0, 121), ElementsAre("show 1"));

  Pause();
  Effects(121, 0);
  Effects(10, 0);
  EXPECT_THAT(Effects(0, 121), ElementsAre("show 1", "internal 1 1"));
}

}  // namespace
}  // namespace drovana

namespace drovana {
namespace {

// Checks every slot line against the comparison it stands for.
class CheckingTrace : public DebugTrace {
 public:
  explicit CheckingTrace(const Settings& settings) : settings_(settings) {}
  void Clear() override {}
  void Add(const TraceLine& line) override {
    if (line.kind != TraceLine::Kind::kSlot) return;
    ++checked;
    if (line.accepted != (line.Angle() < settings_.AngleTolerance)) ++wrong;
  }
  int checked = 0;
  int wrong = 0;

 private:
  const Settings& settings_;
};

TEST(AngleGateTest, EveryDecisionIsTheExactComparison) {
  test::EventLog log;
  test::FakeTimer timer{log};
  test::FakeDisplay display{log};
  test::FakeDispatch dispatch{log};
  Library library;
  Settings settings;
  CheckingTrace trace(settings);
  Recognizer recognizer(library, settings, {timer, trace, display, dispatch});
  std::mt19937 random(7);
  const std::pair<double, double> settingsCases[] = {{0.12, -0.05},    {0.12, 0.12}, {0.5, 0.0}, {1e-6, 0.0},
                                                     {0.3, 0.2999999}, {3.1, 0.05},  {3.2, 0.0}, {-1, -2}};
  for (const auto& [tolerance, correction] : settingsCases) {
    settings.AngleTolerance = tolerance;
    settings.OrientationCorrection = correction;
    for (int i = 0; i < 20000; ++i) {
      const auto delta = [&random] { return static_cast<std::int32_t>(random() % 41) - 20; };
      recognizer.QuantiseMove(delta(), delta());
      log.Take();
    }
  }
  // Deltas along the edge of the default tolerance: 0.17 rad off each axis.
  settings.AngleTolerance = 0.12;
  settings.OrientationCorrection = -0.05;
  for (std::int32_t x = 1; x < 3000; ++x) {
    recognizer.theTimer_Timer();
    recognizer.QuantiseMove(x, static_cast<std::int32_t>(std::lround(x * std::tan(0.17))));
  }
  EXPECT_GT(trace.checked, 1'000'000);
  EXPECT_EQ(trace.wrong, 0);
}

}  // namespace
}  // namespace drovana
