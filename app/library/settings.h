// The recognition settings, with the values a first start uses.
#pragma once

#include <cstdint>

namespace drovana {

struct Settings {
  std::int32_t MinActionLength = 120;    // pixels a stroke must exceed
  double AngleTolerance = 0.12;          // radians
  std::int32_t Timeout = 200;            // milliseconds of stillness that end a gesture
  double OrientationCorrection = -0.05;  // radians added to every angle
  friend bool operator==(const Settings&, const Settings&) = default;
};

}  // namespace drovana
