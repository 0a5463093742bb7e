// Any bytes as "startup.ini": no crash, no hang, and what a save writes
// reads completely and saves again to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "library/settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace drovana;
  Settings settings;
  DisplayPlacement display;
  ReadSettings(std::string_view(reinterpret_cast<const char*>(data), size), settings, display);
  // The timer only ever holds what the reader accepted.
  if (settings.Timeout < 0 || settings.Timeout > kMaxTimeout) std::abort();
  const std::string saved = WriteSettings(settings, display);
  Settings settingsBack;
  DisplayPlacement displayBack;
  if (ReadSettings(saved, settingsBack, displayBack) || WriteSettings(settingsBack, displayBack) != saved) std::abort();
  return 0;
}
