// The options window, "General Options": the four recognition settings as
// the user types them, Apply, OK and Cancel. Its debug panel is the trace
// and the input panel the core writes to; "Enable Drovana" is the main
// window's switch of the hook.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "library/settings.h"
#include "recognition/ports.h"

namespace drovana {

// The texts of the four boxes, top to bottom.
struct OptionTexts {
  std::string orientation;
  std::string angleTolerance;
  std::string minActionLength;
  std::string timeout;
  friend bool operator==(const OptionTexts&, const OptionTexts&) = default;
};

class OptionsWindow {
 public:
  OptionsWindow(Settings& settings, GestureTimer& timer) : settings_(settings), timer_(timer) {}

  // The boxes' texts for the settings in force; what is pending starts
  // equal to them.
  OptionTexts Form_Load();

  // Each box read the way the files are read: blanks ignored, a point the
  // only decimal separator, reading stops where a number cannot go on
  // ("0.5rad" is 0.5), no number is 0. Whole numbers round half to even.
  void txtOrientation_Change(std::string_view text);
  void txtAngleTolerance_Change(std::string_view text);
  void txtMinActionLength_Change(std::string_view text);
  void txtTimeout_Change(std::string_view text);

  // Stores what is pending and gives the timer the new time-out. A
  // time-out the timer cannot use (0, negative, beyond 65535 ms) and a
  // minimum length of 0 take the value the next start would give them
  // (200 ms, 120 pixels): a time-out of 0 would stop every time-out until
  // then. Returns the texts of what is now in force, for the boxes.
  OptionTexts cmdApply_Click();

 private:
  Settings& settings_;
  GestureTimer& timer_;
  double orientation_ = 0;
  double angleTolerance_ = 0;
  std::int64_t minActionLength_ = 0;  // wider than the setting: checked on Apply
  std::int64_t timeout_ = 0;
};

}  // namespace drovana
