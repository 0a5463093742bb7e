// The steady-hand filter (`steady=on`): noisy strokes that the quantiser
// loses on its own, the time-out with a hand that trembles or moves slowly,
// and what the filter passes on adding up to the path.
#include "recognition/steady_hand.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

#include "fakes.h"

namespace drovana {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;

struct Point {
  std::int32_t x;
  std::int32_t y;
};

// The positions a mouse reports along right 200 then down 200 from
// (100, 100), one every 4 pixels, each off by offsets[i % size] across the
// way it goes and by along[i % size] along it.
std::vector<Point> RightThenDown(const std::vector<int>& across, const std::vector<int>& along) {
  std::vector<Point> points;
  for (int i = 1; i <= 100; ++i) {
    const int a = across[static_cast<std::size_t>(i) % across.size()];
    const int b = along[static_cast<std::size_t>(i) % along.size()];
    if (i <= 50) {
      points.push_back({100 + 4 * i + b, 100 + a});
    } else {
      points.push_back({300 + a, 100 + 4 * (i - 50) + b});
    }
  }
  return points;
}

struct SteadyHandTest : ::testing::Test {
  test::ProgramFixture f;

  SteadyHandTest() { test::AddNotes(f.program.library); }

  void Steady(bool on) { ASSERT_TRUE(f.program.SetPreference("steady", on ? "on" : "off")); }
  void Move(Point p) { f.program.router.MainWindowProc(MSG_MOUSE_MOVE, p.x, p.y); }

  // The pointer rests at `p` until the time-out: a gesture starts there.
  void RestAt(Point p) {
    Move(p);
    f.program.recognizer.theTimer_Timer();
    f.log.Take();
  }

  // How often notes.exe started while `points` were drawn from a rest at
  // (100, 100).
  int Runs(const std::vector<Point>& points) {
    RestAt({100, 100});
    for (const Point& p : points) Move(p);
    const std::vector<std::string> events = f.log.Take();
    return static_cast<int>(std::count(events.begin(), events.end(), "run notes.exe"));
  }

  // Each move's log, one entry per move of `points`.
  std::vector<std::vector<std::string>> PerMove(const std::vector<Point>& points) {
    std::vector<std::vector<std::string>> moves;
    for (const Point& p : points) {
      Move(p);
      moves.push_back(f.log.Take());
    }
    return moves;
  }
};

struct NoisyStroke {
  const char* name;
  std::vector<int> across;
  std::vector<int> along;
};

const NoisyStroke kNoisy[] = {
    {"a pixel of jitter", {0, 1, 0, -1}, {1, 0, -1, 0, 1, -1}},
    {"two pixels of jitter", {2, -1, -2, 1, 2, 0, -2, 2, -1}, {-1, 2, 0, -2, 1}},
    {"a drifting hand", {0, 1, 2, 3, 3, 3, 2, 1, 0, -1, -2, -3, -3, -3, -2, -1}, {0}},
};

// Without the filter the quantiser starts the first direction over on
// jitter and never gathers 120 pixels; with it the gesture runs once.
TEST_F(SteadyHandTest, NoisyStrokesLostWithoutTheFilterRunWithIt) {
  for (const NoisyStroke& stroke : kNoisy) {
    SCOPED_TRACE(stroke.name);
    const std::vector<Point> points = RightThenDown(stroke.across, stroke.along);
    Steady(false);
    EXPECT_EQ(Runs(points), 0);
    Steady(true);
    EXPECT_EQ(Runs(points), 1);
  }
}

// A hand that trembles at rest after a stroke: once the average has come
// to rest too, nothing reaches the quantiser and nothing restarts the
// timer, so the time-out still ends the gesture. Without the filter every
// tremor restarts it.
TEST_F(SteadyHandTest, TheTimeOutEndsATremblingRest) {
  std::vector<Point> stroke;
  for (int x = 104; x <= 300; x += 4) stroke.push_back({x, 100});
  std::vector<Point> tremor;
  const Point kTremor[] = {{302, 101}, {299, 98}, {301, 102}, {298, 100}, {300, 99}, {302, 100}, {299, 101}, {301, 98}};
  for (int i = 0; i < 6; ++i) tremor.insert(tremor.end(), std::begin(kTremor), std::end(kTremor));

  const auto restarts = [&] {
    RestAt({100, 100});
    for (const Point& p : stroke) Move(p);
    f.log.Take();
    std::vector<int> moves;  // the tremor's moves that restarted the timer
    const auto perMove = PerMove(tremor);
    for (std::size_t i = 0; i < perMove.size(); ++i) {
      if (std::count(perMove[i].begin(), perMove[i].end(), "timer restart") != 0) moves.push_back(static_cast<int>(i));
    }
    return moves;
  };
  Steady(false);
  std::vector<int> every(tremor.size());
  std::iota(every.begin(), every.end(), 0);
  EXPECT_EQ(restarts(), every);
  // The average catches up with the hand (0 to 4) and the tremor takes it
  // a pixel on (9) and then across the stroke (10), which the stroke takes
  // in without going on: from there the motion is judged afresh, and the
  // tremor never takes it far. One more pixel away (11), then none.
  Steady(true);
  EXPECT_THAT(restarts(), ElementsAre(0, 1, 2, 3, 4, 9, 10, 11));
  Move({300, 100});
  EXPECT_THAT(f.log.Take(),
              ElementsAre("coords 300, 100", "trace clear", "trace -1, 2", "trace Held back (steady hand)"));
}

// A hand that moves slowly gathers the distance to judge over many moves,
// each held back; as long as it gets further on its way, the timer
// restarts as for any move.
TEST_F(SteadyHandTest, ASlowHandOnItsWayIsNotTimedOut) {
  Steady(true);
  RestAt({100, 100});
  std::vector<Point> points;
  for (int x = 101; x <= 151; ++x) points.push_back({x, 100});
  const auto perMove = PerMove(points);
  std::vector<int> restarted;  // 1-based
  for (std::size_t i = 0; i + 1 < perMove.size(); ++i) {
    EXPECT_THAT(perMove[i], Contains("trace Held back (steady hand)"));
    if (std::count(perMove[i].begin(), perMove[i].end(), "timer restart") != 0) {
      restarted.push_back(static_cast<int>(i) + 1);
    }
  }
  // The average of the last six positions moves 1/6, 1/2, 1, 5/3, 5/2 and
  // 7/2 pixels, then a pixel a move: each whole pixel further restarts.
  std::vector<int> expected{3, 5};
  for (int k = 6; k <= 50; ++k) expected.push_back(k);
  EXPECT_EQ(restarted, expected);
  // At 48.5 pixels the direction is judged.
  EXPECT_THAT(
      perMove.back(),
      ElementsAre("coords 151, 100", "trace clear", "trace 49, 0", "trace Testing...", "timer restart",
                  "trace 0, 1.5207963267949, FALSE", "trace 1, 1.5207963267949, FALSE", "trace 2, 3.0915927, FALSE",
                  "trace 3, -0.05, TRUE", "trace 4, 0.735398163397448, FALSE", "trace 5, 2.30619449019235, FALSE",
                  "trace 6, 0.735398163397448, FALSE", "trace 7, 2.30619449019235, FALSE"));
}

// What the filter passes on adds up to the average of the last positions:
// a long stroke keeps its length, however its pieces were rounded.
TEST_F(SteadyHandTest, ALongStrokeKeepsItsLength) {
  Steady(true);
  RestAt({100, 100});
  const int kAcross[] = {0, 2, -1, -2, 1, 2, -2, 1};
  const int kAlong[] = {1, -1, 0, 2, -2};
  std::vector<Point> points;
  for (int i = 1; i <= 250; ++i) points.push_back({100 + 4 * i + kAlong[i % 5], 100 + kAcross[i % 8]});
  Point passed{0, 0};
  int pieces = 0;
  for (const Point& p : points) Move(p);
  const std::vector<std::string> log = f.log.Take();
  for (std::size_t i = 0; i + 1 < log.size(); ++i) {
    if (log[i + 1] != "trace Testing...") continue;
    int dx = 0;
    int dy = 0;
    ASSERT_EQ(std::sscanf(log[i].c_str(), "trace %d, %d", &dx, &dy), 2) << log[i];
    passed.x += dx;
    passed.y += dy;
    ++pieces;
  }
  // The average of the last six positions, from the rest.
  double x = 0;
  double y = 0;
  for (std::size_t i = points.size() - 6; i < points.size(); ++i) {
    x += points[i].x - 100;
    y += points[i].y - 100;
  }
  EXPECT_EQ(passed.x, static_cast<int>(std::lround(x / 6)));
  EXPECT_EQ(passed.y, static_cast<int>(std::lround(y / 6)));
  EXPECT_GT(pieces, 200);  // move by move once the stroke is followed
  EXPECT_THAT(log, Contains("show 3"));
}

// The time-out starts a gesture afresh: what the filter held back before
// is forgotten, and the positions averaged start at the new rest.
TEST_F(SteadyHandTest, TheTimeOutForgetsWhatWasHeldBack) {
  Steady(true);
  RestAt({100, 100});
  const auto firstPassed = [&](const std::vector<Point>& points) {
    const auto perMove = PerMove(points);
    for (std::size_t i = 0; i < perMove.size(); ++i) {
      if (std::count(perMove[i].begin(), perMove[i].end(), "trace Testing...") != 0) {
        return std::make_pair(static_cast<int>(i) + 1, perMove[i][2]);
      }
    }
    return std::make_pair(0, std::string());
  };
  std::vector<Point> points;
  for (int x = 150; x <= 250; x += 10) points.push_back({x, 100});
  // 40 pixels, held back.
  EXPECT_EQ(firstPassed({{110, 100}, {120, 100}, {130, 100}, {140, 100}}).first, 0);
  f.program.recognizer.theTimer_Timer();
  // Averaged from 140: (30 + ... + 80) / 6 at the eighth move.
  EXPECT_EQ(firstPassed(points), std::make_pair(8, std::string("trace 55, 0")));

  // Without the time-out the same moves would have gone at the fourth.
  RestAt({100, 100});
  firstPassed({{110, 100}, {120, 100}, {130, 100}, {140, 100}});
  EXPECT_EQ(firstPassed(points), std::make_pair(4, std::string("trace 55, 0")));
}

// Once recognition follows a stroke at least the judging distance long,
// motion passes on move by move; a shorter one, or none, and it is held
// back until it has gone that far.
TEST(SteadyHand, PassesMotionOnAtOnceOnlyWhileAStrokeIsFollowed) {
  struct Case {
    double followed;
    std::vector<std::optional<Delta>> out;  // for three moves of (6, 0)
  };
  const Case kCases[] = {
      {48, {Delta{1, 0}, Delta{2, 0}, Delta{3, 0}}},
      {47.9, {std::nullopt, std::nullopt, std::nullopt}},
      {0, {std::nullopt, std::nullopt, std::nullopt}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.followed);
    SteadyHand steady;
    steady.Followed(c.followed);
    std::vector<std::optional<Delta>> out;
    for (int i = 0; i < 3; ++i) {
      out.push_back(steady.Filter(6, 0));
      if (out.back()) steady.Followed(c.followed);
    }
    EXPECT_EQ(out, c.out);
  }
}

}  // namespace
}  // namespace drovana
