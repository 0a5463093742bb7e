// Any bytes as a pattern's "Act On": no crash, no hang; keys that parse
// are written back to text that parses to the same keys, and their plan,
// played on a keyboard with some keys held, presses no key that is down,
// releases none that is up, and leaves the keyboard as it found it; what
// the editor says of it never fails.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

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
  // The last byte picks which of the holdable keys are held.
  std::vector<Key> held;
  const std::span<const Key> holdable = HoldableKeys();
  for (std::size_t i = 0; i < holdable.size(); ++i) {
    if ((data[size - 1] >> i) & 1) held.push_back(holdable[i]);
  }
  const auto index = [](Key key) { return key.code | (key.extended ? 0x100 : 0); };
  std::map<int, bool> down;
  for (const Key& key : held) down[index(key)] = true;
  const std::map<int, bool> before = down;
  for (const KeyEvent& event : KeystrokePlan(action.chords, held)) {
    bool& state = down[index(event.key)];
    if (state == !event.up) std::abort();  // pressed while down, or released while up
    state = !event.up;
  }
  std::erase_if(down, [&before](const auto& entry) { return !entry.second && !before.contains(entry.first); });
  if (down != before) std::abort();
  return 0;
}
