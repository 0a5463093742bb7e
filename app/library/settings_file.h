// "startup.ini": nine lines, no keys. The display window's left, top, width
// and height in twips, whether it shows ("True"/"False"), then the angle
// tolerance, the minimum stroke length, the time-out and the orientation
// correction.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/message_box.h"
#include "library/file_store.h"
#include "library/settings.h"

namespace drovana {

inline constexpr const char* kSettingsFile = "startup.ini";

struct SettingsError {
  int line;  // 1 to 9; lines before it were applied
  std::string description;
};

// Applies the lines in order; stops at the first line that is missing or
// cannot be applied. Lines after the ninth are ignored.
std::optional<SettingsError> ReadSettings(std::string_view bytes, Settings& settings, DisplayPlacement& display);
std::string WriteSettings(const Settings& settings, const DisplayPlacement& display);

// Reads the file into the settings and the placement. On an error, tells
// the user what went wrong and that defaults will be used; whatever was
// read before the error stays applied.
void LoadSettings(FileStore& store, Settings& settings, DisplayPlacement& display, MessageBoxes& messages);

// Replaces the file; a failure is shown and the file is left as it was.
void SaveSettings(FileStore& store, const Settings& settings, const DisplayPlacement& display, MessageBoxes& messages);

}  // namespace drovana
