#include "forms/options_window.h"

#include <cmath>
#include <limits>

#include "common/number_text.h"

namespace drovana {

namespace {

// A whole number as typed; one too large for 32 bits stays too large, so
// that Apply can tell it from a usable one.
std::int64_t WholeNumber(std::string_view text) {
  const NumberScan scan = ScanNumber(text);
  const double rounded = std::nearbyint(scan.value);  // halves to even
  if (!(std::fabs(rounded) < 1e18)) return std::numeric_limits<std::int64_t>::max();
  return static_cast<std::int64_t>(rounded);
}

}  // namespace

OptionTexts OptionsWindow::Form_Load() {
  OptionTexts texts{FormatDouble(settings_.OrientationCorrection), FormatDouble(settings_.AngleTolerance),
                    std::to_string(settings_.MinActionLength), std::to_string(settings_.Timeout)};
  txtOrientation_Change(texts.orientation);
  txtAngleTolerance_Change(texts.angleTolerance);
  txtMinActionLength_Change(texts.minActionLength);
  txtTimeout_Change(texts.timeout);
  return texts;
}

void OptionsWindow::txtOrientation_Change(std::string_view text) { orientation_ = ScanNumber(text).value; }
void OptionsWindow::txtAngleTolerance_Change(std::string_view text) { angleTolerance_ = ScanNumber(text).value; }
void OptionsWindow::txtMinActionLength_Change(std::string_view text) { minActionLength_ = WholeNumber(text); }
void OptionsWindow::txtTimeout_Change(std::string_view text) { timeout_ = WholeNumber(text); }

OptionTexts OptionsWindow::cmdApply_Click() {
  const Settings defaults;
  settings_.AngleTolerance = angleTolerance_;
  settings_.OrientationCorrection = orientation_;
  const bool lengthFits = minActionLength_ >= std::numeric_limits<std::int32_t>::min() &&
                          minActionLength_ <= std::numeric_limits<std::int32_t>::max();
  settings_.MinActionLength =
      lengthFits && minActionLength_ != 0 ? static_cast<std::int32_t>(minActionLength_) : defaults.MinActionLength;
  settings_.Timeout = timeout_ >= 1 && timeout_ <= kMaxTimeout ? static_cast<std::int32_t>(timeout_) : defaults.Timeout;
  timer_.SetInterval(settings_.Timeout);
  return Form_Load();
}

}  // namespace drovana
