// Numbers as text: how the program shows them, how its files write them,
// and the one reader for files and typed text alike.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace drovana {

// The text of a double wherever the program shows one: the shortest general
// form with at most 15 significant digits, always with a point as the
// decimal separator (0.12, -0.05, 3.14159265358979, 1e-05).
std::string FormatDouble(double value);

// What the reader found at the start of a text.
struct NumberScan {
  double value = 0;       // 0 when the text does not begin with a number
  bool digits = false;    // a number was found
  bool complete = false;  // nothing but blanks follows it
  bool overflow = false;  // too large for a double; value is 0
};

// Reads a decimal number the forgiving way: blanks anywhere are ignored, a
// sign may lead, a point is the only decimal separator, an exponent (E or
// D) may follow, and reading stops at the first character that cannot
// continue the number ("0.5rad" is 0.5, "abc" is 0).
NumberScan ScanNumber(std::string_view text);

// The scanned value rounded to the nearest whole number, halves to even;
// nullopt when it does not fit 32 bits.
std::optional<std::int32_t> ReadInt32(std::string_view text);

// Number lines of the program's files: a blank or a minus sign, the digits,
// a blank (" 3 ", "-5 "). Fractions drop the zero before the point
// (" .12 ", "-.05 "); integral values have no point; tiny or huge values
// take an exponent (" 1E-05 ").
std::string FormatNumberLine(std::int32_t value);
std::string FormatNumberLine(double value);
// Single precision takes as many digits as it needs to read back exactly,
// at most 9.
std::string FormatNumberLine(float value);

}  // namespace drovana
