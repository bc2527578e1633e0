/*
 * Finds a plan by trial in forked copies of the game. planAutoplay forks a first search process
 * and then reads its messages from a pipe; the Planner there draws candidates, lets children play
 * them ahead, commits the start of the best one to its own game and notes the touches. fork is
 * what copies the game, so a saved state is simply a process blocked on a pipe. One process leads
 * the search at a time: going back wakes a saved one and ends the current one. A second pipe, the
 * lifeline, carries no data; its closing tells the processes to end.
 */
#include "app/autoplayer.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <string>

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/game.h"

namespace drift {

namespace {

// ---------------------------------------------------------------------------------------------
// Touches

// The four side panels, touched where a thumb would: a jump on a lower panel, a move on an upper.
enum Action : uint8_t { JumpLeft, JumpRight, MoveLeft, MoveRight, actionCount };

struct Point {
    float x, y;
};
constexpr Point panelPoint[actionCount] = {{22, 240}, {458, 240}, {22, 80}, {458, 80}};

// One touch of a candidate: `frame` frames after the decision it belongs to.
struct Press {
    int frame;
    Action action;
};
using Sequence = std::vector<Press>;

struct ModeScenes {
    Point button;
    const char* level;
    const char* fail;
    const char* celebration;
};

ModeScenes scenesOf(AutoplayMode mode) {
    if (mode == AutoplayMode::Blind) return {{380, 174}, "blindLevel", "blindFail", "blind100Percent"};
    return {{100, 174}, "level1", "fail", "100Percent"};
}

// A small seeded generator: the standard distributions differ between libraries, and the search
// must choose the same candidates on every build.
class SplitMix {
public:
    explicit SplitMix(uint64_t seed) : state_(seed) {}
    uint64_t next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Gives 0 to n - 1. n must be above zero, since a remainder by zero is undefined;
    // makeCandidates therefore checks that the guess is not empty before it draws an index into
    // it.
    int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }

private:
    uint64_t state_;
};

// ---------------------------------------------------------------------------------------------
// Pipes

bool writeAll(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Blocks until size bytes have come. False means an error or that the writers closed the pipe
// early, and data may then be partly filled; this is how a process that ended without reporting is
// noticed.
bool readAll(int fd, void* data, size_t size) {
    char* p = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = ::read(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// What the search processes tell the process that asked for the plan.
enum class MessageKind : uint32_t { Handoff = 1, Partial = 2, Final = 3 };

// Sent as raw bytes, padding included, which works because both ends are forks of one program with
// one layout. The same holds for the structures below, so they keep to plain values. After the
// header come touchCount WireTouch records.
struct MessageHeader {
    MessageKind kind;
    uint32_t finished;
    int64_t endMs;
    uint64_t framesSimulated;
    int32_t backtracks;
    int32_t pid;  // Handoff: the process that carries on the search
    uint32_t touchCount;
};

struct WireTouch {
    int64_t ms;
    int32_t phase;
    float x, y;
};

// What a saved state is told when the search goes back to it.
struct ResumeCommand {
    uint32_t resume;  // 0: quit
    uint64_t seed;
    uint64_t nextCheckpoint;   // number the next saved state gets
    uint64_t droppedBelow;     // saved states numbered below this one have been ended
    uint64_t framesSimulated;
    int32_t backtracks;
    int64_t frontierFrame;
    int32_t failuresAtFrontier;
    int64_t reportedFrame;
};

// What a look-ahead child reports.
struct RolloutResult {
    int32_t outcome;  // Outcome
    int32_t frames;   // frames played until the outcome or the horizon
    float score;
};

// ---------------------------------------------------------------------------------------------
// The level as the search sees it

enum Outcome : int32_t { Playing = 0, Dead = 1, Finished = 2 };

constexpr float arenaTop = 10, arenaBottom = 310;  // inner edges of the spike walls
constexpr float blockReach = 12;                   // half the block's size, allowing for its spin

// Reads the level scene: where the block is, what can kill it, and how the attempt ended.
class LevelProbe {
public:
    explicit LevelProbe(const ModeScenes& scenes) : scenes_(scenes) {}

    /// Finds the level's objects once the level scene is current.
    bool attach(Game& game) {
        Scene* scene = game.director().current();
        if (!scene || scene->name() != scenes_.level) return false;
        block_ = scene->view().find("greenBlock");
        hazards_.clear();
        for (const auto& object : scene->view().objects()) {
            const std::string& name = object->name;
            if (name.rfind("orangeTriangle", 0) == 0 || name.rfind("cheaterBlock", 0) == 0)
                hazards_.push_back(object.get());
        }
        return block_ != nullptr;
    }

    // The scene is asked before the block, since block_ points into the level's view and may be
    // read only while that scene is current. A scene that is neither the level nor the celebration
    // counts as a death.
    Outcome outcome(Game& game) const {
        Scene* scene = game.director().current();
        if (!scene) return Dead;
        if (scene->name() == scenes_.celebration) return Finished;
        if (scene->name() != scenes_.level) return Dead;
        return block_->visible ? Playing : Dead;
    }

    /// Room, in content units, between the block and the nearest spike wall or armed hazard.
    float margin(Game& game) const {
        const float bx = block_->x, by = block_->y;
        float room = std::min(by - arenaTop, arenaBottom - by) - blockReach;
        Physics& physics = game.physics();
        for (const DisplayObject* hazard : hazards_) {
            if (hazard->removed) continue;
            // Half of width plus height is at least half the diagonal, so it covers the box at any
            // turn. A hazard farther away than room plus this along either axis cannot lower the
            // result, and the costlier tests are skipped.
            const float reach = 0.5f * (hazard->width + hazard->height) + blockReach;
            if (std::fabs(hazard->x - bx) > room + reach || std::fabs(hazard->y - by) > room + reach) continue;
            if (!physics.isActive(*hazard)) continue;
            room = std::min(room, boxGap(*hazard, bx, by) - blockReach);
        }
        return room;
    }

    const DisplayObject& block() const { return *block_; }

private:
    // Distance from a point to an object's turned box.
    static float boxGap(const DisplayObject& object, float px, float py) {
        // Turns the offset back by the object's rotation, so that the box lies along the axes. For
        // an unturned 20 by 20 box at (100, 100) and a point at (130, 100) the gap is 30 - 10 =
        // 20; a point inside gives 0.
        const float angle = object.rotation * 3.14159265f / 180.0f;
        const float c = std::cos(angle), s = std::sin(angle);
        const float dx = px - object.x, dy = py - object.y;
        const float lx = c * dx + s * dy, ly = -s * dx + c * dy;
        const float ox = std::max(std::fabs(lx) - object.width / 2, 0.0f);
        const float oy = std::max(std::fabs(ly) - object.height / 2, 0.0f);
        return std::sqrt(ox * ox + oy * oy);
    }

    ModeScenes scenes_;
    DisplayObject* block_ = nullptr;
    std::vector<const DisplayObject*> hazards_;
};

// ---------------------------------------------------------------------------------------------
// The search

struct SearchTuning {
    // Only 4 of the 54 frames looked ahead are played before the next decision, so a choice is
    // known to survive well past the part that becomes final. A state is saved every 8 x 4 = 32
    // frames, and 48 of them reach back about 1,536 frames.
    int framesPerDecision = 4;
    int horizonFrames = 54;
    int randomCandidates = 11;
    int decisionsPerCheckpoint = 8;
    size_t maxCheckpoints = 48;
    float comfortableRoom = 80;  // room beyond which more room is worth nothing
};

struct Checkpoint {
    uint64_t number;
    pid_t pid;
    int commandFd;
    int64_t frame;
};

class Planner {
public:
    // The seed depends on the mode alone, so equal options draw the same candidates on each run.
    // scenes_ must stay declared before probe_, because members are built in declaration order and
    // probe_ is built from it.
    Planner(const AutoplayOptions& options, const std::string& dataDir, int resultFd, int lifelineFd)
        : options_(options), scenes_(scenesOf(options.mode)), probe_(scenes_), resultFd_(resultFd),
          lifelineFd_(lifelineFd), rng_(0x5eed0000u + static_cast<uint64_t>(options.mode)) {
        GameOptions gameOptions;
        gameOptions.rootDir = options.rootDir;
        gameOptions.dataDir = dataDir;
        gameOptions.headless = true;
        game_ = std::make_unique<Game>(gameOptions);
    }

    [[noreturn]] void run() {
        std::string error;
        if (!game_->startUp(error)) fail("the search's own game did not start: " + error);
        press(scenes_.button);
        // attach can succeed while the scene change is still running, and Game::touch drops
        // touches until it is over, so the search waits for both. The limit below is 10 seconds of
        // the game's virtual time.
        while (!(probe_.attach(*game_) && !game_->director().changing())) {
            game_->frame();
            if (game_->nowMs() > 10000) fail("the level did not start after the menu button");
        }
        int decision = 0;
        for (;;) {
            if (lifelineGone()) _exit(0);
            if (decision % tuning_.decisionsPerCheckpoint == 0) saveCheckpoint();
            ++decision;
            const Outcome now = probe_.outcome(*game_);
            if (now == Finished) finish();
            if (now == Dead) backtrack();
            if (framesSimulated_ >= options_.frameBudget) giveUp();

            std::vector<Sequence> candidates = makeCandidates();
            const std::vector<RolloutResult> results = evaluate(candidates);
            size_t best = 0;
            for (size_t i = 1; i < results.size(); ++i)
                if (results[i].score > results[best].score) best = i;
            if (results[best].outcome == Dead) {
                backtrack();
                continue;
            }
            commit(candidates[best]);
            reportProgress();
        }
    }

private:
    // ---- touches in the search's own game

    void press(Point point) {
        // The time is read before the next frame moves the clock. A replay delivers the touches
        // due at that time before its own clock advances, so each lands in the same frame as here.
        const int64_t ms = game_->nowMs();
        game_->touch(TouchPhase::Began, point.x, point.y);
        game_->touch(TouchPhase::Ended, point.x, point.y);
        plan_.push_back({ms, ScriptedTouch::Phase::Down, point.x, point.y});
        plan_.push_back({ms, ScriptedTouch::Phase::Up, point.x, point.y});
    }

    // Plays the first frames of the chosen sequence for real and keeps the rest as the next
    // decision's first guess.
    void commit(const Sequence& chosen) {
        Sequence rest;
        for (int f = 0; f < tuning_.framesPerDecision; ++f) {
            for (const Press& p : chosen)
                if (p.frame == f) press(panelPoint[p.action]);
            game_->frame();
            const Outcome outcome = probe_.outcome(*game_);
            if (outcome == Finished) finish();
            if (outcome == Dead) backtrack();
        }
        for (const Press& p : chosen)
            if (p.frame >= tuning_.framesPerDecision) rest.push_back({p.frame - tuning_.framesPerDecision, p.action});
        guess_ = rest;
    }

    // ---- candidates

    Action randomAction() { return static_cast<Action>(rng_.below(actionCount)); }

    Sequence sorted(Sequence s) {
        std::stable_sort(s.begin(), s.end(), [](const Press& a, const Press& b) { return a.frame < b.frame; });
        return s;
    }

    std::vector<Sequence> makeCandidates() {
        std::vector<Sequence> out;
        out.push_back(guess_);
        out.push_back({});
        for (int a = 0; a < actionCount; ++a) out.push_back({{0, static_cast<Action>(a)}});
        // Random touches fall in frames 0 to 35, which leaves a third of the horizon for their
        // effect to show.
        const int reach = tuning_.horizonFrames * 2 / 3;
        for (int i = 0; i < tuning_.randomCandidates; ++i) {
            Sequence s;
            // Even turns vary the guess by dropping a touch, shifting one by -4 to 4 frames or
            // adding one. Odd turns draw 1 to 3 fresh touches, so the search does not cling to one
            // plan. With an empty guess all turns are fresh.
            if (i % 2 == 0 && !guess_.empty()) {
                s = guess_;
                const int change = rng_.below(3);
                const size_t at = static_cast<size_t>(rng_.below(static_cast<int>(s.size())));
                if (change == 0) s.erase(s.begin() + static_cast<long>(at));
                else if (change == 1) s[at].frame = std::max(0, s[at].frame + rng_.below(9) - 4);
                else s.push_back({rng_.below(reach), randomAction()});
            } else {
                const int touches = 1 + rng_.below(3);
                // Values in braces are evaluated left to right, so the frame is drawn before the
                // action on every compiler. As plain function arguments their order would be open,
                // and plans could differ between builds.
                for (int t = 0; t < touches; ++t) s.push_back({rng_.below(reach), randomAction()});
            }
            out.push_back(sorted(s));
        }
        return out;
    }

    // ---- look-ahead

    RolloutResult rollout(const Sequence& sequence) {
        // Must run in a forked child, as it plays the game on and does not put it back. Touches go
        // in before their frame, in the same order as in commit, so that the chosen sequence plays
        // out there as it did here.
        RolloutResult result{Playing, 0, 0};
        float least = tuning_.comfortableRoom, total = 0;
        for (int f = 0; f < tuning_.horizonFrames; ++f) {
            for (const Press& p : sequence)
                if (p.frame == f) {
                    const Point point = panelPoint[p.action];
                    game_->touch(TouchPhase::Began, point.x, point.y);
                    game_->touch(TouchPhase::Ended, point.x, point.y);
                }
            game_->frame();
            result.frames = f + 1;
            const Outcome outcome = probe_.outcome(*game_);
            if (outcome == Finished) {
                result.outcome = Finished;
                result.score = 1e6f - static_cast<float>(f);
                return result;
            }
            if (outcome == Dead) {
                result.outcome = Dead;
                result.score = static_cast<float>(f);
                return result;
            }
            const float room = std::clamp(probe_.margin(*game_), 0.0f, tuning_.comfortableRoom);
            least = std::min(least, room);
            total += room;
        }
        const float comfort = tuning_.comfortableRoom;
        // With a least room of 40, an average of 60 and one touch this gives 1000 + 100 + 75 - 2 =
        // 1173. The tightest moment weighs twice as much as the average, and the small charge per
        // touch weeds out needless ones. Deaths score at most 53, so a dead best in run means that
        // all candidates died.
        result.score = 1000 + 200 * least / comfort + 100 * total / (comfort * tuning_.horizonFrames) -
                       2 * static_cast<float>(sequence.size());
        return result;
    }

    std::vector<RolloutResult> evaluate(const std::vector<Sequence>& candidates) {
        // A child that sends nothing keeps this entry: dead, with a score below the 0 of an
        // instant death.
        std::vector<RolloutResult> results(candidates.size(), RolloutResult{Dead, 0, -1});
        struct Running {
            pid_t pid;
            int fd;
            size_t index;
        };
        std::deque<Running> running;
        // Takes the oldest child first, whichever ends first; one that ends earlier is not held
        // up, since its few bytes fit in the pipe. Results are stored by index, so neither timing
        // nor the number of jobs changes the choice.
        auto collect = [&] {
            Running r = running.front();
            running.pop_front();
            RolloutResult got{};
            if (readAll(r.fd, &got, sizeof got)) results[r.index] = got;
            ::close(r.fd);
            while (::waitpid(r.pid, nullptr, 0) < 0 && errno == EINTR) {
            }
        };
        const size_t jobs = static_cast<size_t>(std::max(1, options_.jobs));
        for (size_t i = 0; i < candidates.size(); ++i) {
            if (running.size() >= jobs) collect();
            int fds[2];
            if (::pipe(fds) != 0) fail("no pipe for a look-ahead child");
            const pid_t pid = ::fork();
            if (pid < 0) fail("no look-ahead child could be started");
            if (pid == 0) {
                ::close(fds[0]);
                const RolloutResult result = rollout(candidates[i]);
                writeAll(fds[1], &result, sizeof result);
                _exit(0);
            }
            ::close(fds[1]);
            // The write end is closed before the next fork. If a later child inherited it, readAll
            // would not see the end of the pipe when this child dies without a result.
            running.push_back({pid, fds[0], i});
        }
        while (!running.empty()) collect();
        // Every child plays out its whole horizon or less; count what it could have used.
        for (const RolloutResult& r : results) framesSimulated_ += static_cast<uint64_t>(std::max(r.frames, 1));
        return results;
    }

    // ---- saved states and going back

    void saveCheckpoint() {
        // The parent returns and goes on searching, while the child sleeps as the saved state. A
        // woken child goes round the loop, leaves a new sleeper in its place and then returns from
        // here itself as the searching process.
        for (;;) {
            int fds[2];
            if (::pipe(fds) != 0) fail("no pipe for a saved state");
            const pid_t pid = ::fork();
            if (pid < 0) fail("no process for a saved state");
            if (pid > 0) {
                ::close(fds[0]);
                checkpoints_.push_back({pid, fds[1], game_->context().clock.frame()});
                if (checkpoints_.size() > tuning_.maxCheckpoints) {
                    quitCheckpoint(checkpoints_.front());
                    checkpoints_.erase(checkpoints_.begin());
                }
                return;
            }
            ::close(fds[1]);
            waitAsCheckpoint(fds[0]);
            ::close(fds[0]);
            // Resumed: this process carries on the search from here. It saves this state again
            // first, so that a later failure can come back to it once more.
            announceHandoff();
        }
    }

    void waitAsCheckpoint(int commandFd) {
        // The command pipe may stay open after the searching process dies, because states saved
        // later inherited its write end. The lifeline's write end is held by the planning process
        // alone, so its closing is a sure sign, and it wins over a command.
        pollfd fds[2] = {{commandFd, POLLIN, 0}, {lifelineFd_, POLLIN, 0}};
        for (;;) {
            const int n = ::poll(fds, 2, -1);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 || (fds[1].revents != 0)) _exit(0);
            if (fds[0].revents != 0) break;
        }
        ResumeCommand command{};
        if (!readAll(commandFd, &command, sizeof command) || !command.resume) _exit(0);
        // The game, the plan and the list of earlier states are as they were at the fork. What
        // must not go back comes with the command: the work done, the failure history and the last
        // report. The new seed and the empty guess keep the search from repeating the choices that
        // led to the death.
        rng_ = SplitMix(command.seed);
        framesSimulated_ = command.framesSimulated;
        backtracks_ = command.backtracks;
        frontierFrame_ = command.frontierFrame;
        failuresAtFrontier_ = command.failuresAtFrontier;
        reportedFrame_ = command.reportedFrame;
        guess_.clear();
    }

    static void quitCheckpoint(const Checkpoint& checkpoint) {
        ResumeCommand quit{};
        writeAll(checkpoint.commandFd, &quit, sizeof quit);
        ::close(checkpoint.commandFd);
    }

    // Every candidate dies: go back to a saved state far enough before this point, the farther
    // the more often the search has failed around here, and try other touches from there.
    [[noreturn]] void backtrack() {
        const int64_t frame = game_->context().clock.frame();
        // A death more than 30 frames beyond the mark is a new obstacle and starts the count
        // again. Dying at frame 1000 and then at 1020 counts as another failure at the same place,
        // and the mark stays at 1000.
        if (frame > frontierFrame_ + 30) {
            frontierFrame_ = frame;
            failuresAtFrontier_ = 0;
        } else {
            ++failuresAtFrontier_;
        }
        ++backtracks_;
        if (framesSimulated_ >= options_.frameBudget) giveUp();
        // The distance doubles with every second failure: 30 frames for counts 0 and 1, 60 for 2
        // and 3, up to 1,920 from 12 on. At frame 1000 with count 3, the newest state at or before
        // frame 940 is taken, or the oldest if none is that old.
        const int64_t back = 30 * (int64_t{1} << std::min(failuresAtFrontier_ / 2, 6));
        size_t target = 0;
        bool found = false;
        for (size_t i = checkpoints_.size(); i-- > 0;) {
            if (checkpoints_[i].frame <= frame - back) {
                target = i;
                found = true;
                break;
            }
        }
        if (!found) {
            if (checkpoints_.empty()) giveUp();
            target = 0;
        }
        for (size_t i = target + 1; i < checkpoints_.size(); ++i) quitCheckpoint(checkpoints_[i]);
        ResumeCommand command{};
        command.resume = 1;
        command.seed = rng_.next() ^ (static_cast<uint64_t>(backtracks_) << 32);
        command.framesSimulated = framesSimulated_;
        command.backtracks = backtracks_;
        command.frontierFrame = frontierFrame_;
        command.failuresAtFrontier = failuresAtFrontier_;
        command.reportedFrame = reportedFrame_;
        MessageHeader handoff{MessageKind::Handoff, 0, 0, framesSimulated_, backtracks_, checkpoints_[target].pid, 0};
        // The handoff goes first: the planning process must learn who carries on before it notices
        // this process's exit, and before the woken one writes messages of its own.
        writeAll(resultFd_, &handoff, sizeof handoff);
        writeAll(checkpoints_[target].commandFd, &command, sizeof command);
        _exit(0);
    }

    void announceHandoff() {
        if (options_.progress) {
            char line[160];
            std::snprintf(line, sizeof line, "autoplay: back to %.1f s of play (%d times back so far)",
                          static_cast<double>(game_->nowMs()) / 1000, backtracks_);
            options_.progress(line);
        }
    }

    bool lifelineGone() const {
        pollfd fd{lifelineFd_, POLLIN, 0};
        return ::poll(&fd, 1, 0) > 0 && fd.revents != 0;
    }

    // ---- telling the caller

    void send(MessageKind kind, bool finished) {
        MessageHeader header{kind, finished ? 1u : 0u, game_->nowMs(), framesSimulated_, backtracks_,
                             static_cast<int32_t>(::getpid()), static_cast<uint32_t>(plan_.size())};
        std::vector<WireTouch> wire;
        wire.reserve(plan_.size());
        for (const ScriptedTouch& t : plan_) wire.push_back({t.ms, static_cast<int32_t>(t.phase), t.x, t.y});
        writeAll(resultFd_, &header, sizeof header);
        if (!wire.empty()) writeAll(resultFd_, wire.data(), wire.size() * sizeof(WireTouch));
    }

    void reportProgress() {
        const int64_t frame = game_->context().clock.frame();
        // reportedFrame_ survives going back, so ground already reported stays quiet: after a
        // report at frame 900 and a return to 700, the next one comes at 1200 or later.
        if (frame < reportedFrame_ + 300) return;
        reportedFrame_ = frame;
        send(MessageKind::Partial, false);
        if (options_.progress) {
            char line[200];
            std::snprintf(line, sizeof line, "autoplay: %.0f s of play, %lld%%, %llu frames simulated, %d times back",
                          static_cast<double>(game_->nowMs()) / 1000,
                          static_cast<long long>(game_->state().attempt.currentPercent),
                          static_cast<unsigned long long>(framesSimulated_), backtracks_);
            options_.progress(line);
        }
    }

    [[noreturn]] void finish() {
        // The finish contact came one frame before the celebration was entered.
        for (const Checkpoint& c : checkpoints_) quitCheckpoint(c);
        send(MessageKind::Final, true);
        _exit(0);
    }

    [[noreturn]] void giveUp() {
        for (const Checkpoint& c : checkpoints_) quitCheckpoint(c);
        send(MessageKind::Final, false);
        _exit(0);
    }

    [[noreturn]] void fail(const std::string& why) {
        if (options_.progress) options_.progress("autoplay: " + why);
        for (const Checkpoint& c : checkpoints_) quitCheckpoint(c);
        send(MessageKind::Final, false);
        _exit(1);
    }

    AutoplayOptions options_;
    ModeScenes scenes_;
    LevelProbe probe_;
    SearchTuning tuning_;
    int resultFd_, lifelineFd_;
    std::unique_ptr<Game> game_;
    SplitMix rng_;
    std::vector<ScriptedTouch> plan_;
    Sequence guess_;
    std::vector<Checkpoint> checkpoints_;
    uint64_t framesSimulated_ = 0;
    int backtracks_ = 0;
    int64_t frontierFrame_ = 0;
    int failuresAtFrontier_ = 0;
    int64_t reportedFrame_ = 0;
};

std::vector<ScriptedTouch> fromWire(const std::vector<WireTouch>& wire) {
    std::vector<ScriptedTouch> touches;
    touches.reserve(wire.size());
    for (const WireTouch& w : wire)
        touches.push_back({w.ms, static_cast<ScriptedTouch::Phase>(w.phase), w.x, w.y});
    return touches;
}

}  // namespace

std::optional<AutoplayMode> parseAutoplayMode(const std::string& word) {
    if (word == "normal") return AutoplayMode::Normal;
    if (word == "blind") return AutoplayMode::Blind;
    return std::nullopt;
}

AutoplayPlan planAutoplay(const AutoplayOptions& options) {
    AutoplayPlan plan;
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    std::string pattern = ((ec ? std::filesystem::path("/tmp") : base) / "driftblock-autoplay-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        plan.error = "cannot make a scratch directory for the search";
        return plan;
    }
    const std::string dataDir = pattern;

    int resultPipe[2], lifeline[2];
    if (::pipe(resultPipe) != 0 || ::pipe(lifeline) != 0) {
        plan.error = "cannot open pipes for the search";
        return plan;
    }
    // Saved states outlive the search process that made them; this process adopts and reaps them.
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    // Empties the output buffers before the fork; otherwise the child would hold a copy of
    // unwritten text and could print it a second time with its own.
    std::fflush(nullptr);
    const pid_t first = ::fork();
    if (first < 0) {
        plan.error = "cannot start the search";
        return plan;
    }
    // The child drops its copy of the lifeline's write end, or it would keep the pipe open itself
    // and never see the caller die. run does not return, so the child does not reach the code
    // below.
    if (first == 0) {
        ::close(resultPipe[0]);
        ::close(lifeline[1]);
        Planner planner(options, dataDir, resultPipe[1], lifeline[0]);
        planner.run();
    }
    ::close(resultPipe[1]);
    ::close(lifeline[0]);

    pid_t active = first;
    bool done = false, activeGone = false;
    std::vector<WireTouch> best;
    MessageHeader bestHeader{};
    while (!done) {
        pollfd fd{resultPipe[0], POLLIN, 0};
        // Exits are looked for only when no message is waiting. Once the active process is gone,
        // one more look without delay reads what it wrote before it ended; a handoff found there
        // names the new process and clears activeGone.
        const int ready = ::poll(&fd, 1, activeGone ? 0 : 200);
        if (ready > 0) {
            MessageHeader header{};
            if (!readAll(resultPipe[0], &header, sizeof header)) break;
            std::vector<WireTouch> wire(header.touchCount);
            if (header.touchCount && !readAll(resultPipe[0], wire.data(), wire.size() * sizeof(WireTouch))) break;
            if (header.kind == MessageKind::Handoff) {
                active = header.pid;
                activeGone = false;
            } else {
                if (header.kind == MessageKind::Final) done = true;
                // After going back, a partial plan can be shorter than one already held: with
                // 42,000 ms in hand, one of 40,000 ms is dropped, though its work counters are
                // still taken. A finished plan wins whatever its length.
                if (header.finished || header.endMs >= bestHeader.endMs) {
                    best = std::move(wire);
                    bestHeader = header;
                }
                plan.framesSimulated = header.framesSimulated;
                plan.backtracks = header.backtracks;
            }
            continue;
        }
        if (activeGone) break;  // the search died without a word, and nothing is left to read
        int status = 0;
        pid_t gone;
        while ((gone = ::waitpid(-1, &status, WNOHANG)) > 0)
            if (gone == active) activeGone = true;
    }
    ::close(lifeline[1]);  // every saved state still waiting sees this and ends
    ::close(resultPipe[0]);
    // Reaps the processes until none is left. The lifeline has to be closed before this, or the
    // loop would wait for saved states that are themselves waiting for it to close. Only then can
    // the scratch directory go, with no process left to write into it.
    while (::waitpid(-1, nullptr, 0) > 0 || errno == EINTR) {
    }
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
    std::filesystem::remove_all(dataDir, ec);

    if (!done && plan.error.empty()) plan.error = "the search ended without a result";
    plan.touches = fromWire(best);
    plan.finished = bestHeader.finished != 0;
    plan.endMs = bestHeader.endMs;
    return plan;
}

AutoplayWatch::AutoplayWatch(AutoplayMode mode) : celebration_(scenesOf(mode).celebration) {}

void AutoplayWatch::observe(Game& game) {
    Scene* scene = game.director().current();
    // The flag is only ever set, so it stays true after the celebration is left.
    if (scene && scene->name() == celebration_) celebrated_ = true;
}

}  // namespace drift
