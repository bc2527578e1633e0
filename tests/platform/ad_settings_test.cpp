/*
 * Checks how advert settings are read from JSON text and from a path, and what is said when
 * something cannot be used. A table of texts goes through parseAdSettings, which either uses the
 * text, keeping the default for a member it cannot take, or refuses it whole with a ParseError.
 * The second test goes through loadAdSettings, which hands back settings in both of its cases and
 * speaks through warn(). HeardWarnings takes the place of the warning sink, so it has to be alive
 * before the call it listens to.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/ad_client.h"
#include "platform/parse_error.h"
#include "platform/warnings.h"

namespace drift {
namespace {

// Collects what is said through warn() while it lives.
class HeardWarnings {
public:
    // The sink captures this, so the object must stay where it is; hence no copies. lines is
    // declared before previous_ and therefore exists when the sink goes in.
    HeardWarnings() : previous_(setWarningSink([this](const std::string& line) { lines.push_back(line); })) {}
    ~HeardWarnings() { setWarningSink(previous_); }
    HeardWarnings(const HeardWarnings&) = delete;
    HeardWarnings& operator=(const HeardWarnings&) = delete;
    std::vector<std::string> lines;

private:
    std::function<void(const std::string&)> previous_;
};

struct SettingsCase {
    const char* label;
    std::string text;
    AdSettings expected;
    const char* broken;   // nullptr: the file is used; else what the ParseError says after the name
    const char* warning;  // nullptr: nothing is said
};

TEST(AdSettingsFile, KeepsTheDefaultsForWhatItCannotUseAndSaysWhy) {
    const AdSettings defaults{"app", "inter", "banner"};
    const SettingsCase cases[] = {
        {"all",
         R"({"applicationId": "a", "interstitialUnitId": "i", "bannerUnitId": "b"})",
         {"a", "i", "b"},
         nullptr,
         nullptr},
        {"some", R"({"bannerUnitId": "b", "other": 5})", {"app", "inter", "b"}, nullptr, nullptr},
        {"notAString",
         R"({"applicationId": 7, "bannerUnitId": "b"})",
         {"app", "inter", "b"},
         nullptr,
         "adSettings.json: \"applicationId\" must be a string; it is left out"},
        {"notAnObject", "[1, 2]", defaults, ": must hold a JSON object, not array", nullptr},
        {"broken", "{\"applicationId\": ", defaults, ":1: invalid JSON at byte", nullptr},
        {"brokenLater", "{\n  \"applicationId\": \"a\",\n  \"bannerUnitId\": ]\n}", defaults,
         ":3: invalid JSON at byte", nullptr},
        {"empty", "", defaults, ":1: invalid JSON", nullptr},
        {"deep", std::string(10000, '['), defaults, ":1: invalid JSON", nullptr},
    };
    for (const SettingsCase& c : cases) {
        HeardWarnings heard;
        // A throw leaves got untouched, so a refused row is compared with the defaults.
        AdSettings got = defaults;
        try {
            got = parseAdSettings(c.text, "adSettings.json", defaults);
            EXPECT_EQ(c.broken, nullptr) << c.label << ": used a file it should refuse";
        } catch (const ParseError& e) {
            const std::string message = e.what();
            ASSERT_NE(c.broken, nullptr) << c.label << ": " << message;
            // rfind from position 0 asks whether the message starts so: "adSettings.json:3:
            // invalid JSON at byte" for a stray bracket on the third line, with the byte left
            // open.
            EXPECT_EQ(message.rfind(std::string("adSettings.json") + c.broken, 0), 0u) << c.label << ": " << message;
            EXPECT_NE(message.find("; the advert settings there are not used"), std::string::npos) << message;
        }
        EXPECT_EQ(got.applicationId, c.expected.applicationId) << c.label;
        EXPECT_EQ(got.interstitialUnitId, c.expected.interstitialUnitId) << c.label;
        EXPECT_EQ(got.bannerUnitId, c.expected.bannerUnitId) << c.label;
        // The whole vector is compared, so a second warning fails the row too.
        if (c.warning) EXPECT_EQ(heard.lines, std::vector<std::string>{c.warning}) << c.label;
        else EXPECT_TRUE(heard.lines.empty()) << c.label << ": " << heard.lines.front();
    }
}

TEST(AdSettingsFile, AMissingFileIsNoProblemAndAnUnusableOneIsSaidOnce) {
    HeardWarnings heard;
    const AdSettings got = loadAdSettings("/nonexistent/adSettings.json", AdSettings{"a", "b", "c"});
    EXPECT_EQ(got.applicationId, "a");
    EXPECT_TRUE(heard.lines.empty());
    // Reading /dev/zero would never come to an end, so it has to be recognised by its kind.
    const AdSettings fromDevice = loadAdSettings("/dev/zero", AdSettings{"a", "b", "c"});
    EXPECT_EQ(fromDevice.bannerUnitId, "c");
    ASSERT_EQ(heard.lines.size(), 1u);
    EXPECT_NE(heard.lines[0].find("/dev/zero (is a device)"), std::string::npos) << heard.lines[0];
}

}  // namespace
}  // namespace drift
