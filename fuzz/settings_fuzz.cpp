// The advert settings file: any bytes either give settings (a key that is no string keeps its
// default and is said in one short line) or are refused with a short ParseError that changes
// nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "runtime/ad_client.h"
#include "platform/parse_error.h"
#include "platform/warnings.h"

namespace {
void checkLine(const std::string& line) {
    if (line.find('\n') != std::string::npos || line.size() > 400) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (drift::setWarningSink(checkLine), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const drift::AdSettings defaults{"app", "interstitial", "banner"};
    try {
        drift::parseAdSettings(text, "adSettings.json", defaults);
    } catch (const drift::ParseError& e) {
        checkLine(e.what());
    }
    return 0;
}
