// Any bytes as a pattern's "Act On": no crash, no hang; keys that parse
// are written back to text that parses to the same keys, and their plan
// releases every key it presses; what the editor says of it never fails.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

#include "actions/action_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace drovana;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const Action action = ParseAction(text);
  DescribeAction(text);
  if (action.kind == Action::Kind::kCommandLine || action.kind == Action::Kind::kOpen) {
    if (action.text != text) std::abort();
  }
  if (action.kind != Action::Kind::kKeys) return 0;
  if (action.chords.empty()) std::abort();
  const Action again = ParseAction("keys:" + ChordsText(action.chords));
  if (again.kind != Action::Kind::kKeys || again.chords != action.chords) std::abort();
  // With the first holdable key held, as a trigger key is: every key ends
  // where it began.
  const Key held[] = {HoldableKeys()[0]};
  std::map<std::uint16_t, int> down;
  for (const KeyEvent& event : KeystrokePlan(action.chords, held)) {
    down[static_cast<std::uint16_t>(event.key.code | (event.key.extended ? 0x100 : 0))] += event.up ? -1 : 1;
  }
  for (const auto& [key, count] : down) {
    if (count != 0) std::abort();
  }
  return 0;
}
