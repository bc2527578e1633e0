#pragma once
// Names for the cases of parameterised tests, so that each reads in ctest's list and in a failure
// as what it is ("Points/LetterboxPoints.WindowPixelMapsIntoContentUnits/window960x740At44x530")
// instead of its index or its bytes.
#include <cctype>
#include <cmath>
#include <string>
#include <string_view>

namespace drift::testing {

/// A test name made of a description: letters and digits are kept, and every run of anything else
/// starts a new word ("half a unit in past the left edge" -> "halfAUnitInPastTheLeftEdge"). A
/// minus sign before a digit reads "minus"; an empty description is "empty".
inline std::string caseName(std::string_view text) {
    std::string name;
    bool newWord = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (std::isalnum(c)) {
            name += newWord && !name.empty() ? static_cast<char>(std::toupper(c)) : static_cast<char>(c);
            newWord = false;
        } else {
            if (c == '-' && i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1])))
                name += name.empty() ? "minus" : "Minus";
            newWord = true;
        }
    }
    return name.empty() ? "empty" : name;
}

/// A whole number for a test name: "45", "minus45".
inline std::string numberName(double value) {
    const long long whole = std::llround(value);
    return whole < 0 ? "minus" + std::to_string(-whole) : std::to_string(whole);
}

}  // namespace drift::testing
