#include "library/preferences.h"

#include <array>
#include <utility>

#include "common/ascii.h"

namespace drovana {

namespace {

constexpr std::array<std::pair<Trigger, std::string_view>, 8> kTriggers = {{
    {Trigger::kNone, "none"},
    {Trigger::kRight, "right"},
    {Trigger::kMiddle, "middle"},
    {Trigger::kX1, "x1"},
    {Trigger::kX2, "x2"},
    {Trigger::kCtrl, "ctrl"},
    {Trigger::kShift, "shift"},
    {Trigger::kAlt, "alt"},
}};

}  // namespace

std::string_view TriggerName(Trigger trigger) {
  for (const auto& [value, name] : kTriggers) {
    if (value == trigger) return name;
  }
  return "none";
}

std::optional<Trigger> ParseTrigger(std::string_view text) {
  const std::string lower = AsciiLower(TrimBlanks(text));
  for (const auto& [value, name] : kTriggers) {
    if (name == lower) return value;
  }
  return std::nullopt;
}

bool IsMouseButton(Trigger trigger) {
  return trigger == Trigger::kRight || trigger == Trigger::kMiddle || trigger == Trigger::kX1 ||
         trigger == Trigger::kX2;
}

bool IsListKey(std::string_view key) { return AsciiLower(TrimBlanks(key)) == kIgnoreKey; }

namespace {

bool SameText(std::string_view a, std::string_view b) { return AsciiLower(TrimBlanks(a)) == AsciiLower(TrimBlanks(b)); }

std::optional<bool> OnOff(std::string_view value) {
  const std::string word = AsciiLower(TrimBlanks(value));
  if (word == "on") return true;
  if (word == "off") return false;
  return std::nullopt;
}

}  // namespace

bool ApplyPreference(Preferences& preferences, std::string_view key, std::string_view value) {
  const std::string lower = AsciiLower(TrimBlanks(key));
  const Preferences defaults;
  if (lower == kIgnoreKey) {
    const std::string_view name = TrimBlanks(value);
    if (name.empty()) return true;
    for (const std::string& listed : preferences.ignore) {
      if (SameText(listed, name)) return true;
    }
    preferences.ignore.emplace_back(name);
    return true;
  }
  if (lower == kPauseFullscreenKey) {
    preferences.pauseFullscreen = OnOff(value).value_or(defaults.pauseFullscreen);
    return true;
  }
  if (lower == kTriggerKey) {
    preferences.trigger = ParseTrigger(value).value_or(defaults.trigger);
    return true;
  }
  if (lower == kSteadyKey) {
    preferences.steady = OnOff(value).value_or(defaults.steady);
    return true;
  }
  if (lower == kHintKey) {
    preferences.hint = OnOff(value).value_or(defaults.hint);
    return true;
  }
  if (lower == kTrailKey) {
    preferences.trail = OnOff(value).value_or(defaults.trail);
    return true;
  }
  return false;
}

bool RemovePreference(Preferences& preferences, std::string_view key, std::string_view value) {
  if (!IsListKey(key)) return false;
  std::erase_if(preferences.ignore, [value](const std::string& listed) { return SameText(listed, value); });
  return true;
}

PreferencesText::Line PreferencesText::Parse(std::string text) {
  Line line{std::move(text), {}, {}};
  const std::string_view trimmed = TrimBlanks(line.text);
  if (trimmed.empty() || trimmed.front() == '#' || trimmed.front() == ';') return line;
  const std::size_t equals = trimmed.find('=');
  if (equals == std::string_view::npos) return line;
  line.key = AsciiLower(TrimBlanks(trimmed.substr(0, equals)));
  line.value = std::string(TrimBlanks(trimmed.substr(equals + 1)));
  return line;
}

PreferencesText::PreferencesText(std::string_view bytes) {
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    std::string_view text = bytes.substr(0, end);
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    lines_.push_back(Parse(std::string(text)));
    if (end == std::string_view::npos) break;
    bytes.remove_prefix(end + 1);
  }
}

Preferences PreferencesText::Values() const {
  Preferences preferences;
  for (const Line& line : lines_) {
    if (!line.key.empty()) ApplyPreference(preferences, line.key, line.value);
  }
  return preferences;
}

void PreferencesText::Set(std::string_view key, std::string_view value) {
  const std::string lower = AsciiLower(TrimBlanks(key));
  if (IsListKey(lower)) {
    lines_.push_back(Parse(lower + "=" + std::string(value)));
    return;
  }
  for (auto line = lines_.rbegin(); line != lines_.rend(); ++line) {
    if (line->key != lower) continue;
    // The key as the user wrote it, with the new value.
    const std::string_view written = TrimBlanks(std::string_view(line->text).substr(0, line->text.find('=')));
    *line = Parse(std::string(written) + "=" + std::string(value));
    return;
  }
  lines_.push_back(Parse(lower + "=" + std::string(value)));
}

void PreferencesText::Remove(std::string_view key, std::string_view value) {
  const std::string lower = AsciiLower(TrimBlanks(key));
  std::erase_if(lines_, [&](const Line& line) { return line.key == lower && SameText(line.value, value); });
}

std::string PreferencesText::Bytes() const {
  std::string bytes;
  for (const Line& line : lines_) bytes += line.text + "\r\n";
  return bytes;
}

void PreferencesStore::Load(FileStore& files) {
  const ReadResult read = files.Read(kPreferencesFile);
  *this = {};
  if (read.status == ReadResult::Status::kFailed) {
    unreadable = read.reason;
    return;
  }
  text = PreferencesText(read.bytes);
  values = text.Values();
}

bool PreferencesStore::Set(std::string_view key, std::string_view value) {
  const std::size_t listed = values.ignore.size();
  if (!ApplyPreference(values, key, value)) return false;
  // A list's value listed already, or empty, needs no line of its own.
  if (IsListKey(key) && values.ignore.size() == listed) return true;
  text.Set(key, value);
  return true;
}

bool PreferencesStore::Remove(std::string_view key, std::string_view value) {
  if (!RemovePreference(values, key, value)) return false;
  text.Remove(key, value);
  return true;
}

std::string PreferencesStore::Save(FileStore& files) const {
  if (!unreadable.empty()) return unreadable;
  return files.Write(kPreferencesFile, text.Bytes());
}

}  // namespace drovana
