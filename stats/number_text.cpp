#include "stats/number_text.h"

#include <cmath>

#include <fmt/format.h>

namespace drift {

// {fmt} writes numbers as printf does in the C locale (it never reads the locale unless asked),
// so a locale set by a library can never turn "7.5" into "7,5" in a file, and every build of the
// game, whatever its C library, writes the same text for the same value.

std::string wholeNumberText(double value) {
    if (value == 0) return "0";  // also -0, which a file should never hold
    // Up to 2^53 a double holds every whole number exactly, so a count keeps all its digits and
    // reads back as the same number; beyond, it can no longer count by one anyway.
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) <= maxExactWholeNumber)
        return fmt::format("{:.0f}", value);
    return averageText(value);
}

std::string averageText(double value) {
    return fmt::format("{:.14g}", value);
}

std::string twoDecimals(double value) {
    return fmt::format("{:.2f}", value);
}

}  // namespace drift
