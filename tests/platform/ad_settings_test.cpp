/*
 * Pins how ad settings fall back to given defaults, field by field, and how the reason comes back
 * in a problem string. The first test feeds a table of texts straight to parseAdSettings, so that
 * no file is needed, and the second goes through loadAdSettings with real paths.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/ad_client.h"

namespace drift {
namespace {

struct SettingsCase {
    const char* label;
    std::string text;
    AdSettings expected;
    // A fragment looked for anywhere in the message, so the rest of the wording may change freely.
    const char* problem;  // nullptr: none
};

TEST(AdSettingsFile, KeepsTheDefaultsForWhatItCannotUseAndSaysWhy) {
    const AdSettings defaults{"app", "inter", "banner"};
    const SettingsCase cases[] = {
        {"all", R"({"applicationId": "a", "interstitialUnitId": "i", "bannerUnitId": "b"})", {"a", "i", "b"}, nullptr},
        {"some", R"({"bannerUnitId": "b", "other": 5})", {"app", "inter", "b"}, nullptr},
        {"notAString", R"({"applicationId": 7, "bannerUnitId": "b"})", {"app", "inter", "b"}, "must be a string"},
        {"notAnObject", "[1, 2]", defaults, "must hold a JSON object, not array"},
        {"broken", "{\"applicationId\": ", defaults, "invalid JSON at byte"},
        {"empty", "", defaults, "invalid JSON"},
        {"deep", std::string(10000, '['), defaults, "invalid JSON"},
    };
    for (const SettingsCase& c : cases) {
        std::string problem;
        const AdSettings got = parseAdSettings(c.text, "adSettings.json", defaults, &problem);
        EXPECT_EQ(got.applicationId, c.expected.applicationId) << c.label;
        EXPECT_EQ(got.interstitialUnitId, c.expected.interstitialUnitId) << c.label;
        EXPECT_EQ(got.bannerUnitId, c.expected.bannerUnitId) << c.label;
        if (c.problem) {
            // With a start position of 0, rfind can match only at the very beginning, so the
            // message has to open with the file name passed in.
            EXPECT_EQ(problem.rfind("adSettings.json: ", 0), 0u) << c.label << ": " << problem;
            EXPECT_NE(problem.find(c.problem), std::string::npos) << c.label << ": " << problem;
        } else {
            EXPECT_EQ(problem, "") << c.label;
        }
    }
}

TEST(AdSettingsFile, AMissingFileIsNoProblem) {
    std::string problem;
    const AdSettings got = loadAdSettings("/nonexistent/adSettings.json", AdSettings{"a", "b", "c"}, &problem);
    EXPECT_EQ(got.applicationId, "a");
    EXPECT_EQ(problem, "");
    // The string is still empty here, as just checked, so the text found below comes from this
    // call. /dev/zero exists but has no end, so reading it to the end would never finish.
    const AdSettings fromDevice = loadAdSettings("/dev/zero", AdSettings{"a", "b", "c"}, &problem);
    EXPECT_EQ(fromDevice.bannerUnitId, "c");
    EXPECT_NE(problem.find("/dev/zero (is a device)"), std::string::npos) << problem;
}

}  // namespace
}  // namespace drift
