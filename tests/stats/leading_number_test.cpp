// The rule by which the statistics read a number from the text of their file.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "stats/leading_number.h"

namespace drift {
namespace {

// The label is kept apart from the text because the text may hold NUL or non-ASCII bytes, which
// can't go into a test name. The text is a std::string, not a C string, so that bytes after a NUL
// survive: "12\0junk" is built with its length of 7.
struct NumberCase {
    const char* label;
    std::string text;
    // An empty optional means the text gives no number at all, which is a different answer from 0:
    // "1e-400" underflows to 0, while "1e400" is no number.
    std::optional<double> expected;
};

std::ostream& operator<<(std::ostream& out, const NumberCase& c) {
    return out << c.label;
}

class LeadingNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(LeadingNumberTest, ReadsTheNumberTheTextBeginsWith) {
    const NumberCase& c = GetParam();
    const std::optional<double> number = leadingNumber(c.text);
    // A fatal assertion, because the next step dereferences the result: going on after a mismatch
    // could read an empty optional. When both sides are empty the case ends here.
    ASSERT_EQ(number.has_value(), c.expected.has_value()) << "text \"" << c.text << "\"";
    if (c.expected) {
        EXPECT_DOUBLE_EQ(*number, *c.expected);
    }
}

// 400 digits lie far above the largest double, about 1.8e308, although each character is a plain
// digit. The reader must report no number instead of infinity.
const std::string manyNines(400, '9');

// An exponent counts only with digits behind it, so "5e+x" is 5. Hexadecimal, "inf" and "nan" are
// refused whole: "0x10" doesn't fall back to the 0 it begins with. In "nulFirst" the literal is
// split after "\0", since "\012" would be one octal escape, a line break.
INSTANTIATE_TEST_SUITE_P(
    Cases, LeadingNumberTest,
    ::testing::Values(NumberCase{"whole", "12", 12}, NumberCase{"zero", "0", 0}, NumberCase{"negative", "-5", -5},
                      NumberCase{"plusSign", "+3", 3}, NumberCase{"fraction", "7.5", 7.5},
                      NumberCase{"noIntegerPart", ".5", 0.5}, NumberCase{"trailingPoint", "5.", 5},
                      NumberCase{"exponent", "1e3", 1000}, NumberCase{"negativeExponent", "2.5E-1", 0.25},
                      NumberCase{"fourteenDigits", "6.6666666666667", 6.6666666666667},
                      NumberCase{"exponentWithoutDigits", "5e", 5}, NumberCase{"exponentSignWithoutDigits", "5e+x", 5},
                      NumberCase{"leadingBlanks", " \t\r\n\v\f42", 42}, NumberCase{"leadingZeros", "00042", 42},
                      NumberCase{"lineBreakAfter", "100\n", 100}, NumberCase{"junkAfter", "12abc", 12},
                      NumberCase{"commaAfter", "1,5", 1}, NumberCase{"nulAfter", std::string("12\0junk", 7), 12},
                      NumberCase{"tiny", "1e-400", 0}, NumberCase{"tinyWithLeadingZeros", "0.0001e-400", 0},
                      NumberCase{"zeroWithHugeExponent", "0e999999", 0}, NumberCase{"empty", "", std::nullopt},
                      NumberCase{"blanksOnly", "   ", std::nullopt}, NumberCase{"word", "abc", std::nullopt},
                      NumberCase{"pointOnly", ".", std::nullopt}, NumberCase{"signOnly", "-", std::nullopt},
                      NumberCase{"twoSigns", "+-1", std::nullopt}, NumberCase{"hex", "0x10", std::nullopt},
                      NumberCase{"negativeHex", "-0X1p3", std::nullopt}, NumberCase{"inf", "inf", std::nullopt},
                      NumberCase{"negativeInfinity", "-infinity", std::nullopt}, NumberCase{"nan", "nan", std::nullopt},
                      NumberCase{"hugeDigits", manyNines, std::nullopt},
                      NumberCase{"hugeExponent", "1e400", std::nullopt},
                      NumberCase{"hugeNegative", "-1e999999999999999999999", std::nullopt},
                      NumberCase{"binary", std::string("\0\xff\x01\x80", 4), std::nullopt},
                      NumberCase{"nulFirst",
                                 std::string("\0"
                                             "12",
                                             3),
                                 std::nullopt},
                      NumberCase{"arabicIndicDigit", "\xd9\xa3", std::nullopt}),
    [](const ::testing::TestParamInfo<NumberCase>& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace drift
