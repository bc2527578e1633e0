// Statistics text and numbers: the number any text begins with, and the texts the game writes for
// a number, which must read back as the number they stand for.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "stats/leading_number.h"
#include "stats/number_text.h"

namespace {

void checkTexts(double value) {
    const std::string whole = drift::wholeNumberText(value);
    const std::string average = drift::averageText(value);
    if (std::isfinite(value)) drift::twoDecimals(value);
    if (!std::isfinite(value)) return;
    const std::optional<double> wholeBack = drift::leadingNumber(whole);
    const std::optional<double> averageBack = drift::leadingNumber(average);
    if (!wholeBack || !averageBack) std::abort();
    // A count keeps every digit while a double holds it exactly.
    if (value == std::trunc(value) && std::fabs(value) <= drift::maxExactWholeNumber && *wholeBack != value)
        std::abort();
    // Fourteen significant digits: within a relative 1e-13.
    if (std::fabs(*averageBack - value) > 1e-13 * std::fabs(value)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<double> number = drift::leadingNumber(text);
    if (number) {
        if (!std::isfinite(*number)) std::abort();
        checkTexts(*number);
    }
    // The first eight bytes as a double, to reach every value the arithmetic could make.
    if (size >= sizeof(double)) {
        double raw = 0;
        std::memcpy(&raw, data, sizeof raw);
        checkTexts(raw);
    }
    return 0;
}
