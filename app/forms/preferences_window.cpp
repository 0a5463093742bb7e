#include "forms/preferences_window.h"

#include "common/ascii.h"
#include "input/pause.h"

namespace drovana {

PreferenceChoices PreferencesWindow::Form_Load() const {
  return {static_cast<std::int32_t>(inForce_.trigger),
          inForce_.steady,
          inForce_.ignore,
          inForce_.pauseFullscreen,
          inForce_.hint,
          inForce_.trail};
}

std::string PreferencesWindow::cboTrigger_Click(std::int32_t index) {
  if (index < 0 || index >= static_cast<std::int32_t>(kTriggerChoices.size())) return {};
  const auto trigger = static_cast<Trigger>(index);
  // Choosing the entry shown again must not rewrite the file: a value the
  // user wrote by hand in another spelling stays as written.
  if (trigger == inForce_.trigger) return {};
  return apply_(kTriggerKey, TriggerName(trigger));
}

std::string PreferencesWindow::chkSteady_Click(bool checked) { return Switch(kSteadyKey, inForce_.steady, checked); }

std::string PreferencesWindow::chkFullscreen_Click(bool checked) {
  return Switch(kPauseFullscreenKey, inForce_.pauseFullscreen, checked);
}

std::string PreferencesWindow::chkHint_Click(bool checked) { return Switch(kHintKey, inForce_.hint, checked); }

std::string PreferencesWindow::chkTrail_Click(bool checked) { return Switch(kTrailKey, inForce_.trail, checked); }

std::string PreferencesWindow::AddProgram(std::string_view program) {
  program = TrimBlanks(FileNameOf(program));
  // A program an entry stands for already (a wildcard among them) needs no
  // line of its own.
  if (program.empty() || IsListed(inForce_, program)) return {};
  return apply_(kIgnoreKey, program);
}

std::string PreferencesWindow::RemoveProgram(std::int32_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= inForce_.ignore.size() || !remove_) return {};
  // A copy: taking it out of the list changes the list.
  const std::string entry = inForce_.ignore[static_cast<std::size_t>(index)];
  return remove_(kIgnoreKey, entry);
}

}  // namespace drovana
