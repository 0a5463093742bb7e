#include "input/pause.h"

#include "common/ascii.h"

namespace drovana {

namespace {

// Iterative wildcard match with one point of return for the last `*`:
// linear in practice, never exponential.
bool Matches(std::string_view pattern, std::string_view text) {
  std::size_t p = 0;
  std::size_t t = 0;
  std::size_t star = std::string_view::npos;
  std::size_t resume = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = t;
    } else if (p < pattern.size() && (pattern[p] == '?' || AsciiLower(pattern[p]) == AsciiLower(text[t]))) {
      ++p;
      ++t;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      t = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace

std::string_view FileNameOf(std::string_view path) {
  const std::size_t slash = path.find_last_of("\\/");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool IsListedProgram(std::string_view entry, std::string_view name) {
  entry = FileNameOf(entry);
  return !entry.empty() && Matches(entry, name);
}

bool IsListed(const Preferences& preferences, std::string_view program) {
  // Nothing told yet is no program at all, not one that `*` stands for.
  if (program.empty()) return false;
  for (const std::string& entry : preferences.ignore) {
    if (IsListedProgram(entry, program)) return true;
  }
  return false;
}

std::optional<std::string> PauseReason(const Preferences& preferences, const FrontWindow& front) {
  if (IsListed(preferences, front.program)) return front.program;
  if (preferences.pauseFullscreen && front.fullscreen) return std::string(kFullScreenReason);
  return std::nullopt;
}

bool WatchesForeground(const Preferences& preferences) {
  return !preferences.ignore.empty() || preferences.pauseFullscreen;
}

}  // namespace drovana
