#include <fontconfig/fontconfig.h>
#include <unistd.h>

#include "platform/fonts.h"

namespace drift {

namespace {

// Where Debian's fonts-dejavu-core, the package the game depends on, puts DejaVu Sans Bold.
constexpr const char* packagedBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Asks fontconfig for the bold sans font. Its first use reads the whole font configuration and
// cache, a tenth of the game's start-up.
std::optional<std::string> askFontconfig() {
    if (!FcInit()) return std::nullopt;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:bold"));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::optional<std::string> path;
    FcChar8* file = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
        path = reinterpret_cast<const char*>(file);
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    // The path has been copied; fontconfig's caches are not needed again.
    FcFini();
    return path;
}

}  // namespace

// The game's font where the package put it, found without fontconfig; fontconfig's choice where
// it is not there (another system's layout, or the font package missing).
std::optional<std::string> Fonts::findBoldFont() {
    if (::access(packagedBoldFont, R_OK) == 0) return std::string(packagedBoldFont);
    return askFontconfig();
}

}  // namespace drift
