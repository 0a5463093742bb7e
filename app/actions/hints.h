// The hint beside the pointer: while a gesture is drawn, the gestures it
// may still become, and once one ran, its name. It reads the matcher's
// progress only when the hint is on, after a stroke: nothing is added to
// the path of a move.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "actions/dispatch.h"
#include "library/library.h"
#include "library/preferences.h"
#include "recognition/ports.h"

namespace drovana {

// A gesture under way, as the hint names it.
struct GestureHint {
  std::string name;           // as the tree shows it
  std::int32_t progress = 0;  // its codes drawn so far
  std::int32_t length = 0;    // its codes in all
  DirectionCode next = 0;     // the direction it needs next
  friend bool operator==(const GestureHint&, const GestureHint&) = default;
};

// How many gestures the hint names, and how long it shows what ran.
inline constexpr std::size_t kHintCount = 3;
inline constexpr std::int32_t kRanHintMilliseconds = 1500;

// The gestures that the strokes so far have advanced and that would act if
// they completed now (a Popup group's pattern only while its group is
// armed), furthest drawn first, in the matcher's order among equals; at
// most `limit`.
std::vector<GestureHint> GesturesUnderWay(Library& library, const Dispatcher& dispatcher, std::size_t limit);

// "Close tab (left)": a hint's line.
std::string HintText(const GestureHint& hint);
// "Ran: Close tab": what the hint shows once a gesture acted.
std::string RanText(std::string_view name);

class HintDisplay {
 public:
  virtual ~HintDisplay() = default;
  // The gestures under way, beside the pointer; none hides them.
  virtual void ShowUnderWay(std::span<const GestureHint> hints) = 0;
  // What ran, beside the pointer for `milliseconds`, instead of what was
  // under way.
  virtual void ShowRan(std::string_view name, std::int32_t milliseconds) = 0;
};

// Feeds the hint from the recognizer and the dispatch while the preference
// is on; does nothing while it is off.
class HintFeed : public StrokeWatch, public ActionWatch {
 public:
  HintFeed(Library& library, const Dispatcher& dispatcher, const Preferences& preferences, HintDisplay& display)
      : library_(library), dispatcher_(dispatcher), preferences_(preferences), display_(display) {}

  void Matched() override;
  void GestureEnded() override;
  void Acted(std::int32_t application, std::int32_t group, std::int32_t pattern) override;

 private:
  void Show(std::vector<GestureHint> hints);

  Library& library_;
  const Dispatcher& dispatcher_;
  const Preferences& preferences_;
  HintDisplay& display_;
  std::vector<GestureHint> shown_;
};

}  // namespace drovana
