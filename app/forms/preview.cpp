#include "forms/preview.h"

#include <cmath>
#include <limits>

#include "recognition/direction.h"

namespace drovana {

std::int32_t RoundHalfEven(double value) {
  constexpr double kLowest = std::numeric_limits<std::int32_t>::min();
  constexpr double kHighest = std::numeric_limits<std::int32_t>::max();
  if (std::isnan(value)) return 0;
  if (value <= kLowest) return std::numeric_limits<std::int32_t>::min();
  if (value >= kHighest) return std::numeric_limits<std::int32_t>::max();
  // Independent of the floating-point rounding mode, which a host program
  // or a library may have changed.
  const double floor = std::floor(value);
  const double fraction = value - floor;
  double rounded = floor;
  if (fraction > 0.5) {
    rounded = floor + 1;
  } else if (fraction == 0.5) {
    rounded = std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
  }
  return static_cast<std::int32_t>(rounded);
}

std::int32_t SequenceDigit(char c) { return c >= '0' && c <= '9' ? c - '0' : 0; }

namespace {

bool IsDirection(std::int32_t code) { return code >= 0 && code < kDirectionCount; }

}  // namespace

Preview::Preview(PreviewCanvas& canvas, DemoTimer& timer) : canvas_(canvas), timer_(timer) {}

void Preview::Restart(std::string_view actions) {
  Stop();
  canvas_.Clear();
  actions_ = actions;
  position_ = 0;
  if (actions_.empty()) return;

  // The drawing's extent, the origin included, so that a gesture that comes
  // back to its start is still laid out by how far it reaches.
  const DirectionTable table = FillDirectionTable();
  std::int64_t x = 0, y = 0, minX = 0, maxX = 0, minY = 0, maxY = 0;
  for (const char c : actions_) {
    const std::int32_t code = SequenceDigit(c);
    if (!IsDirection(code)) continue;
    x += table[static_cast<std::size_t>(code)].dirX;
    y += table[static_cast<std::size_t>(code)].dirY;
    if (x < minX) minX = x;
    if (x > maxX) maxX = x;
    if (y < minY) minY = y;
    if (y > maxY) maxY = y;
  }

  const PreviewSize size = canvas_.Size();
  const double w = size.width;
  const double h = size.height;
  const double spanX = static_cast<double>(maxX - minX);
  const double spanY = static_cast<double>(maxY - minY);
  const double sx = maxX != minX ? (w - 2 * kPreviewMargin) / spanX : 0;
  const double sy = maxY != minY ? (h - 2 * kPreviewMargin) / spanY : 0;
  const double left = -static_cast<double>(minX);
  const double top = -static_cast<double>(minY);

  double startX = 0;
  double startY = 0;
  if (sx == 0) {
    // A vertical line stands in the middle.
    scale_ = sy;
    startX = w / 2 - kPreviewMargin;
    startY = top * sy;
  } else if (sy == 0) {
    scale_ = sx;
    startX = left * sx;
    startY = h / 2 - kPreviewMargin;
  } else if (maxX - minX == maxY - minY) {
    scale_ = sx;
    startX = left * sx;
    startY = top * sx;
  } else if (sx < sy) {
    // The drawing is wider than high for the box: the width decides, and
    // the drawing moves down by half a step.
    scale_ = sx;
    startX = left * sx;
    startY = top * sx + sx / 2;
  } else {
    scale_ = sy;
    startY = top * sy;
    startX = left * sy + sy / 2;
  }
  start_ = {RoundHalfEven(startX) + kPreviewMargin, RoundHalfEven(startY) + kPreviewMargin};
  current_ = start_;
  timer_.Start(kDemoIntervalMilliseconds);
  running_ = true;
}

void Preview::Tick() {
  // A tick already on its way when the timer stopped draws nothing.
  if (!running_ || actions_.empty()) return;
  if (position_ < static_cast<std::int64_t>(actions_.size())) {
    ++position_;
  } else {
    current_ = start_;
    position_ = 1;
    canvas_.Clear();
  }
  const std::int32_t code = SequenceDigit(actions_[static_cast<std::size_t>(position_ - 1)]);
  if (!IsDirection(code)) return;
  const DirectionRecord direction = FillDirectionTable()[static_cast<std::size_t>(code)];
  const PreviewPoint to{RoundHalfEven(current_.x + direction.dirX * scale_),
                        RoundHalfEven(current_.y + direction.dirY * scale_)};
  canvas_.Line(current_, to, kStrokeWidth, kStrokeColour);
  current_ = to;
  canvas_.Dot(current_, kDotWidth, kDotColour);
}

void Preview::Stop() {
  if (running_) timer_.Stop();
  running_ = false;
}

}  // namespace drovana
