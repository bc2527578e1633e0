#include "stats/number_text.h"

#include <cmath>

#include <fmt/format.h>

namespace drift {

// {fmt} writes numbers as printf does in the C locale (it never reads the locale unless asked),
// so a locale set by a library can never turn "7.5" into "7,5" in a file, and every build of the
// game, whatever its C library, writes the same text for the same value.

std::string wholeNumberText(double value) {
    if (value == 0) return "0";  // also -0, which a file should never hold
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15)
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
