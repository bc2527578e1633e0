#include <sys/stat.h>

#include "platform/fonts.h"

namespace drift {

// No fontconfig in a browser: the page ships the font file at a fixed place. Under Node the files
// are the machine's own, so Debian's place for the same font is the second choice.
std::optional<std::string> Fonts::findBoldFont() {
    static const char* const places[] = {
        "/fonts/DejaVuSans-Bold.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    };
    for (const char* place : places) {
        struct stat info {};
        if (::stat(place, &info) == 0 && S_ISREG(info.st_mode)) return std::string(place);
    }
    return std::nullopt;
}

}  // namespace drift
