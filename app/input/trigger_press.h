// What becomes of one press of a mouse-button trigger. The press is held
// back from the window under the pointer until this decides:
//
// - released within a small distance of where it was pressed, before the
//   hold time: a click, which reaches that window as an ordinary one;
// - held still within that distance for the hold time: a drag, whose press
//   is passed on at that moment, and the rest of which recognition does
//   not see;
// - moved beyond that distance first: a gesture, whose press and release
//   reach no window.
//
// It needs only the motion since the press and the time, so the low-level
// hook's thread decides with it at once, and the core decides the same from
// the same events (which is how the replay knows what was passed on).
#pragma once

#include <cstdint>

namespace drovana {

// How far (in pixels, as the crow flies) the pointer may move and how long
// (in milliseconds) it may rest before a press is no click.
struct TriggerLimits {
  std::int32_t distance = 8;
  std::int64_t hold = 500;
};

class TriggerPress {
 public:
  enum class Verdict { kUndecided, kClick, kDrag, kGesture };

  explicit TriggerPress(TriggerLimits limits = {}) : limits_(limits) {}

  // A press at (x, y) at `time`: undecided again.
  void Press(std::int32_t x, std::int32_t y, std::int64_t time);
  // The pointer at (x, y) at `time`, while pressed.
  Verdict Move(std::int32_t x, std::int32_t y, std::int64_t time);
  // Time passes with the button held and the pointer still.
  Verdict Tick(std::int64_t time);
  // Passed on as a drag, whatever the motion and the time say.
  Verdict Drag();
  // The release at `time`. A press still undecided is a click; a press
  // held for the whole hold time was passed on as a drag first.
  Verdict Release(std::int64_t time);

  Verdict verdict() const { return verdict_; }
  bool pressed() const { return pressed_; }

 private:
  TriggerLimits limits_;
  bool pressed_ = false;
  std::int32_t x_ = 0;
  std::int32_t y_ = 0;
  std::int64_t time_ = 0;
  Verdict verdict_ = Verdict::kUndecided;
};

}  // namespace drovana
