#pragma once

#include <string>

namespace drovana {

// The text of a double wherever the program shows one: the shortest general
// form with at most 15 significant digits, always with a point as the
// decimal separator (0.12, -0.05, 3.14159265358979, 1e-05).
std::string FormatDouble(double value);

}  // namespace drovana
