// The pictures on the editors' eight direction buttons: an arrow in the
// button's direction, green shaft and red head on black, drawn by the
// program itself at run time.
#pragma once

#include <array>
#include <cstdint>

#include "forms/preview.h"
#include "library/library.h"

namespace drovana {

inline constexpr std::int32_t kArrowImageSize = 32;

// Rows from the top, each row from the left.
using ArrowImage = std::array<Colour, kArrowImageSize * kArrowImageSize>;

inline constexpr Colour kArrowGround{0, 0, 0};
inline constexpr Colour kArrowShaft{0, 160, 0};
inline constexpr Colour kArrowHead{255, 0, 0};

// The arrow of direction code 0 to 7; a code beyond 7 gives the bare ground.
ArrowImage DrawArrow(DirectionCode code);

inline const Colour& PixelAt(const ArrowImage& image, std::int32_t x, std::int32_t y) {
  return image[static_cast<std::size_t>(y * kArrowImageSize + x)];
}

}  // namespace drovana
