#include "common/number_text.h"

#include <charconv>

namespace drovana {

std::string FormatDouble(double value) {
  // to_chars ignores the locale, unlike printf.
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
  return std::string(buffer, result.ptr);
}

}  // namespace drovana
