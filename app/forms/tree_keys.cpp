#include "forms/tree_keys.h"

namespace drovana {

std::string GroupKey(std::int32_t group) { return "UD" + std::to_string(group); }

std::string PatternKey(std::int32_t group, std::int32_t pattern) {
  return GroupKey(group) + "PT" + std::to_string(pattern);
}

std::string ExternalGroupKey(std::int32_t application, std::int32_t group) {
  return "BK" + std::to_string(application) + GroupKey(group);
}

std::string ExternalPatternKey(std::int32_t application, std::int32_t group, std::int32_t pattern) {
  return ExternalGroupKey(application, group) + "PT" + std::to_string(pattern);
}

std::optional<std::int32_t> LeadingNumber(std::string_view text) {
  std::int64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
    if (value > INT32_MAX) return std::nullopt;
  }
  return static_cast<std::int32_t>(value);
}

std::size_t TagPosition(std::string_view key, std::string_view tag) {
  const std::size_t at = key.find(tag);
  return at == std::string_view::npos ? 0 : at + 1;
}

namespace {

// The number read from 1-based position `from` on; a position past the end
// reads as an empty text, 0.
std::optional<std::int32_t> NumberFrom(std::string_view key, std::size_t from) {
  return LeadingNumber(from - 1 < key.size() ? key.substr(from - 1) : std::string_view());
}

std::optional<NodeRef> Ref(std::optional<std::int32_t> application, std::optional<std::int32_t> group,
                           std::optional<std::int32_t> pattern) {
  if (!application || !group || !pattern) return std::nullopt;
  return NodeRef{*application, *group, *pattern};
}

}  // namespace

std::optional<NodeRef> ParseInternalKey(std::string_view key) {
  if (TagPosition(key, "UD") == 0) return std::nullopt;
  const std::size_t pt = TagPosition(key, "PT");
  // The group's digits run from position 3; a pattern's after "PT".
  return Ref(0, NumberFrom(key, 3), pt == 0 ? std::optional<std::int32_t>(0) : NumberFrom(key, pt + 2));
}

std::optional<NodeRef> ParseExternalKey(std::string_view key) {
  const std::size_t ud = TagPosition(key, "UD");
  if (ud == 0) return std::nullopt;
  const std::size_t pt = TagPosition(key, "PT");
  return Ref(NumberFrom(key, 3), NumberFrom(key, ud + 2),
             pt == 0 ? std::optional<std::int32_t>(0) : NumberFrom(key, pt + 2));
}

}  // namespace drovana
