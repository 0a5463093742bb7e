// Any bytes as "preferences.ini": no crash, no hang; the text saves to
// lines that read back to the same preferences and save to the same bytes;
// and setting a key changes that key alone.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "library/preferences.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace drovana;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  PreferencesText text(bytes);
  const Preferences values = text.Values();
  const std::string saved = text.Bytes();
  const PreferencesText again(saved);
  if (again.Values() != values || again.Bytes() != saved) std::abort();

  // The last byte picks a change: the trigger, or the steady hand.
  const bool trigger = size > 0 && (data[size - 1] & 1) != 0;
  Preferences expected = values;
  if (trigger) {
    expected.trigger = values.trigger == Trigger::kAlt ? Trigger::kNone : Trigger::kAlt;
    text.Set(kTriggerKey, TriggerName(expected.trigger));
  } else {
    expected.steady = !values.steady;
    text.Set(kSteadyKey, expected.steady ? "on" : "off");
  }
  if (text.Values() != expected || PreferencesText(text.Bytes()).Values() != expected) std::abort();
  return 0;
}
