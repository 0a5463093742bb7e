#include "input/trigger_press.h"

namespace drovana {

void TriggerPress::Press(std::int32_t x, std::int32_t y, std::int64_t time) {
  pressed_ = true;
  x_ = x;
  y_ = y;
  time_ = time;
  verdict_ = Verdict::kUndecided;
}

TriggerPress::Verdict TriggerPress::Tick(std::int64_t time) {
  if (pressed_ && verdict_ == Verdict::kUndecided && time - time_ >= limits_.hold) verdict_ = Verdict::kDrag;
  return verdict_;
}

TriggerPress::Verdict TriggerPress::Move(std::int32_t x, std::int32_t y, std::int64_t time) {
  // A move after the hold time comes after the press was passed on.
  if (Tick(time) != Verdict::kUndecided || !pressed_) return verdict_;
  const std::int64_t dx = static_cast<std::int64_t>(x) - x_;
  const std::int64_t dy = static_cast<std::int64_t>(y) - y_;
  const std::int64_t distance = limits_.distance;
  if (dx * dx + dy * dy > distance * distance) verdict_ = Verdict::kGesture;
  return verdict_;
}

TriggerPress::Verdict TriggerPress::Drag() {
  if (pressed_ && verdict_ == Verdict::kUndecided) verdict_ = Verdict::kDrag;
  return verdict_;
}

TriggerPress::Verdict TriggerPress::Release(std::int64_t time) {
  if (pressed_ && Tick(time) == Verdict::kUndecided) verdict_ = Verdict::kClick;
  pressed_ = false;
  return verdict_;
}

}  // namespace drovana
