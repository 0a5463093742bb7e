// The eight stroke directions and the angle arithmetic the quantiser uses.
#pragma once

#include <array>
#include <cstdint>

#include "library/library.h"

namespace drovana {

// Direction codes; screen y grows downwards.
enum : DirectionCode {
  kUp = 0,
  kDown = 1,
  kLeft = 2,
  kRight = 3,
  kUpRight = 4,
  kDownLeft = 5,
  kDownRight = 6,
  kUpLeft = 7,
};
inline constexpr int kDirectionCount = 8;

// "up", "down", "left", "right", "up-right", "down-left", "down-right",
// "up-left"; "no direction" for any other code.
inline const char* DirectionName(DirectionCode code) {
  static const char* const kNames[] = {"up", "down", "left", "right", "up-right", "down-left", "down-right", "up-left"};
  return code < kDirectionCount ? kNames[code] : "no direction";
}

// One slot per direction: its vector, and the movement accumulated while
// the pointer has kept heading that way.
struct DirectionRecord {
  std::int32_t dirX = 0;
  std::int32_t dirY = 0;
  std::int32_t accX = 0;
  std::int32_t accY = 0;
  friend bool operator==(const DirectionRecord&, const DirectionRecord&) = default;
};

using DirectionTable = std::array<DirectionRecord, kDirectionCount>;

// The vectors of codes 0 to 7, accumulators zero. The diagonals are not
// normalised: only their angles are used.
DirectionTable FillDirectionTable();

// sqrt(x*x + y*y) without overflow for any 32-bit x and y.
double VectorLength(std::int32_t x, std::int32_t y);

// The cosine of the angle between direction a and movement b, from -1 to
// 1; 1 when either is the zero vector. Defined for every 32-bit input.
double VectorCosine(std::int32_t ax, std::int32_t ay, std::int32_t bx, std::int32_t by);

// The same with both lengths given, as VectorLength gives them: a
// direction's length never changes, and the quantiser needs the movement's
// length as well.
double VectorCosine(std::int32_t ax, std::int32_t ay, double la, std::int32_t bx, std::int32_t by, double lb);

// The angle between direction a and movement b, 0 to 3.1415927:
// ArcCos(VectorCosine(a, b)).
double VectorAngle(std::int32_t ax, std::int32_t ay, std::int32_t bx, std::int32_t by);

// arccos(x) through the arctangent identity; exactly 0 at 1 and 3.1415927
// (not the closest double to pi) at -1, values the trace shows.
double ArcCos(double x);

}  // namespace drovana
