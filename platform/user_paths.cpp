/*
 * Works out two folders: the per-user data folder, which SDL supplies, and the one holding the
 * game's own files. The search for the latter lists candidate places, tests them in order against
 * the markers and stops at the first that has them all, recording each place tried.
 */
#include "platform/user_paths.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace drift {

namespace {

namespace fs = std::filesystem;

bool holdsAll(const fs::path& dir, const std::vector<std::string>& markers) {
    for (const std::string& marker : markers) {
        // With an error code, status does not throw: a marker that cannot be examined has neither
        // accepted type and counts as absent.
        std::error_code ec;
        const fs::file_status status = fs::status(dir / marker, ec);
        if (!fs::is_directory(status) && !fs::is_regular_file(status)) return false;
    }
    return true;
}

// The first line of the build tree's pointer file, or "" when there is none.
std::string sourceRootNamedIn(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    if (!in || !std::getline(in, line)) return "";
    return line;
}

}  // namespace

std::string defaultDataDir() {
    // An empty organisation keeps the folder one level deep: .../driftblock/, not
    // .../driftblock/driftblock/ as earlier versions had it.
    char* path = SDL_GetPrefPath("", "driftblock");
    if (!path) return "";
    std::string dir = path;
    SDL_free(path);
    return dir;
}

GameRoot findGameRoot(const std::vector<std::string>& markers, const std::string& rootOverride,
                      const std::string& programDir) {
    GameRoot found;
    if (!rootOverride.empty()) {
        found.dir = rootOverride;
        // The override is not tested against the markers, so a wrong one still comes back as dir.
        found.looked.push_back(rootOverride);
        return found;
    }
    if (programDir.empty()) return found;
    // Paths are normalised as text, without resolving links: "/usr/games/" gives /usr/games/,
    // /usr/share/driftblock and /usr/share/games/driftblock.
    const fs::path program = fs::path(programDir).lexically_normal();
    // share/games/driftblock is where Debian keeps a game's files beside /usr/games.
    std::vector<fs::path> places = {program, (program / ".." / "share" / "driftblock").lexically_normal(),
                                    (program / ".." / "share" / "games" / "driftblock").lexically_normal()};
    const std::string sourceRoot = sourceRootNamedIn(program / sourceRootFileName);
    if (!sourceRoot.empty()) places.emplace_back(sourceRoot);
    for (const fs::path& place : places) {
        std::string text = place.string();
        while (text.size() > 1 && text.back() == '/') text.pop_back();
        found.looked.push_back(text);
        if (holdsAll(place, markers)) {
            found.dir = text;
            break;
        }
    }
    return found;
}

GameRoot findGameRoot(const std::vector<std::string>& markers) {
    const char* root = std::getenv("DRIFTBLOCK_ROOT");
    char* base = SDL_GetBasePath();
    // SDL may return null here; the text is copied before its buffer is freed.
    const std::string programDir = base ? base : "";
    SDL_free(base);
    return findGameRoot(markers, root ? root : "", programDir);
}

void hideStatusBar() {}

}  // namespace drift
