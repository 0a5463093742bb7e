#include "forms/arrow_image.h"

#include <cmath>

#include "recognition/direction.h"

namespace drovana {

namespace {

// Arrow geometry in pixels, measured from the image's centre along the
// direction (u) and across it (v).
constexpr double kReach = 13.5;          // from the centre to the tip and to the tail
constexpr double kDiagonalReach = 17.5;  // the corners leave more room
constexpr double kHeadLength = 11;       // from the tip back to the head's base
constexpr double kHeadHalfWidth = 8;
constexpr double kShaftHalfWidth = 2;

}  // namespace

ArrowImage DrawArrow(DirectionCode code) {
  ArrowImage image;
  image.fill(kArrowGround);
  if (code >= kDirectionCount) return image;
  const DirectionRecord direction = FillDirectionTable()[code];
  // The diagonals' vectors are not unit vectors; the picture needs them to be.
  const double length = std::hypot(direction.dirX, direction.dirY);
  const double ux = direction.dirX / length;
  const double uy = direction.dirY / length;
  const double centre = kArrowImageSize / 2.0;
  const double reach = direction.dirX != 0 && direction.dirY != 0 ? kDiagonalReach : kReach;
  const double headBase = reach - kHeadLength;
  for (std::int32_t y = 0; y < kArrowImageSize; ++y) {
    for (std::int32_t x = 0; x < kArrowImageSize; ++x) {
      // The pixel's centre, in the arrow's own axes.
      const double px = x + 0.5 - centre;
      const double py = y + 0.5 - centre;
      const double along = px * ux + py * uy;
      const double across = std::abs(-px * uy + py * ux);
      Colour& pixel = image[static_cast<std::size_t>(y * kArrowImageSize + x)];
      if (along >= headBase && along <= reach && across <= kHeadHalfWidth * (reach - along) / kHeadLength) {
        pixel = kArrowHead;
      } else if (along >= -reach && along < headBase && across <= kShaftHalfWidth) {
        pixel = kArrowShaft;
      }
    }
  }
  return image;
}

}  // namespace drovana
