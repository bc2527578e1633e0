// driftblock-planner: the autoplayer's search, started by planAutoplay in a program of its own.
// Every look-ahead of the search is a fork of this process; a process that maps only what a
// headless game needs forks in a fraction of the time the whole game takes. It speaks to the
// process that started it through the two pipes whose descriptors it is given, exactly as the
// search does when it runs in a fork of that process.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "autoplay/autoplayer.h"

namespace {

bool number(const char* text, unsigned long long& out) {
    char* end = nullptr;
    out = std::strtoull(text, &end, 10);
    return end != text && *end == '\0';
}

int usage() {
    std::fprintf(stderr,
                 "usage: driftblock-planner --root DIR --mode normal|blind --jobs N --budget N --seed N "
                 "--result-fd FD --lifeline-fd FD [--progress]\n"
                 "(started by driftblock --autoplay; not meant to be run by hand)\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    drift::AutoplayOptions options;
    unsigned long long jobs = 0, budget = 0, seed = 0, resultFd = 0, lifelineFd = 0;
    bool haveRoot = false, haveMode = false, haveJobs = false, haveBudget = false, haveSeed = false;
    bool haveResult = false, haveLifeline = false, progress = false;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--progress") {
            progress = true;
            continue;
        }
        if (i + 1 >= argc) return usage();
        const char* value = argv[++i];
        if (option == "--root") {
            options.rootDir = value;
            haveRoot = true;
        } else if (option == "--mode") {
            const std::optional<drift::PlayMode> mode = drift::parseAutoplayMode(value);
            if (!mode) return usage();
            options.mode = *mode;
            haveMode = true;
        } else if (option == "--jobs") {
            haveJobs = number(value, jobs) && jobs >= 1 && jobs <= 64;
        } else if (option == "--budget") {
            haveBudget = number(value, budget);
        } else if (option == "--seed") {
            haveSeed = number(value, seed);
        } else if (option == "--result-fd") {
            haveResult = number(value, resultFd) && resultFd <= 1024;
        } else if (option == "--lifeline-fd") {
            haveLifeline = number(value, lifelineFd) && lifelineFd <= 1024;
        } else {
            return usage();
        }
    }
    if (!(haveRoot && haveMode && haveJobs && haveBudget && haveSeed && haveResult && haveLifeline)) return usage();
    options.jobs = static_cast<int>(jobs);
    options.frameBudget = budget;
    options.seed = seed;
    // The lines themselves travel back through the result pipe; this only says they are wanted.
    if (progress) options.progress = [](const std::string&) {};
    drift::runAutoplaySearch(options, static_cast<int>(resultFd), static_cast<int>(lifelineFd));
}
