#include "recognition/direction.h"

#include <cmath>

namespace drovana {

DirectionTable FillDirectionTable() {
  return {{
      {0, -1, 0, 0},   // up
      {0, 1, 0, 0},    // down
      {-1, 0, 0, 0},   // left
      {1, 0, 0, 0},    // right
      {1, -1, 0, 0},   // up-right
      {-1, 1, 0, 0},   // down-left
      {1, 1, 0, 0},    // down-right
      {-1, -1, 0, 0},  // up-left
  }};
}

double VectorLength(std::int32_t x, std::int32_t y) {
  // Products of two 32-bit values are exact in 64 bits. A sum of two squares
  // can reach 2^63, which only the unsigned type holds.
  const auto square = [](std::int32_t v) { return static_cast<std::uint64_t>(static_cast<std::int64_t>(v) * v); };
  return std::sqrt(static_cast<double>(square(x) + square(y)));
}

double VectorCosine(std::int32_t ax, std::int32_t ay, double la, std::int32_t bx, std::int32_t by, double lb) {
  if (lb == 0 || la == 0) return 1;
  // Each product is exact; their sum is formed in double because it can
  // reach +2^63. Below 2^53 that is exact too, so small vectors give the
  // same quotient as integer arithmetic would.
  const double dot =
      static_cast<double>(static_cast<std::int64_t>(ax) * bx) + static_cast<double>(static_cast<std::int64_t>(ay) * by);
  const double c = dot / (la * lb);
  // For very long vectors the rounded quotient can land just outside
  // [-1, 1], where the root in ArcCos has no value.
  if (c > 1) return 1;
  if (c < -1) return -1;
  return c;
}

double VectorCosine(std::int32_t ax, std::int32_t ay, std::int32_t bx, std::int32_t by) {
  return VectorCosine(ax, ay, VectorLength(ax, ay), bx, by, VectorLength(bx, by));
}

double VectorAngle(std::int32_t ax, std::int32_t ay, std::int32_t bx, std::int32_t by) {
  return ArcCos(VectorCosine(ax, ay, bx, by));
}

double ArcCos(double x) {
  if (x == 1.0) return 0.0;
  if (x == -1.0) return 3.1415927;
  return std::atan(-x / std::sqrt(-x * x + 1)) + 2 * std::atan(1.0);
}

}  // namespace drovana
