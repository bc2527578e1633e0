#include "stats/number_text.h"

#include <charconv>
#include <cmath>

namespace drift {

namespace {

// to_chars formats as printf does in the C locale, so a locale set by a library can never turn
// "7.5" into "7,5" in a file. The buffer holds the longest fixed-point double (309 digits).
std::string format(double value, std::chars_format style, int precision) {
    char buffer[512];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, style, precision);
    if (result.ec != std::errc()) return "0";
    return std::string(buffer, result.ptr);
}

}  // namespace

std::string wholeNumberText(double value) {
    if (value == 0) return "0";  // also -0, which a file should never hold
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15)
        return format(value, std::chars_format::fixed, 0);
    return averageText(value);
}

std::string averageText(double value) {
    return format(value, std::chars_format::general, 14);
}

std::string twoDecimals(double value) {
    return format(value, std::chars_format::fixed, 2);
}

}  // namespace drift
