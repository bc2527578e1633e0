// Input scripts: any bytes either read as touches or are refused with a short message naming the
// line; every script accepted writes back, line by line, as the same touches.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/input_script.h"

namespace {

drift::TouchPhase phaseOf(drift::ScriptedTouch::Phase phase) {
    switch (phase) {
        case drift::ScriptedTouch::Phase::Down: return drift::TouchPhase::Began;
        case drift::ScriptedTouch::Phase::Move: return drift::TouchPhase::Moved;
        default: return drift::TouchPhase::Ended;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<drift::ScriptedTouch> touches;
    try {
        touches = drift::parseInputScript(text, "fuzz.input");
    } catch (const drift::ParseError& e) {
        // The file, the line and a short piece of it: never the whole of a long line.
        if (std::string(e.what()).size() > 400) std::abort();
        return 0;
    }
    std::string recorded;
    for (const drift::ScriptedTouch& t : touches) {
        if (t.ms < 0 || t.ms > drift::maxScriptMs) std::abort();
        // A tap is recorded as the down and the up it delivers.
        const bool tap = t.phase == drift::ScriptedTouch::Phase::Tap;
        std::string line;
        if (!drift::inputScriptLine(t.ms, tap ? drift::TouchPhase::Began : phaseOf(t.phase), t.x, t.y, line))
            std::abort();
        recorded += line + "\n";
        if (tap) {
            if (!drift::inputScriptLine(t.ms, drift::TouchPhase::Ended, t.x, t.y, line)) std::abort();
            recorded += line + "\n";
        }
    }
    const std::vector<drift::ScriptedTouch> again = drift::parseInputScript(recorded, "recorded.input");
    std::size_t j = 0;
    for (const drift::ScriptedTouch& t : touches) {
        const int count = t.phase == drift::ScriptedTouch::Phase::Tap ? 2 : 1;
        for (int k = 0; k < count; ++k, ++j) {
            if (j >= again.size()) std::abort();
            const drift::ScriptedTouch& r = again[j];
            if (r.ms != t.ms || r.x != t.x || r.y != t.y) std::abort();
        }
    }
    if (j != again.size()) std::abort();
    return 0;
}
