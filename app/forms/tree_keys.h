// The keys of the main window's tree nodes, which say where each node's
// record lives: "UD3" is internal group 3, "UD3PT12" its pattern 12,
// "BK1UD2" group 2 of external application 1 and "BK1UD2PT4" its pattern 4.
// Indices are the library's 1-based ones.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace drovana {

std::string GroupKey(std::int32_t group);
std::string PatternKey(std::int32_t group, std::int32_t pattern);
std::string ExternalGroupKey(std::int32_t application, std::int32_t group);
std::string ExternalPatternKey(std::int32_t application, std::int32_t group, std::int32_t pattern);

// The decimal digits at the start of `text`, ignoring what follows ("12PT3"
// reads 12); 0 when it does not start with a digit; nullopt when the digits
// do not fit 32 bits.
std::optional<std::int32_t> LeadingNumber(std::string_view text);

// The 1-based position of the first `tag` in `key`; 0 when absent.
std::size_t TagPosition(std::string_view key, std::string_view tag);

// What a key names. Application 0 is the internal library; pattern 0 the
// group itself.
struct NodeRef {
  std::int32_t application = 0;
  std::int32_t group = 0;
  std::int32_t pattern = 0;
  friend bool operator==(const NodeRef&, const NodeRef&) = default;
};

// Reads a key of the internal view ("UD" first) or of the external view
// ("BK" first). nullopt for a key without "UD", or with a number that does
// not fit.
std::optional<NodeRef> ParseInternalKey(std::string_view key);
std::optional<NodeRef> ParseExternalKey(std::string_view key);

}  // namespace drovana
