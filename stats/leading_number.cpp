#include "stats/leading_number.h"

#include <cmath>
#include <system_error>

#include <fast_float/fast_float.h>

namespace drift {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The C locale's white space, spelled out so that no locale can change what a file means.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

std::optional<double> leadingNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

    // Hex is not a decimal number, even though it begins with the digit 0.
    if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) return std::nullopt;

    const std::size_t start = i;
    std::size_t digits = 0;
    // Decimal exponent of the first significant digit, before the written exponent: tells an
    // overflow from an underflow when the value is out of range.
    long long magnitude = 0;
    bool seenSignificant = false;
    while (i < text.size() && isDigit(text[i])) {
        if (text[i] != '0') seenSignificant = true;
        if (seenSignificant) ++magnitude;
        ++digits;
        ++i;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i])) {
            if (!seenSignificant) {
                if (text[i] != '0') seenSignificant = true;
                else --magnitude;
            }
            ++digits;
            ++i;
        }
    }
    if (digits == 0) return std::nullopt;

    // The exponent counts only when digits follow it: "5e" and "5e+" read as 5.
    long long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        bool negativeExponent = false;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) negativeExponent = text[j++] == '-';
        if (j < text.size() && isDigit(text[j])) {
            while (j < text.size() && isDigit(text[j])) {
                if (exponent < 1000000000) exponent = exponent * 10 + (text[j] - '0');
                ++j;
            }
            if (negativeExponent) exponent = -exponent;
            i = j;
        }
    }

    double value = 0;
    const char* first = text.data() + start;
    const char* last = text.data() + i;
    // fast_float rounds correctly on every target, so a file reads as the same value whatever C
    // library the game was built with. Depending on its version it reports a value out of range
    // or gives the infinity or zero it rounds to; both mean the same here.
    const auto [end, error] = fast_float::from_chars(first, last, value, fast_float::chars_format::general);
    if (error == std::errc::result_out_of_range || (error == std::errc() && !std::isfinite(value))) {
        if (magnitude + exponent > 0) return std::nullopt;  // too large: would be infinity
        value = 0;
    } else if (error != std::errc() || end != last) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

}  // namespace drift
