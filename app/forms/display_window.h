// The display window's arithmetic: it stays square, is dragged by its
// drawing box, and shows a direction as a line through its centre with a
// dot at the head. Window geometry is in twips at a fixed 15 per pixel
// (the program tells the system it is not DPI-aware, so that this holds);
// the box's own units are pixels.
#pragma once

#include <cstdint>
#include <optional>

#include "library/library.h"
#include "library/settings.h"

namespace drovana {

inline constexpr float kTwipsPerPixel = 15;
// The smallest side, in pixels, the window can be sized to.
inline constexpr int kSmallestSide = 16;

struct TwipsRect {
  float left = 0;
  float top = 0;
  float width = 0;
  float height = 0;
};

struct PixelRect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The placement in pixels, each edge rounded (halves to even) and kept to
// what a screen can hold: a hand-edited "startup.ini" may give any number
// a float can hold.
PixelRect PlacementPixels(const DisplayPlacement& placement);

// The side, in twips, that a resize settles on: the mean of the two.
float SquareSide(float widthTwips, float heightTwips);

// Dragging by the box: a press anywhere in it grabs the window, and each
// move while held moves it by the pointer's travel.
class DisplayDrag {
 public:
  void MouseDown(float x, float y);
  // Where the window goes for a pointer at (x, y) in the box; nothing when
  // no button is held.
  std::optional<PixelRect> MouseMove(float x, float y, const TwipsRect& window) const;
  void MouseUp() { dragging_ = false; }

 private:
  bool dragging_ = false;
  std::int32_t grabX_ = 0;
  std::int32_t grabY_ = 0;
};

// The line for direction `code` in a box of the given size: from the edge
// opposite the direction through the centre to the edge in the direction,
// where the dot goes.
struct DirectionLine {
  float fromX, fromY, toX, toY;
};
std::optional<DirectionLine> LineOfDirection(DirectionCode code, float boxWidth, float boxHeight);

}  // namespace drovana
