#include "app/input_script.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace drift {

namespace {
bool parsePhase(const std::string& word, ScriptedTouch::Phase& phase) {
    if (word == "down") phase = ScriptedTouch::Phase::Down;
    else if (word == "move") phase = ScriptedTouch::Phase::Move;
    else if (word == "up") phase = ScriptedTouch::Phase::Up;
    else if (word == "tap") phase = ScriptedTouch::Phase::Tap;
    else return false;
    return true;
}

bool parseFloat(const std::string& word, float& value) {
    try {
        size_t used = 0;
        const double v = std::stod(word, &used);
        if (used != word.size() || !std::isfinite(v)) return false;
        value = static_cast<float>(v);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
}  // namespace

std::vector<ScriptedTouch> readInputScript(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw InputScriptError(path + ": cannot open the input script");
    std::vector<ScriptedTouch> events;
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        const auto first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') continue;
        std::istringstream words(line);
        std::string ms, phase, x, y, extra;
        words >> ms >> phase >> x >> y;
        auto fail = [&](const std::string& what) {
            throw InputScriptError(path + ":" + std::to_string(lineNumber) + ": " + what + " in \"" + line + "\"");
        };
        if (y.empty()) fail("expected MS PHASE X Y");
        if (words >> extra) fail("unexpected text after Y");
        ScriptedTouch touch;
        float msValue = 0;
        if (!parseFloat(ms, msValue) || msValue < 0 || msValue != std::floor(msValue))
            fail("MS must be a whole number of milliseconds, 0 or more");
        touch.ms = static_cast<int64_t>(msValue);
        if (!parsePhase(phase, touch.phase)) fail("PHASE must be down, move, up or tap");
        if (!parseFloat(x, touch.x)) fail("X must be a number");
        if (!parseFloat(y, touch.y)) fail("Y must be a number");
        if (!events.empty() && touch.ms < events.back().ms) fail("time goes back");
        events.push_back(touch);
    }
    return events;
}

bool InputRecorder::open(const std::string& path) {
    out_ = std::fopen(path.c_str(), "w");
    return out_ != nullptr;
}

void InputRecorder::record(int64_t ms, TouchPhase phase, float x, float y) {
    if (!out_) return;
    const char* word = phase == TouchPhase::Began ? "down" : phase == TouchPhase::Moved ? "move" : "up";
    std::fprintf(out_, "%lld %s %.9g %.9g\n", static_cast<long long>(ms), word, x, y);
    std::fflush(out_);
}

InputRecorder::~InputRecorder() {
    if (out_) std::fclose(out_);
}

}  // namespace drift
