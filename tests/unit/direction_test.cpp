#include "recognition/direction.h"

#include <gtest/gtest.h>

#include <limits>

#include "common/number_text.h"

namespace drovana {
namespace {

TEST(DirectionTableTest, HoldsTheEightVectorsWithEmptyAccumulators) {
  const DirectionTable table = FillDirectionTable();
  const int expected[kDirectionCount][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}, {1, -1}, {-1, 1}, {1, 1}, {-1, -1}};
  for (int i = 0; i < kDirectionCount; ++i) {
    SCOPED_TRACE(i);
    const DirectionRecord& slot = table[static_cast<std::size_t>(i)];
    EXPECT_EQ(slot, (DirectionRecord{expected[i][0], expected[i][1], 0, 0}));
  }
  EXPECT_EQ(table[kDownRight].dirX, 1);
  EXPECT_EQ(table[kDownRight].dirY, 1);
}

TEST(ArcCosTest, EndsAreExactAndTheMiddleIsHalfPi) {
  EXPECT_EQ(ArcCos(1.0), 0.0);
  EXPECT_EQ(ArcCos(-1.0), 3.1415927);
  EXPECT_DOUBLE_EQ(ArcCos(0.0), 1.5707963267948966);
  EXPECT_DOUBLE_EQ(ArcCos(0.5), 1.0471975511965979);
}

TEST(VectorAngleTest, MeasuresBetweenDirectionAndMovement) {
  EXPECT_EQ(VectorAngle(1, 0, 5, 0), 0.0);
  EXPECT_EQ(VectorAngle(1, 0, -5, 0), 3.1415927);
  EXPECT_DOUBLE_EQ(VectorAngle(0, -1, 5, 0), 1.5707963267948966);
  EXPECT_DOUBLE_EQ(VectorAngle(1, -1, 5, 0), 0.78539816339744839);
  EXPECT_EQ(VectorAngle(1, 0, 0, 0), 0.0);  // no movement
  EXPECT_EQ(VectorAngle(0, 0, 3, 4), 0.0);  // no direction
}

TEST(VectorAngleTest, LongVectorsNeitherOverflowNorLeaveTheRange) {
  // 50000^2 does not fit in 32 bits.
  EXPECT_EQ(VectorAngle(0, 1, 0, 50000), 0.0);
  EXPECT_EQ(VectorAngle(-1, 0, -50000, 0), 0.0);
  EXPECT_DOUBLE_EQ(VectorAngle(1, 0, 0, 50000), 1.5707963267948966);
  // Here the rounded quotients are -1.0000000000000002 and 1.0000000000000002;
  // without the clamp the root in ArcCos is NaN.
  EXPECT_EQ(VectorAngle(695899131, -695899131, -358694812, 358694812), 3.1415927);
  EXPECT_EQ(VectorAngle(804356702, -804356702, 759434474, -759434474), 0.0);
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  EXPECT_NEAR(VectorAngle(kMin, kMin, kMin, kMin), 0.0, 1e-7);
  EXPECT_DOUBLE_EQ(VectorLength(kMin, kMin), 3037000499.9760499);
}

struct DoubleCase {
  double value;
  const char* text;
  friend void PrintTo(const DoubleCase& c, std::ostream* os) { *os << c.text; }
};

class FormatDoubleTest : public ::testing::TestWithParam<DoubleCase> {};

TEST_P(FormatDoubleTest, ShortestFormWithFifteenDigits) { EXPECT_EQ(FormatDouble(GetParam().value), GetParam().text); }

INSTANTIATE_TEST_SUITE_P(Values, FormatDoubleTest,
                         ::testing::Values(DoubleCase{0.12, "0.12"}, DoubleCase{-0.05, "-0.05"},
                                           DoubleCase{3.14159265358979323846, "3.14159265358979"},
                                           DoubleCase{0.785398163397448 - 0.05, "0.735398163397448"},
                                           DoubleCase{0.0, "0"}, DoubleCase{120.0, "120"}, DoubleCase{1e-5, "1e-05"},
                                           DoubleCase{-1.49e-8, "-1.49e-08"}, DoubleCase{1.5e20, "1.5e+20"}));

}  // namespace
}  // namespace drovana
