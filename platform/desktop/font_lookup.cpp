/*
 * Asks fontconfig for the font file that best matches a bold sans-serif, giving nullopt when the
 * library cannot start or names no file.
 */
#include <fontconfig/fontconfig.h>

#include "platform/fonts.h"

namespace drift {

std::optional<std::string> Fonts::findBoldFont() {
    if (!FcInit()) return std::nullopt;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:bold"));
    // Both substitutions must precede FcFontMatch, which expects a completed pattern.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::optional<std::string> path;
    FcChar8* file = nullptr;
    // file points into match, so it is copied before match is destroyed.
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
        path = reinterpret_cast<const char*>(file);
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    // The path has been copied; fontconfig's caches are not needed again.
    FcFini();
    return path;
}

}  // namespace drift
