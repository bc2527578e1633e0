/*
 * Turns lines of text into a list of touches in time order, and writes live touches back out in
 * the same form. Reading goes from the whole file to lines to words, and each word passes a strict
 * parser; the first bad line throws, so a caller never gets part of a script. Writing goes through
 * one formatter that holds touches to the same limits as the parser, so a recorded line can be
 * read again. The recorder keeps its open file and its first error between calls.
 */
#include "app/input_script.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <system_error>

#include <fast_float/fast_float.h>
#include <fmt/format.h>

#include "platform/warnings.h"
#include "platform/whole_file.h"

namespace drift {

namespace {

// Words match in lower case only; an unknown word leaves phase as it was.
bool parsePhase(std::string_view word, ScriptedTouch::Phase& phase) {
    if (word == "down") phase = ScriptedTouch::Phase::Down;
    else if (word == "move") phase = ScriptedTouch::Phase::Move;
    else if (word == "up") phase = ScriptedTouch::Phase::Up;
    else if (word == "tap") phase = ScriptedTouch::Phase::Tap;
    else return false;
    return true;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Decimal digits only: no sign, no fraction, no exponent, no hex.
bool parseMs(std::string_view word, int64_t& ms) {
    if (word.empty()) return false;
    int64_t value = 0;
    for (char c : word) {
        if (!isDigit(c)) return false;
        // value is at most 1,000,000,000 here, so the result is at most 10,000,000,009, which
        // int64_t holds easily.
        value = value * 10 + (c - '0');
        if (value > maxScriptMs) return false;  // also stops before any overflow
    }
    ms = value;
    return true;
}

// A decimal number ("12", "-3.5", "+4", "1e2"), finite and within range. Hex, "inf" and "nan"
// are no places.
bool parsePlace(std::string_view word, float& place) {
    // from_chars takes a '-' but no '+'; a '+' is skipped here, and only one sign is allowed.
    // fast_float reads the same on every build, whatever its C library.
    const bool plus = !word.empty() && word[0] == '+';
    const std::size_t start = plus ? 1 : 0;
    // digitAt is where the number must begin once a sign is passed. "-3.5" gives start 0 and
    // digitAt 1, so from_chars still sees the minus; "+4" gives 1 for both; "+-4" also gives 1 for
    // both, and its '-' then fails the digit test.
    const std::size_t digitAt = !plus && !word.empty() && word[0] == '-' ? 1 : start;
    // Turns away an empty word and a lone sign, and also "inf" and "nan", which from_chars itself
    // would accept.
    if (digitAt >= word.size() || !(isDigit(word[digitAt]) || word[digitAt] == '.')) return false;
    if (word.size() > digitAt + 1 && word[digitAt] == '0' && (word[digitAt + 1] == 'x' || word[digitAt + 1] == 'X'))
        return false;
    double value = 0;
    const char* first = word.data() + start;
    const char* last = word.data() + word.size();
    const auto [end, error] = fast_float::from_chars(first, last, value, fast_float::chars_format::general);
    // The whole word must be used up: "3.5px" stops at the p and fails.
    if (error != std::errc() || end != last) return false;
    // The range is checked before narrowing to float: 1000000.01 would round to 1000000 as a float
    // and slip through.
    if (!std::isfinite(value) || std::fabs(value) > maxScriptPlace) return false;
    place = static_cast<float>(value);
    return true;
}

// Counting '\r' as space lets files with Windows line ends parse; '\n' is absent because lines are
// split before this.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// The words are views into the line's text, so they must not outlive it.
std::vector<std::string_view> wordsOf(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isSpace(line[i])) ++i;
        const std::size_t start = i;
        while (i < line.size() && !isSpace(line[i])) ++i;
        // Spaces at the end of a line leave i equal to start, and no empty word is added.
        if (i > start) words.push_back(line.substr(start, i - start));
        if (words.size() > 4) break;  // one too many is enough to know the line is bad
    }
    return words;
}

// Formats as "%.9g" does in the C locale: nine significant digits bring a float back exactly.
std::string placeText(float value) {
    // For example, 0.1f becomes "0.100000001", while 240 stays "240".
    return fmt::format("{:.9g}", value);
}

}  // namespace

std::vector<ScriptedTouch> parseInputScript(std::string_view text, const std::string& name) {
    std::vector<ScriptedTouch> events;
    std::size_t lineNumber = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        // Without a further line break find returns npos, and min turns that into the end of the
        // text, so an unfinished last line still counts.
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        ++lineNumber;
        const std::vector<std::string_view> words = wordsOf(line);
        // The line is already counted, so messages give the line number an editor shows. wordsOf
        // returns no empty words, so words[0][0] exists; a '#' after leading spaces also starts a
        // comment.
        if (words.empty() || words[0][0] == '#') continue;
        // fail always throws. The code below depends on that: words[3] is read only because other
        // word counts have left here.
        auto fail = [&](const std::string& what) {
            throw ParseError(name + ":" + std::to_string(lineNumber) + ": " + what + " in \"" +
                             quotePiece(std::string(line.substr(0, 61))) + "\"");
        };
        if (words.size() < 4) fail("expected MS PHASE X Y");
        if (words.size() > 4) fail("unexpected text after Y");
        ScriptedTouch touch;
        if (!parseMs(words[0], touch.ms))
            fail("MS must be a whole number of milliseconds from 0 to " + std::to_string(maxScriptMs) +
                 ", in decimal digits");
        if (!parsePhase(words[1], touch.phase)) fail("PHASE must be down, move, up or tap");
        const std::string placeRange = "a decimal number from -1000000 to 1000000";
        if (!parsePlace(words[2], touch.x)) fail("X must be " + placeRange);
        if (!parsePlace(words[3], touch.y)) fail("Y must be " + placeRange);
        // Equal times pass, so a down and an up may share one millisecond and keep their file
        // order.
        if (!events.empty() && touch.ms < events.back().ms)
            fail("time goes back (the line before is at " + std::to_string(events.back().ms) + " ms)");
        events.push_back(touch);
    }
    return events;
}

std::vector<ScriptedTouch> readInputScript(const std::string& path) {
    const WholeFile file = readWholeFile(path, maxScriptBytes);
    if (file.status == WholeFile::Status::Missing)
        throw ParseError(path + ": cannot open the input script: no such file");
    if (file.status == WholeFile::Status::Failed)
        throw ParseError(path + ": cannot read the input script: " + file.error);
    return parseInputScript(file.text, path);
}

bool inputScriptLine(int64_t ms, TouchPhase phase, float x, float y, std::string& line) {
    auto inRange = [](float v) { return std::isfinite(v) && std::fabs(static_cast<double>(v)) <= maxScriptPlace; };
    if (ms < 0 || ms > maxScriptMs || !inRange(x) || !inRange(y)) return false;
    // Any phase other than Began and Moved is written as "up"; "tap" is never written, as a tap
    // arrives here as separate touches.
    const char* word = phase == TouchPhase::Began ? "down" : phase == TouchPhase::Moved ? "move" : "up";
    line = std::to_string(ms) + " " + word + " " + placeText(x) + " " + placeText(y);
    return true;
}

// After a failure out_ is null and record() does nothing. The reason is only in the returned
// Status: error_ stays empty.
Status InputRecorder::open(const std::string& path) {
    path_ = path;
    out_ = std::fopen(path.c_str(), "w");
    if (!out_) return Status::failure("cannot write the record file " + path + ": " + std::strerror(errno));
    return {};
}

// Keeps and warns of the first failure only; later ones are dropped, though record() still tries
// the touches that follow.
void InputRecorder::failed(const std::string& why) {
    if (!error_.empty()) return;
    error_ = why;
    warn(why);
}

void InputRecorder::record(int64_t ms, TouchPhase phase, float x, float y) {
    if (!out_) return;
    std::string line;
    if (!inputScriptLine(ms, phase, x, y, line)) {
        failed("the record file " + path_ + " cannot hold the touch at " + std::to_string(ms) +
               " ms (its time or place is out of range); the record is incomplete");
        return;
    }
    line += '\n';
    // Flushing after each touch hands it to the system at once, so a crash of the program does not
    // lose touches already recorded.
    if (std::fputs(line.c_str(), out_) == EOF || std::fflush(out_) != 0)
        failed("cannot write the record file " + path_ + ": " + std::strerror(errno));
}

// May be called again: with the file gone it only repeats the verdict, which is how the destructor
// can follow an explicit close.
bool InputRecorder::close() {
    if (out_) {
        if (std::fflush(out_) != 0 || std::ferror(out_))
            failed("cannot write the record file " + path_ + ": " + std::strerror(errno));
        if (std::fclose(out_) != 0) failed("cannot write the record file " + path_ + ": " + std::strerror(errno));
        // fclose ends the stream even when it fails, so the pointer is dropped either way and
        // never closed twice.
        out_ = nullptr;
    }
    return error_.empty();
}

InputRecorder::~InputRecorder() {
    close();
}

}  // namespace drift
