#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/display.h"

namespace drift {

/// One scripted finger event: `MS PHASE X Y`, where PHASE is down, move, up or tap.
struct ScriptedTouch {
    int64_t ms = 0;
    enum class Phase { Down, Move, Up, Tap } phase = Phase::Down;
    float x = 0, y = 0;
};

/// A bad input script; the message names the file and line.
class InputScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Reads an input script. Blank lines and lines starting with '#' are ignored. Events keep file
/// order; times must not go back (a later line earlier than the one before is an error).
std::vector<ScriptedTouch> readInputScript(const std::string& path);

/// Writes touches in the same format, one a line, as they are delivered.
class InputRecorder {
public:
    bool open(const std::string& path);
    void record(int64_t ms, TouchPhase phase, float x, float y);
    ~InputRecorder();

private:
    std::FILE* out_ = nullptr;
};

}  // namespace drift
