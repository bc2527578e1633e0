#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/parse_error.h"
#include "platform/result.h"
#include "runtime/display.h"

namespace drift {

/// One scripted finger event: `MS PHASE X Y`, where PHASE is down, move, up or tap.
struct ScriptedTouch {
    int64_t ms = 0;
    enum class Phase { Down, Move, Up, Tap } phase = Phase::Down;
    float x = 0, y = 0;
};

/// The latest time a script may name, in milliseconds (about eleven and a half days).
inline constexpr int64_t maxScriptMs = 1'000'000'000;
/// How far from the content area's origin a scripted place may be, in content units either way.
inline constexpr double maxScriptPlace = 1'000'000;
/// The largest input script read, in bytes: hours of recorded play take a few megabytes.
inline constexpr std::size_t maxScriptBytes = 64 * 1024 * 1024;

/// Reads an input script. Blank lines and lines starting with '#' are ignored. MS is a whole
/// number of milliseconds written in decimal digits, 0 to maxScriptMs; X and Y are finite decimal
/// numbers within maxScriptPlace of 0. Events keep file order; times must not go back.
/// @throws ParseError for a file that is missing, not a regular file, larger than maxScriptBytes
/// or cannot be read whole, and for the first bad line; the message names the file and line and
/// quotes at most a short piece of it.
std::vector<ScriptedTouch> readInputScript(const std::string& path);

/// Parses the text of an input script; name stands for the file in messages.
/// @throws ParseError for the first bad line.
std::vector<ScriptedTouch> parseInputScript(std::string_view text, const std::string& name);

/// The line an input script holds for one touch, without its line break: the time and the place
/// written so that they read back as exactly the same values. False, and nothing written, for a
/// touch that no script can hold (a time or place out of range).
bool inputScriptLine(int64_t ms, TouchPhase phase, float x, float y, std::string& line);

/// Writes touches in the same format, one a line, as they are delivered.
class InputRecorder {
public:
    /// Opens (truncates) the file; the failure names it and says why.
    Status open(const std::string& path);
    /// Writes one touch; the first touch that cannot be written is said through warn().
    void record(int64_t ms, TouchPhase phase, float x, float y);
    /// Flushes and closes the file; true when every touch was written whole.
    bool close();
    /// Why the record is incomplete, once something went wrong (said through warn() when it
    /// happened); "" while all is well.
    const std::string& error() const { return error_; }
    ~InputRecorder();

private:
    void failed(const std::string& why);

    std::FILE* out_ = nullptr;
    std::string path_;
    std::string error_;
};

}  // namespace drift
