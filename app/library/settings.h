// The recognition settings and the display window's placement, which
// "startup.ini" keeps between runs.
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

// The gesture timer takes intervals from 0 to this many milliseconds.
inline constexpr std::int32_t kMaxTimeout = 65535;

// Replaces every setting that is exactly zero by its default, the way each
// start completes what "startup.ini" gave.
void ApplyDefaults(Settings& settings);

// Where the display window stands, in twips (15 per pixel), and whether it
// shows. Starts as the window's design placement.
struct DisplayPlacement {
  float Left = 0;
  float Top = 0;
  float Width = 480;
  float Height = 480;
  bool Visible = false;
  friend bool operator==(const DisplayPlacement&, const DisplayPlacement&) = default;
};

}  // namespace drovana
