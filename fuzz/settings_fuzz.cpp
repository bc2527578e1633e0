// The advert settings file: any bytes give settings (the defaults where the file holds nothing
// usable) and at most one short problem line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/ad_client.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const drift::AdSettings defaults{"app", "interstitial", "banner"};
    std::string problem;
    const drift::AdSettings settings = drift::parseAdSettings(text, "adSettings.json", defaults, &problem);
    if (problem.find('\n') != std::string::npos || problem.size() > 400) std::abort();
    // A file that is no JSON object changes nothing.
    if (!problem.empty() && problem.find("must be a string") == std::string::npos &&
        (settings.applicationId != defaults.applicationId || settings.bannerUnitId != defaults.bannerUnitId ||
         settings.interstitialUnitId != defaults.interstitialUnitId))
        std::abort();
    return 0;
}
