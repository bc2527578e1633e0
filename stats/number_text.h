#pragma once
#include <string>

namespace drift {

/// The largest whole number below which a double holds every whole number exactly (2^53).
inline constexpr double maxExactWholeNumber = 9007199254740992.0;

/// A statistic that is a count or a percentage, as its file holds it: all the digits of a whole
/// number up to maxExactWholeNumber in size ("0", "12", "1234567890123456"), otherwise up to 14
/// significant digits ("%.14g").
std::string wholeNumberText(double value);

/// The average percentage as its file holds it: up to 14 significant digits, no trailing zeros,
/// as "%.14g" writes it (7.5 -> "7.5", 20/3 -> "6.6666666666667").
std::string averageText(double value);

/// Fixed point with two decimals, rounded, as "%.2f" writes it (7.5 -> "7.50", 20/3 -> "6.67").
std::string twoDecimals(double value);

}  // namespace drift
