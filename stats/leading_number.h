#pragma once
#include <optional>
#include <string_view>

namespace drift {

/// The decimal number that text begins with: leading white space skipped, an optional sign,
/// digits with an optional fraction, and an optional exponent ("12", " -3.5e2", "7abc" -> 7).
/// Nothing for text that does not begin with such a number, for hex, "inf" and "nan", and for a
/// value too large for a double; a value too small for one reads as 0.
std::optional<double> leadingNumber(std::string_view text);

}  // namespace drift
