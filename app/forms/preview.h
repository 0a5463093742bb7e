// The editors' animated preview of a gesture: the direction sequence is laid
// out to fit the drawing box and replayed one stroke per second, each stroke
// a black line ending in a red dot; after the last stroke the box is cleared
// and the drawing starts again. Both editors share it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace drovana {

struct PreviewPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const PreviewPoint&, const PreviewPoint&) = default;
};

struct PreviewSize {
  std::int32_t width = 0;
  std::int32_t height = 0;
};

struct Colour {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  friend bool operator==(const Colour&, const Colour&) = default;
};

inline constexpr Colour kStrokeColour{0, 0, 0};
inline constexpr Colour kDotColour{255, 0, 0};
inline constexpr std::int32_t kStrokeWidth = 4;
inline constexpr std::int32_t kDotWidth = 10;
// Room left free on every side of the drawing.
inline constexpr std::int32_t kPreviewMargin = 10;
inline constexpr std::int32_t kDemoIntervalMilliseconds = 1000;

// The drawing box. Coordinates are in the box's own units, (0, 0) at the
// top left of its inside; what is drawn stays until the next Clear.
class PreviewCanvas {
 public:
  virtual ~PreviewCanvas() = default;
  virtual PreviewSize Size() = 0;  // the inside of the box
  virtual void Clear() = 0;
  virtual void Line(PreviewPoint from, PreviewPoint to, std::int32_t width, Colour colour) = 0;
  // A round dot of diameter `width`, centred on `at`.
  virtual void Dot(PreviewPoint at, std::int32_t width, Colour colour) = 0;
};

// The timer that drives the animation: while started, Preview::Tick is
// called every `milliseconds`.
class DemoTimer {
 public:
  virtual ~DemoTimer() = default;
  virtual void Start(std::int32_t milliseconds) = 0;
  virtual void Stop() = 0;
};

// Rounds to the nearest whole number, a half to the even neighbour, and
// clamps to the 32-bit range.
std::int32_t RoundHalfEven(double value);

// The direction code a character of a sequence names: a digit its value, any
// other character 0. Only 0 to 7 are directions.
std::int32_t SequenceDigit(char c);

class Preview {
 public:
  Preview(PreviewCanvas& canvas, DemoTimer& timer);
  Preview(const Preview&) = delete;
  Preview& operator=(const Preview&) = delete;

  // Lays the sequence out anew and starts the animation from its first
  // stroke; an empty sequence leaves the box blank and the timer off.
  void Restart(std::string_view actions);
  // One tick of the timer: draws the next stroke, or clears the box and
  // draws the first one again after the last.
  void Tick();
  void Stop();

  bool running() const { return running_; }
  std::int32_t position() const { return position_; }  // 1-based; 0 before the first stroke
  PreviewPoint start() const { return start_; }
  PreviewPoint current() const { return current_; }
  double scale() const { return scale_; }

 private:
  PreviewCanvas& canvas_;
  DemoTimer& timer_;
  std::string actions_;
  std::int32_t position_ = 0;
  PreviewPoint start_;
  PreviewPoint current_;
  double scale_ = 0;
  bool running_ = false;
};

}  // namespace drovana
