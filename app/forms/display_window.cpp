#include "forms/display_window.h"

#include <cmath>

#include "recognition/direction.h"

namespace drovana {

namespace {

std::int32_t Round(double value) { return static_cast<std::int32_t>(std::nearbyint(value)); }  // halves to even

}  // namespace

PixelRect PlacementPixels(const DisplayPlacement& placement) {
  constexpr double kFar = 100000;  // pixels: beyond every screen
  const auto pixels = [](double twips, double low) {
    const double value = twips / kTwipsPerPixel;
    return Round(value >= low && value <= kFar ? value : (value > kFar ? kFar : low));
  };
  // At least as large as the window can be made by hand.
  return {pixels(placement.Left, -kFar), pixels(placement.Top, -kFar), pixels(placement.Width, kSmallestSide),
          pixels(placement.Height, kSmallestSide)};
}

float SquareSide(float widthTwips, float heightTwips) {
  return static_cast<float>(std::nearbyint((static_cast<double>(widthTwips) + heightTwips) / 2));
}

void DisplayDrag::MouseDown(float x, float y) {
  dragging_ = true;
  grabX_ = Round(x);
  grabY_ = Round(y);
}

std::optional<PixelRect> DisplayDrag::MouseMove(float x, float y, const TwipsRect& window) const {
  if (!dragging_) return std::nullopt;
  const double left = static_cast<double>(window.left) / kTwipsPerPixel + x - grabX_;
  const double top = static_cast<double>(window.top) / kTwipsPerPixel + y - grabY_;
  return PixelRect{Round(left), Round(top), Round(window.width / kTwipsPerPixel),
                   Round(window.height / kTwipsPerPixel)};
}

std::optional<DirectionLine> LineOfDirection(DirectionCode code, float boxWidth, float boxHeight) {
  if (code >= kDirectionCount) return std::nullopt;
  const DirectionTable table = FillDirectionTable();
  const DirectionRecord& slot = table[code];
  const float w = boxWidth / 2;
  const float h = boxHeight / 2;
  const auto dx = static_cast<float>(slot.dirX);
  const auto dy = static_cast<float>(slot.dirY);
  return DirectionLine{w - w * dx, h - h * dy, w + w * dx, h + h * dy};
}

}  // namespace drovana
