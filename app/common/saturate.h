// Arithmetic on the 32-bit numbers that messages carry: any program can
// post the program's messages with any numbers, and a result that leaves
// 32 bits sticks at the limit instead of wrapping.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace drovana {

inline std::int32_t SaturateToInt32(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

}  // namespace drovana
