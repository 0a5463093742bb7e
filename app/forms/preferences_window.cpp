#include "forms/preferences_window.h"

namespace drovana {

PreferenceChoices PreferencesWindow::Form_Load() const {
  return {static_cast<std::int32_t>(inForce_.trigger), inForce_.steady};
}

std::string PreferencesWindow::cboTrigger_Click(std::int32_t index) {
  if (index < 0 || index >= static_cast<std::int32_t>(kTriggerChoices.size())) return {};
  const auto trigger = static_cast<Trigger>(index);
  // Choosing the entry shown again must not rewrite the file: a value the
  // user wrote by hand in another spelling stays as written.
  if (trigger == inForce_.trigger) return {};
  return apply_(kTriggerKey, TriggerName(trigger));
}

std::string PreferencesWindow::chkSteady_Click(bool checked) {
  if (checked == inForce_.steady) return {};
  return apply_(kSteadyKey, checked ? "on" : "off");
}

}  // namespace drovana
