/*
 * Runs the search in a forked child and carries its findings back as text lines over a pipe. The
 * child turns the search's progress and settled callbacks into lines and closes with the plan; the
 * parent's poll() drains the non-blocking pipe, splits it into lines and lets takeLine() sort them
 * into the members. After start(), the caller polls until it returns true and then takes the plan,
 * while cancel(), which the destructor also calls, ends the child early.
 */
#include "autoplay/background_plan.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace drift {

namespace {

// The planning process speaks in lines: "progress TEXT"; "settled MS COUNT" and COUNT touch lines
// "MS PHASE X Y" (PHASE as in ScriptedTouch), the touches newly settled; then "plan FINISHED
// END_MS COUNT" and COUNT touch lines, and "error TEXT" when there is one, then "end".
void writeAll(int fd, const std::string& text) {
    const char* at = text.data();
    size_t left = text.size();
    // A pipe may accept only part of the text, so the loop goes on from the first unwritten byte.
    while (left > 0) {
        const ssize_t n = ::write(fd, at, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        at += n;
        left -= static_cast<size_t>(n);
    }
}

void writeTouches(std::ostringstream& text, const std::vector<ScriptedTouch>& touches, size_t from) {
    for (size_t i = from; i < touches.size(); ++i) {
        const ScriptedTouch& t = touches[i];
        text << t.ms << ' ' << static_cast<int>(t.phase) << ' ' << t.x << ' ' << t.y << '\n';
    }
}

// A line break inside a message would make the reader take its remainder for a separate line of
// the protocol.
std::string oneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

}  // namespace

BackgroundPlan::~BackgroundPlan() {
    cancel();
}

Status BackgroundPlan::start(AutoplayOptions options) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return Status::failure("cannot open a pipe for the planning");
    // Output still buffered at the fork would exist in both processes and could be printed twice.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return Status::failure("cannot start the planning");
    }
    if (child == 0) {
        ::close(pipeFds[0]);
        const int out = pipeFds[1];
        options.progress = [out, say = std::move(options.progress)](const std::string& line) {
            if (say) say(line);
            writeAll(out, "progress " + oneLine(line) + "\n");
        };
        // Each call brings the whole settled list, so only the part past sent goes out: with 5
        // sent and 8 given, the line says 3 and three touches follow.
        options.settled = [out, sent = size_t{0}](const std::vector<ScriptedTouch>& touches,
                                                  int64_t settledMs) mutable {
            std::ostringstream text;
            // Nine significant digits bring a float back unchanged from text; the default six may
            // not.
            text.precision(9);
            const size_t from = std::min(sent, touches.size());
            text << "settled " << settledMs << ' ' << touches.size() - from << '\n';
            writeTouches(text, touches, from);
            sent = std::max(sent, touches.size());
            writeAll(out, text.str());
        };
        const Result<AutoplayPlan> planned = planAutoplay(options);
        const AutoplayPlan plan = planned ? *planned : AutoplayPlan{};
        std::ostringstream text;
        text.precision(9);
        text << "plan " << (plan.finished ? 1 : 0) << ' ' << plan.endMs << ' ' << plan.touches.size() << '\n';
        writeTouches(text, plan.touches, 0);
        if (!planned) text << "error " << oneLine(planned.error()) << '\n';
        text << "end\n";
        writeAll(out, text.str());
        ::close(out);
        // Leaves without running the exit handlers and static destructors inherited from the
        // parent.
        _exit(0);
    }
    ::close(pipeFds[1]);
    fd_ = pipeFds[0];
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
    child_ = child;
    return {};
}

int BackgroundPlan::percentIn(const std::string& line) {
    // The search reports "autoplay: 120 s of play, 42%, ...": the number right before the "%".
    const size_t sign = line.find('%');
    if (sign == std::string::npos || sign == 0) return -1;
    size_t start = sign;
    while (start > 0 && line[start - 1] >= '0' && line[start - 1] <= '9') --start;
    if (start == sign) return -1;
    return std::atoi(line.substr(start, sign - start).c_str());
}

void BackgroundPlan::takeLine(const std::string& line) {
    if (line.rfind("progress ", 0) == 0) {
        const int percent = percentIn(line.substr(9));
        // Keeps the highest share seen, so the figure never falls; a line without a percentage
        // gives -1 and changes nothing.
        if (percent > percent_) percent_ = percent;
        return;
    }
    std::istringstream in(line);
    std::string word;
    in >> word;
    if (word == "settled") {
        int64_t settledMs = 0;
        in >> settledMs >> settledLeft_;
        settledMs_ = std::max(settledMs_, settledMs);
    } else if (word == "plan") {
        int finished = 0;
        size_t count = 0;
        in >> finished >> plan_.endMs >> count;
        plan_.finished = finished != 0;
        plan_.touches.clear();
        plan_.touches.reserve(count);
    } else if (word == "error") {
        failure_ = line.size() > 6 ? line.substr(6) : "the planning failed";
    } else if (word == "end") {
        gotPlan_ = true;
        done_ = true;
    } else {
        std::istringstream touch(line);
        ScriptedTouch t;
        int phase = 0;
        if (touch >> t.ms >> phase >> t.x >> t.y) {
            t.phase = static_cast<ScriptedTouch::Phase>(phase);
            // Touch lines look alike in both lists, so the count decides: after "settled 5000 2"
            // the next two go to settled_, and later ones to the plan.
            if (settledLeft_ > 0) {
                --settledLeft_;
                settled_.push_back(t);
            } else {
                plan_.touches.push_back(t);
            }
        }
    }
}

bool BackgroundPlan::poll() {
    if (done_ || fd_ < 0) return true;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n > 0) {
            pending_.append(buffer, static_cast<size_t>(n));
            continue;
        }
        // The process is gone (end of file), or the pipe failed.
        if (n == 0 || (errno != EAGAIN && errno != EINTR)) done_ = true;
        break;
    }
    // Takes whole lines only; a piece such as "settled 50" stays in pending_ until its line break
    // arrives. This also runs after end of file, so the last lines read still count.
    for (size_t end; (end = pending_.find('\n')) != std::string::npos;) {
        takeLine(pending_.substr(0, end));
        pending_.erase(0, end + 1);
    }
    if (done_) {
        ::close(fd_);
        fd_ = -1;
        ::waitpid(child_, nullptr, 0);
        child_ = -1;
    }
    return done_;
}

Result<AutoplayPlan> BackgroundPlan::take() {
    // Only "end" sets gotPlan_, so a plan cut off midway is reported as a failure rather than
    // returned short.
    if (!gotPlan_ && failure_.empty()) failure_ = "the planning ended without a result";
    if (!failure_.empty()) return Result<AutoplayPlan>::failure(failure_);
    if (plan_.finished) percent_ = 100;
    return plan_;
}

void BackgroundPlan::cancel() {
    if (child_ > 0) {
        // The planning process takes its look-ahead processes with it: they watch the pipe it holds.
        ::kill(child_, SIGTERM);
        ::waitpid(child_, nullptr, 0);
        // Forgetting the reaped child keeps a second cancel() from signalling a process that has
        // since been given the same number.
        child_ = -1;
    }
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    done_ = true;
}

}  // namespace drift
