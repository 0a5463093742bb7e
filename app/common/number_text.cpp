#include "common/number_text.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace drovana {

std::string FormatDouble(double value) {
  // to_chars ignores the locale, unlike printf.
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
  return std::string(buffer, result.ptr);
}

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Walks a text while skipping blanks, so that "1 2 3" reads as 123.
class BlankSkipper {
 public:
  explicit BlankSkipper(std::string_view text) : text_(text) { Skip(); }
  bool AtEnd() const { return pos_ >= text_.size(); }
  char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }
  void Advance() {
    ++pos_;
    Skip();
  }
  std::size_t Position() const { return pos_; }
  void Rewind(std::size_t pos) { pos_ = pos; }

 private:
  void Skip() {
    while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
  }
  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace

NumberScan ScanNumber(std::string_view text) {
  BlankSkipper in(text);
  std::string number;  // the number without blanks, in from_chars' syntax
  if (in.Peek() == '-') {
    number += '-';
    in.Advance();
  } else if (in.Peek() == '+') {
    in.Advance();
  }

  // The decimal exponent of the first significant digit, to tell an
  // overflow from an underflow when the value does not fit.
  long long magnitude = 0;
  bool significant = false;
  bool digits = false;
  while (IsDigit(in.Peek())) {
    if (in.Peek() != '0') significant = true;
    if (significant) ++magnitude;
    digits = true;
    number += in.Peek();
    in.Advance();
  }
  if (in.Peek() == '.') {
    number += '.';
    in.Advance();
    while (IsDigit(in.Peek())) {
      if (!significant) {
        if (in.Peek() != '0') {
          significant = true;
        } else {
          --magnitude;
        }
      }
      digits = true;
      number += in.Peek();
      in.Advance();
    }
  }

  NumberScan scan;
  if (!digits) {
    scan.complete = number.empty() && in.AtEnd();
    return scan;
  }
  scan.digits = true;

  const std::size_t beforeExponent = in.Position();
  const char marker = in.Peek();
  if (marker == 'e' || marker == 'E' || marker == 'd' || marker == 'D') {
    in.Advance();
    std::string exponent = "e";
    if (in.Peek() == '-' || in.Peek() == '+') {
      exponent += in.Peek();
      in.Advance();
    }
    long long exponentValue = 0;
    if (IsDigit(in.Peek())) {
      while (IsDigit(in.Peek())) {
        exponentValue = std::min(exponentValue * 10 + (in.Peek() - '0'), 1'000'000'000LL);
        exponent += in.Peek();
        in.Advance();
      }
      number += exponent;
      magnitude += exponent[1] == '-' ? -exponentValue : exponentValue;
    } else {
      in.Rewind(beforeExponent);  // "2e" or "2E+" is the number 2 and a letter
    }
  }
  scan.complete = in.AtEnd();

  double value = 0;
  const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
  if (result.ec == std::errc::result_out_of_range) {
    if (magnitude > 0) {
      scan.overflow = true;
    }
    return scan;  // an underflow reads as 0
  }
  scan.value = value;
  return scan;
}

std::optional<std::int32_t> ReadInt32(std::string_view text) {
  const NumberScan scan = ScanNumber(text);
  if (scan.overflow) return std::nullopt;
  // The default rounding mode rounds halves to the even neighbour.
  const double rounded = std::nearbyint(scan.value);
  if (rounded < -2147483648.0 || rounded > 2147483647.0) return std::nullopt;
  return static_cast<std::int32_t>(rounded);
}

namespace {

std::string NumberLine(std::string digits) {
  if (digits == "-0") digits = "0";
  // "0.12" is written ".12", "-0.05" "-.05".
  if (digits.rfind("0.", 0) == 0) {
    digits.erase(0, 1);
  } else if (digits.rfind("-0.", 0) == 0) {
    digits.erase(1, 1);
  }
  for (char& c : digits) {
    if (c == 'e') c = 'E';
  }
  return (digits[0] == '-' ? "" : " ") + digits + " ";
}

std::string GeneralDigits(double value, int precision) {
  char buffer[48];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, precision);
  return std::string(buffer, result.ptr);
}

std::string ShortestDigits(float value) {
  char buffer[48];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace

std::string FormatNumberLine(std::int32_t value) { return NumberLine(std::to_string(value)); }
std::string FormatNumberLine(double value) { return NumberLine(GeneralDigits(value, 15)); }
std::string FormatNumberLine(float value) { return NumberLine(ShortestDigits(value)); }

}  // namespace drovana
