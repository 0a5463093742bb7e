// The benchmarks' $1 and Protractor (bench/shape_recognisers.h) and the
// strokes they are measured on (bench/gesture_strokes.h).
#include "bench/shape_recognisers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "bench/gesture_strokes.h"

namespace drovana::shapes {
namespace {

constexpr double kPi = 3.141592653589793;

Points Circle() {
  Points points;
  for (int i = 0; i <= 40; ++i) {
    const double a = 2 * kPi * i / 40;
    points.push_back({100 + 50 * std::cos(a), 100 + 50 * std::sin(a)});
  }
  return points;
}

// Shapes no two of which are turned, scaled or moved copies of each other.
std::vector<Points> FewShapes() {
  return {
      Circle(),
      {{0, 0}, {100, 0}, {50, 80}, {0, 0}},              // triangle
      {{0, 0}, {30, 60}, {60, 0}, {90, 60}, {120, 0}},   // zigzag
      {{0, 40}, {30, 80}, {110, 0}},                     // check mark
      {{0, 0}, {0, 100}, {80, 100}},                     // L
      {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}},  // square
  };
}

Points Transformed(const Points& points, double radians, double scale, Point offset) {
  Points moved;
  for (const Point& p : points) {
    moved.push_back({scale * (p.x * std::cos(radians) - p.y * std::sin(radians)) + offset.x,
                     scale * (p.x * std::sin(radians) + p.y * std::cos(radians)) + offset.y});
  }
  return moved;
}

TEST(ShapeRecognisers, ResamplingGivesExactly64PointsFromFirstToLast) {
  for (const Points& points :
       {Points{{0, 0}, {10, 0}}, Circle(), Points{{0, 0}, {0, 0}, {3, 4}, {3, 4}, {100, 4}}, FewShapes()[2]}) {
    const Points resampled = Resample(points);
    ASSERT_EQ(resampled.size(), 64u);
    EXPECT_DOUBLE_EQ(resampled.front().x, points.front().x);
    EXPECT_DOUBLE_EQ(resampled.front().y, points.front().y);
    EXPECT_NEAR(resampled.back().x, points.back().x, 1e-9);
    EXPECT_NEAR(resampled.back().y, points.back().y, 1e-9);
    // Evenly spaced along the path.
    const double interval = PathLength(points) / 63;
    for (std::size_t i = 1; i < resampled.size(); ++i) {
      EXPECT_LE(std::hypot(resampled[i].x - resampled[i - 1].x, resampled[i].y - resampled[i - 1].y), interval + 1e-9);
    }
  }
  EXPECT_EQ(Resample({{5, 5}}).size(), 64u);  // a path of no length
}

TEST(ShapeRecognisers, NormalisedShapeLiesInTheSquareAroundTheOrigin) {
  const Points normal = DollarOne::Normalise(FewShapes()[1]);
  const Point c = Centroid(normal);
  EXPECT_NEAR(c.x, 0, 1e-9);
  EXPECT_NEAR(c.y, 0, 1e-9);
  double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
  for (const Point& p : normal) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  EXPECT_NEAR(maxX - minX, DollarOne::kSquareSize, 1e-9);
  EXPECT_NEAR(maxY - minY, DollarOne::kSquareSize, 1e-9);
  // The indicative angle is 0: the first point lies straight left of the centroid.
  EXPECT_NEAR(IndicativeAngle(normal), 0, 1e-9);
}

TEST(ShapeRecognisers, DollarOneRecognisesATemplateItself) {
  DollarOne recogniser;
  for (const Points& shape : FewShapes()) recogniser.AddTemplate(shape);
  const std::vector<Points> shapes = FewShapes();
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    const Points& shape = shapes[i];
    // At angle 0 the distance is exactly 0; the search ends within 2
    // degrees of it.
    EXPECT_EQ(PathDistance(DollarOne::Normalise(shape), DollarOne::Normalise(shape)), 0);
    const Match match = recogniser.Recognise(shape);
    EXPECT_EQ(match.index, static_cast<int>(i));
    EXPECT_GT(match.score, 0.99);
    EXPECT_LT(match.distance, 2);
  }
}

TEST(ShapeRecognisers, DollarOneRecognisesATurnedScaledMovedCopy) {
  DollarOne recogniser;
  for (const Points& shape : FewShapes()) recogniser.AddTemplate(shape);
  for (std::size_t i = 0; i < FewShapes().size(); ++i) {
    for (const double radians : {0.5, -1.2, 3.0}) {
      const Match match = recogniser.Recognise(Transformed(FewShapes()[i], radians, 0.4, {300, -120}));
      EXPECT_EQ(match.index, static_cast<int>(i)) << "shape " << i << " turned " << radians;
      EXPECT_GT(match.score, 0.9);
    }
  }
}

TEST(ShapeRecognisers, ProtractorRecognisesATemplateItselfWithCosineOne) {
  Protractor recogniser;
  for (const Points& shape : FewShapes()) recogniser.AddTemplate(shape);
  for (std::size_t i = 0; i < FewShapes().size(); ++i) {
    const Match match = recogniser.Recognise(FewShapes()[i]);
    EXPECT_EQ(match.index, static_cast<int>(i));
    EXPECT_NEAR(match.score, 1, 1e-12);
    EXPECT_NEAR(match.distance, 0, 1e-6);
  }
  const std::vector<double> v = Protractor::Vectorise(Resample(Circle()), false);
  ASSERT_EQ(v.size(), 128u);
  double sum = 0;
  for (const double x : v) sum += x * x;
  EXPECT_NEAR(sum, 1, 1e-12);
}

TEST(ShapeRecognisers, ProtractorPicksTheRightOneOfAFewTemplates) {
  Protractor recogniser;
  for (const Points& shape : FewShapes()) recogniser.AddTemplate(shape);
  std::mt19937 random(7);
  DrawStyle style;
  style.step = 3;
  style.jitter = 1;
  for (std::size_t i = 0; i < FewShapes().size(); ++i) {
    const Points copy = Transformed(FewShapes()[i], 0.3, 2.5, {40, 40});
    EXPECT_EQ(recogniser.Recognise(copy).index, static_cast<int>(i)) << "shape " << i;
    EXPECT_EQ(recogniser.Recognise(DrawPolyline(copy, style, random)).index, static_cast<int>(i)) << "shape " << i;
  }
}

TEST(ShapeRecognisers, OrientationSensitiveProtractorAlignsToTheNearestBaseOrientation) {
  // A line from left to right has its indicative angle (centroid from the
  // first point) at pi; turned by 10 degrees it is brought back to pi, not to 0.
  const Points line = Transformed({{0, 0}, {100, 0}}, 10 * kPi / 180, 1, {});
  const std::vector<double> v = Protractor::Vectorise(Resample(line), true);
  EXPECT_NEAR(v[1], 0, 1e-12);  // first point on the x axis
  EXPECT_LT(v[0], 0);           // to the left of the centroid
  const std::vector<double> invariant = Protractor::Vectorise(Resample(line), false);
  EXPECT_GT(invariant[0], 0);  // turned to angle 0: right of the centroid
}

TEST(GestureStrokes, IdealPolylineFollowsTheCodesWithScreenYDownwards) {
  const Points up_right = IdealPolyline("03", 200, {10, 20});
  ASSERT_EQ(up_right.size(), 3u);
  EXPECT_DOUBLE_EQ(up_right[1].x, 10);
  EXPECT_DOUBLE_EQ(up_right[1].y, -180);  // code 0 is up
  EXPECT_DOUBLE_EQ(up_right[2].x, 210);   // code 3 is right
  const Points diagonal = IdealPolyline("6", 200);
  EXPECT_NEAR(diagonal[1].x, 200 / std::sqrt(2.0), 1e-9);  // down-right, 200 long
  EXPECT_NEAR(diagonal[1].y, 200 / std::sqrt(2.0), 1e-9);
}

TEST(GestureStrokes, DrawnWithoutNoiseAPolylineIsReportedEveryStepToItsEnd) {
  std::mt19937 random(1);
  DrawStyle style;
  style.jitter = 0;
  const std::vector<Point> drawn = DrawPolyline(IdealPolyline("31", 200, {100, 100}), style, random);
  ASSERT_EQ(drawn.size(), 101u);  // 400 pixels of path, every 4, and the start
  EXPECT_DOUBLE_EQ(drawn.front().x, 100);
  EXPECT_DOUBLE_EQ(drawn[50].x, 300);  // the corner
  EXPECT_DOUBLE_EQ(drawn[50].y, 100);
  EXPECT_DOUBLE_EQ(drawn.back().x, 300);
  EXPECT_DOUBLE_EQ(drawn.back().y, 300);
}

TEST(GestureStrokes, SequencesAreDistinctDrawableAndOfTwoToFiveCodes) {
  const std::vector<std::string> sequences = DistinctSequences(10000);
  ASSERT_EQ(sequences.size(), 10000u);
  EXPECT_EQ(std::set<std::string>(sequences.begin(), sequences.end()).size(), sequences.size());
  for (const std::string& codes : sequences) {
    ASSERT_GE(codes.size(), 2u);
    ASSERT_LE(codes.size(), 5u);
    for (std::size_t i = 0; i < codes.size(); ++i) {
      ASSERT_TRUE(codes[i] >= '0' && codes[i] <= '7') << codes;
      if (i > 0) {
        ASSERT_NE(codes[i], codes[i - 1]) << codes;
      }
    }
  }
  EXPECT_EQ(DistinctSequences(10), DistinctSequences(10));  // a fixed seed
}

}  // namespace
}  // namespace drovana::shapes
