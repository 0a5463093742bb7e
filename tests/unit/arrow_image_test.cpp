#include "forms/arrow_image.h"

#include <gtest/gtest.h>

#include "editor_fakes.h"
#include "recognition/direction.h"

namespace drovana::test {
namespace {

struct Centroid {
  double x = 0;
  double y = 0;
  int count = 0;
};

Centroid CentreOf(const ArrowImage& image, Colour colour) {
  Centroid c;
  for (std::int32_t y = 0; y < kArrowImageSize; ++y) {
    for (std::int32_t x = 0; x < kArrowImageSize; ++x) {
      if (PixelAt(image, x, y) != colour) continue;
      c.x += x + 0.5;
      c.y += y + 0.5;
      ++c.count;
    }
  }
  if (c.count > 0) {
    c.x /= c.count;
    c.y /= c.count;
  }
  return c;
}

int Sign(double value) { return value > 0.5 ? 1 : value < -0.5 ? -1 : 0; }

// The head lies ahead of the shaft in the button's direction, and the
// picture holds nothing but ground, shaft and head.
TEST(ArrowImage, EachButtonPointsInItsDirection) {
  const DirectionTable table = FillDirectionTable();
  for (DirectionCode code = 0; code < kDirectionCount; ++code) {
    const ArrowImage image = DrawArrow(code);
    const Centroid head = CentreOf(image, kArrowHead);
    const Centroid shaft = CentreOf(image, kArrowShaft);
    ASSERT_GT(head.count, 40) << int{code};
    ASSERT_GT(shaft.count, 40) << int{code};
    EXPECT_EQ(Sign(head.x - shaft.x), table[code].dirX) << int{code};
    EXPECT_EQ(Sign(head.y - shaft.y), table[code].dirY) << int{code};
    const Centroid ground = CentreOf(image, kArrowGround);
    EXPECT_EQ(head.count + shaft.count + ground.count, kArrowImageSize * kArrowImageSize) << int{code};
    // The arrow runs through the middle and leaves the corners to the ground.
    for (const auto& [x, y] : {std::pair{0, 0}, {31, 0}, {0, 31}, {31, 31}}) {
      if (table[code].dirX != 0 && table[code].dirY != 0 &&
          table[code].dirX * (x - 15) * table[code].dirY * (y - 15) > 0) {
        continue;  // a diagonal arrow reaches towards two of the corners
      }
      EXPECT_EQ(PixelAt(image, x, y), kArrowGround) << int{code} << " " << x << "," << y;
    }
  }
}

TEST(ArrowImage, OppositeDirectionsAreMirrorImages) {
  const std::pair<DirectionCode, DirectionCode> opposites[] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}};
  for (const auto& [a, b] : opposites) {
    const ArrowImage first = DrawArrow(a);
    const ArrowImage second = DrawArrow(b);
    for (std::int32_t y = 0; y < kArrowImageSize; ++y) {
      for (std::int32_t x = 0; x < kArrowImageSize; ++x) {
        ASSERT_EQ(PixelAt(first, x, y), PixelAt(second, kArrowImageSize - 1 - x, kArrowImageSize - 1 - y))
            << int{a} << " " << x << "," << y;
      }
    }
  }
}

TEST(ArrowImage, CodeBeyondTheDirectionsIsBareGround) {
  const ArrowImage image = DrawArrow(8);
  EXPECT_EQ(CentreOf(image, kArrowGround).count, kArrowImageSize * kArrowImageSize);
}

}  // namespace
}  // namespace drovana::test
