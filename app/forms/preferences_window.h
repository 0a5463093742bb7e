// The "Preferences" window, opened from the options window: the choices in
// preferences.ini, each in force and saved as soon as the user makes it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "library/preferences.h"

namespace drovana {

// The trigger list's entries, in the order of Trigger.
inline constexpr std::array<std::string_view, 8> kTriggerChoices = {
    "None (plain motion)", "Right button", "Middle button", "X1 button",
    "X2 button",           "Ctrl key",     "Shift key",     "Alt key"};

// What the window's controls show.
struct PreferenceChoices {
  std::int32_t trigger = 0;              // the list's entry
  bool steady = false;                   // the check box
  std::vector<std::string> ignore = {};  // the list of programs, as written
  bool pauseFullscreen = false;
  bool hint = false;
  bool trail = false;
  friend bool operator==(const PreferenceChoices&, const PreferenceChoices&) = default;
};

class PreferencesWindow {
 public:
  // Puts one `key=value` in force and saves it: the text to show the user
  // when the save failed, empty otherwise.
  using Apply = std::function<std::string(std::string_view key, std::string_view value)>;

  // `remove` takes a value out of a list key's list as `apply` puts one in.
  PreferencesWindow(const Preferences& inForce, Apply apply, Apply remove = {})
      : inForce_(inForce), apply_(std::move(apply)), remove_(std::move(remove)) {}

  PreferenceChoices Form_Load() const;

  // The user's choice, applied at once; an entry past the list, or the one
  // in force, changes nothing. Each returns what Apply does.
  std::string cboTrigger_Click(std::int32_t index);
  std::string chkSteady_Click(bool checked);
  std::string chkFullscreen_Click(bool checked);
  std::string chkHint_Click(bool checked);
  std::string chkTrail_Click(bool checked);

  // A program joins the list by its executable's file name: `program` may
  // be a full path, as browsing gives it. One listed already, or no name,
  // changes nothing.
  std::string AddProgram(std::string_view program);
  // The list's entry `index` leaves it; one past the list changes nothing.
  std::string RemoveProgram(std::int32_t index);

 private:
  // An on-off preference's box: only a change is applied.
  std::string Switch(std::string_view key, bool inForce, bool checked) {
    return checked == inForce ? std::string() : apply_(key, checked ? "on" : "off");
  }

  const Preferences& inForce_;
  Apply apply_;
  Apply remove_;
};

}  // namespace drovana
