#include "autoplay/autoplayer.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/game.h"
#include "level/object_tags.h"
#include "level/player_controls.h"
#include "platform/det_math.h"
#include "platform/parse_error.h"

namespace drift {

namespace {

// ---------------------------------------------------------------------------------------------
// Touches and the pilot

struct Point {
    float x, y;
};

// A side panel, touched where a key would touch it.
Point panelTouch(Control control) {
    const PanelPoint point = panelPoint(control);
    return {point.x, point.y};
}

// What the block is steered to do for a while: hover about a point of the arena, or rest where it
// is and touch nothing.
struct Intent {
    bool rest;
    float x, y;
};

constexpr float blockGravity = 9.8f * 3 * 30;  // units/s^2: the block falls at three times gravity
constexpr float jumpDrift = 112.5f;            // units/s sideways that one jump adds (50 N for 1/30 s)
constexpr float framesPerSecond = 30;

// Turns an intent into touches, one frame at a time, the way a player keeps a block in the air:
// jump whenever it falls below the point, towards the side it should drift to; move when it drifts
// much too fast, or when something carries it while the point lies to one side. A jump pushes the
// same in mid-air as from a platform (about 405 units/s up, 93 units high), so the block can hover
// anywhere, away from platforms that would carry it into a spike wall.
class Pilot {
public:
    std::optional<Control> steer(const Intent& intent, float x, float y, Vec2 velocity, int64_t frame) {
        const float speedBefore = fallingSpeed_;
        fallingSpeed_ = velocity.y;
        if (intent.rest) return std::nullopt;
        const float wanted = std::clamp(2.0f * (intent.x - x), -120.0f, 120.0f);
        const bool low = (velocity.y >= 0 && y >= intent.y) || (velocity.y > 200 && y > intent.y - 60);
        if (low && frame - lastJump_ >= 2) {
            lastJump_ = frame;
            const bool right = std::fabs(velocity.x + jumpDrift - wanted) < std::fabs(velocity.x - jumpDrift - wanted);
            return right ? Control::JumpRight : Control::JumpLeft;
        }
        // A block in free fall gains a full frame of gravity each frame; one that gains much less
        // stands on something.
        const bool carried =
            velocity.y - speedBefore < 0.5f * blockGravity / framesPerSecond && std::fabs(velocity.x) < 60;
        const bool astray = std::fabs(velocity.x - wanted) > 170 || (carried && std::fabs(intent.x - x) > 20);
        if (astray && frame - lastMove_ >= 3) {
            lastMove_ = frame;
            return velocity.x < wanted ? Control::MoveRight : Control::MoveLeft;
        }
        return std::nullopt;
    }

private:
    int64_t lastJump_ = -100, lastMove_ = -100;  // frames of the last jump and move
    float fallingSpeed_ = 0;                     // the block's vertical speed one frame earlier
};

// The menu button that starts the mode's level, and the routes the mode's attempt runs through.
struct ModeScenes {
    Point button;
    Route level;
    Route celebration;
};

ModeScenes scenesOf(PlayMode mode) {
    const Point button = mode == PlayMode::Blind ? Point{380, 174} : Point{100, 174};
    return {button, routeTo(Screen::Level, mode), routeTo(Screen::Celebration, mode)};
}

// A small seeded generator: the standard distributions differ between libraries, and the search
// must make the same choices on every build.
class SplitMix {
public:
    explicit SplitMix(uint64_t seed) : state_(seed) {}
    uint64_t next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    /// A whole number from -spread to spread.
    int around(int spread) { return static_cast<int>(next() % static_cast<uint64_t>(2 * spread + 1)) - spread; }

private:
    uint64_t state_;
};

// ---------------------------------------------------------------------------------------------
// The level as the search sees it

enum Outcome : int32_t { Playing = 0, Dead = 1, Finished = 2 };

constexpr float arenaTop = 10, arenaBottom = 310;  // inner edges of the spike walls
constexpr float blockReach = 12;                   // half the block's size, allowing for its spin

// Reads the level scene: where the block is, what can kill it, and how the attempt ended. It only
// reads; the game is never changed but through touches.
class LevelProbe {
public:
    explicit LevelProbe(const ModeScenes& scenes) : scenes_(scenes) {}

    /// Finds the level's objects; true once the level scene is current.
    bool attach(Game& game) {
        Scene* scene = game.director().current();
        if (!scene || scene->route() != scenes_.level) return false;
        // The level's own tags say which object is the block and which can kill it.
        block_ = nullptr;
        hazards_.clear();
        for (const auto& object : scene->view().objects()) {
            const ObjectTags& tags = LevelTags::of(object->userData);
            if (tags.player) block_ = object.get();
            if (tags.hazard) hazards_.push_back(object.get());
        }
        return block_ != nullptr;
    }

    /// A death hides the block at once; the finish hides it as the celebration is entered.
    Outcome outcome(Game& game) const {
        Scene* scene = game.director().current();
        if (scene && scene->route() == scenes_.celebration) return Finished;
        if (!scene || scene->route() != scenes_.level || !block_->visible) return Dead;
        return Playing;
    }

    /// Room, in content units, between the block and the nearest spike wall or armed hazard.
    float room(Game& game) const {
        const float bx = block_->x, by = block_->y;
        float room = std::min(by - arenaTop, arenaBottom - by) - blockReach;
        Physics& physics = game.physics();
        for (const DisplayObject* hazard : hazards_) {
            if (hazard->removed) continue;
            const float reach = 0.5f * (hazard->width + hazard->height) + blockReach;
            if (std::fabs(hazard->x - bx) > room + reach || std::fabs(hazard->y - by) > room + reach) continue;
            if (!physics.isActive(*hazard)) continue;
            room = std::min(room, boxGap(*hazard, bx, by) - blockReach);
        }
        return room;
    }

    const DisplayObject& block() const { return *block_; }

private:
    // Distance from a point to an object's turned box (a spike counts as its box).
    static float boxGap(const DisplayObject& object, float px, float py) {
        const float angle = object.rotation * 3.14159265f / 180.0f;
        const float c = detCos(angle), s = detSin(angle);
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
// Pipes between the search processes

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
enum class MessageKind : uint32_t {
    Handoff = 1,   // the search goes on in process `pid`
    Partial = 2,   // the plan so far, which lasts at least to endMs
    Final = 3,     // the last word: the finished plan, or the search gave up
    Progress = 4,  // a line of progress for the caller, in the text
    Settled = 5,   // the touches before endMs, which no later choice of the search can change
};

struct MessageHeader {
    MessageKind kind;
    uint32_t finished;
    int64_t endMs;
    uint64_t framesSimulated;
    int32_t backtracks;
    int32_t pid;
    uint32_t touchCount;   // followed by this many WireTouch
    uint32_t errorLength;  // then by this many characters: why the search could not run
};

struct WireTouch {
    int64_t ms;
    int32_t phase;
    float x, y;
};

// What a saved state is told when the search comes back to it.
struct ResumeCommand {
    uint32_t resume;  // 0: end
    uint64_t seed;
    uint64_t nextCheckpoint;  // number that the next saved state gets
    uint64_t droppedBelow;    // saved states numbered below this have been ended
    uint64_t framesSimulated;
    int32_t backtracks;
    int64_t frontierFrame;
    int32_t failuresAtFrontier;
    int64_t reportedFrame;
};

// What a look-ahead child reports of each frame it plays: a stretch of these at a time.
struct FrameRecord {
    int32_t outcome;  // Outcome after the frame
    int32_t touched;  // the pilot touched a panel before the frame
    float room;       // room after the frame (while playing), held to at most the comfortable room
};

// How one candidate did over the look-ahead horizon.
struct RolloutResult {
    int32_t outcome;  // Outcome
    int32_t frames;   // frames played until the outcome or the end of the horizon
    float score;
};

// ---------------------------------------------------------------------------------------------
// The search

struct SearchTuning {
    int framesPerDecision = 4;
    int horizonFrames = 54;          // 1.8 s of look-ahead
    int decisionsPerCheckpoint = 8;  // a saved state about every second of play
    // Saved states kept: the search never goes back further than the oldest, so the touches
    // before it are settled and a window can play them. About 8.5 s of play: the search goes
    // back 1 s at first and only after nine failures at one place as far as 8 s, so more would
    // rarely be used, and would hold the window's play further behind the search.
    size_t maxCheckpoints = 8;
    int widenAfterResume = 8;       // decisions that look at every candidate after going back
    float comfortableRoom = 80;     // units of room beyond which more room is worth nothing
    float comfortableScore = 1250;  // a look-ahead this good needs no others beside it
    int64_t reportFrames = 300;     // progress every 10 s of play
    uint64_t framesPerChild = 30;   // what starting one child costs, in frames of play
};

struct Checkpoint {
    uint64_t number;
    pid_t pid;
    int commandFd;
    int64_t frame;
    int64_t ms;
};

// A look-ahead child: a fork that plays one intent on from the state it was forked in and reports
// every frame, then waits to be asked for more. The intent the search keeps is followed by the
// same child from decision to decision, a few frames further each time, instead of by a new fork
// that would play most of the same frames again: the game is deterministic, so those frames are
// the ones a fresh child would play.
struct Lookahead {
    pid_t pid = -1;
    int resultFd = -1, commandFd = -1;
    int64_t startFrame = 0;            // the frame it was forked at; records[i] is frame startFrame + i + 1
    std::vector<FrameRecord> records;  // every frame it has reported
    bool ended = false;                // it reached an outcome, or it is gone
    bool lost = false;                 // it went before reporting what was asked of it
};

// One process of the search. It plays its own headless game from start-up; at every decision it
// forks look-ahead children, and now and then a saved state: a copy of itself that waits on a pipe
// and, when the search comes back to it, carries on from there with other choices.
class Planner {
public:
    Planner(const AutoplayOptions& options, int resultFd, int lifelineFd)
        : options_(options),
          scenes_(scenesOf(options.mode)),
          probe_(scenes_),
          resultFd_(resultFd),
          lifelineFd_(lifelineFd),
          rng_(options.seed * 2 + (options.mode == PlayMode::Blind ? 1 : 0)) {
        GameOptions gameOptions;
        gameOptions.rootDir = options.rootDir;
        // Every look-ahead child and saved state is a fork of this game: with the documents in
        // memory each has its own copy of them and none writes a file, so they cannot disturb each
        // other or anything on disk.
        gameOptions.dataDir = "autoplay-search";
        gameOptions.documentsInMemory = true;
        gameOptions.headless = true;
        game_ = std::make_unique<Game>(gameOptions);
    }

    [[noreturn]] void run() {
        // A saved state may be gone when the search writes to it: an error to handle, not a signal
        // that ends the process.
        ::signal(SIGPIPE, SIG_IGN);
        Status started;
        try {
            started = game_->startUp();
        } catch (const ParseError& e) {
            started = Status::failure(e.what());
        }
        if (!started) fail("the search's own game did not start: " + started.error());
        press(scenes_.button);
        while (!(probe_.attach(*game_) && !game_->director().changing())) {
            game_->frame();
            if (game_->nowMs() > 10000) fail("the menu button did not lead to the level");
        }
        for (int decision = 0;; ++decision) {
            if (lifelineGone()) _exit(0);
            if (decision % tuning_.decisionsPerCheckpoint == 0) saveCheckpoint();
            if (framesSimulated_ >= options_.frameBudget) giveUp();
            decide();
            commit();
            reportProgress();
        }
    }

private:
    // ---- touches in the search's own game

    void press(Point point) {
        const int64_t ms = game_->nowMs();
        game_->touch(TouchPhase::Began, point.x, point.y);
        game_->touch(TouchPhase::Ended, point.x, point.y);
        plan_.push_back({ms, ScriptedTouch::Phase::Down, point.x, point.y});
        plan_.push_back({ms, ScriptedTouch::Phase::Up, point.x, point.y});
    }

    std::optional<Control> steer(const Intent& intent) {
        const DisplayObject& block = probe_.block();
        const Vec2 velocity = game_->physics().velocity(block);
        return pilot_.steer(intent, block.x, block.y, velocity, game_->context().clock.frame());
    }

    // Plays the chosen intent for real until the next decision.
    void commit() {
        for (int f = 0; f < tuning_.framesPerDecision; ++f) {
            if (const std::optional<Control> control = steer(intent_)) press(panelTouch(*control));
            const int64_t before = game_->nowMs();
            game_->frame();
            const Outcome outcome = probe_.outcome(*game_);
            // The finish contact came in the frame before the celebration was entered.
            if (outcome == Finished) finish(before);
            if (outcome == Dead) backtrack();
        }
    }

    // ---- choosing

    // Most of the time the block is safe doing what it did, or resting: the other candidates are
    // looked at only when neither is comfortable, and for a while after going back.
    void decide() {
        std::vector<Intent> candidates = {intent_};
        if (!intent_.rest) candidates.push_back({true, 0, 0});
        std::vector<RolloutResult> results = evaluate(candidates);
        size_t best = bestOf(results);
        if (results[best].score < tuning_.comfortableScore || widen_ > 0) {
            const std::vector<Intent> more = spreadCandidates();
            candidates.insert(candidates.end(), more.begin(), more.end());
            const std::vector<RolloutResult> moreResults = evaluate(candidates);
            results.insert(results.end(), moreResults.begin(), moreResults.end());
            best = bestOf(results);
        }
        if (widen_ > 0) --widen_;
        keepOnly(best);
        if (results[best].outcome == Dead) backtrack();
        intent_ = candidates[best];
    }

    // Hovering about points spread over the arena, each shifted a little at random so that a
    // search that comes back here tries other points.
    std::vector<Intent> spreadCandidates() {
        std::vector<Intent> out;
        for (float y : {80.0f, 150.0f, 220.0f})
            for (float x : {85.0f, 163.0f, 240.0f, 317.0f, 395.0f}) {
                const float jx = static_cast<float>(rng_.around(15));
                const float jy = static_cast<float>(rng_.around(15));
                out.push_back({false, x + jx, y + jy});
            }
        return out;
    }

    static size_t bestOf(const std::vector<RolloutResult>& results) {
        size_t best = 0;
        for (size_t i = 1; i < results.size(); ++i)
            if (results[i].score > results[best].score) best = i;
        return best;
    }

    // ---- look-ahead

    // Runs in a look-ahead child: plays the intent on, `frames` at a time, and reports every frame;
    // ends at an outcome, or when the search asks for no more.
    [[noreturn]] void playAhead(const Intent& intent, int resultFd, int commandFd, int32_t frames) {
        std::vector<FrameRecord> stretch;
        for (;;) {
            stretch.clear();
            for (int32_t f = 0; f < frames; ++f) {
                FrameRecord record{Playing, 0, 0};
                if (const std::optional<Control> control = steer(intent)) {
                    const Point point = panelTouch(*control);
                    game_->touch(TouchPhase::Began, point.x, point.y);
                    game_->touch(TouchPhase::Ended, point.x, point.y);
                    record.touched = 1;
                }
                game_->frame();
                record.outcome = probe_.outcome(*game_);
                if (record.outcome == Playing)
                    record.room = std::clamp(probe_.room(*game_), 0.0f, tuning_.comfortableRoom);
                stretch.push_back(record);
                if (record.outcome != Playing) break;
            }
            const auto count = static_cast<uint32_t>(stretch.size());
            if (!writeAll(resultFd, &count, sizeof count) ||
                !writeAll(resultFd, stretch.data(), stretch.size() * sizeof(FrameRecord)))
                _exit(0);
            if (stretch.empty() || stretch.back().outcome != Playing) _exit(0);
            if (!readAll(commandFd, &frames, sizeof frames) || frames <= 0) _exit(0);
        }
    }

    // Scores the horizon that starts at this frame. A finish beats everything, any survival beats
    // any death, a later death beats an earlier one; among survivals, more room to the walls and
    // hazards (least and on average) is better, and fewer touches a little. A child that went
    // counts as a death.
    RolloutResult score(const Lookahead& look, int64_t frame) const {
        if (look.lost) return {Dead, 0, -1};
        const size_t first = static_cast<size_t>(frame - look.startFrame);
        const float comfort = tuning_.comfortableRoom;
        float least = comfort, total = 0;
        int touches = 0;
        for (int f = 0; f < tuning_.horizonFrames; ++f) {
            if (first + static_cast<size_t>(f) >= look.records.size()) return {Dead, 0, -1};
            const FrameRecord& record = look.records[first + static_cast<size_t>(f)];
            touches += record.touched;
            if (record.outcome != Playing)
                return {record.outcome, f + 1,
                        record.outcome == Finished ? 1e6f - static_cast<float>(f) : static_cast<float>(f)};
            least = std::min(least, record.room);
            total += record.room;
        }
        return {Playing, tuning_.horizonFrames,
                1000 + 200 * least / comfort + 100 * total / (comfort * static_cast<float>(tuning_.horizonFrames)) -
                    0.5f * static_cast<float>(touches)};
    }

    // Frames the look-ahead still has to play to cover the horizon from this frame.
    int32_t missingFrames(const Lookahead& look, int64_t frame) const {
        if (look.ended) return 0;
        const int64_t wanted = frame - look.startFrame + tuning_.horizonFrames;
        return static_cast<int32_t>(std::max<int64_t>(0, wanted - static_cast<int64_t>(look.records.size())));
    }

    // Takes in the stretch a look-ahead was asked for; one that went without it is lost.
    static void collect(Lookahead& look) {
        uint32_t count = 0;
        std::vector<FrameRecord> stretch;
        if (readAll(look.resultFd, &count, sizeof count)) {
            stretch.resize(count);
            if (count == 0 || !readAll(look.resultFd, stretch.data(), count * sizeof(FrameRecord))) stretch.clear();
        }
        if (stretch.empty()) {
            look.lost = true;
            look.ended = true;
            return;
        }
        look.records.insert(look.records.end(), stretch.begin(), stretch.end());
        if (stretch.back().outcome != Playing) look.ended = true;
    }

    // Ends a look-ahead child and reaps it.
    static void end(Lookahead& look) {
        if (look.pid > 0) {
            ::kill(look.pid, SIGKILL);
            while (::waitpid(look.pid, nullptr, 0) < 0 && errno == EINTR) {
            }
        }
        if (look.resultFd >= 0) ::close(look.resultFd);
        if (look.commandFd >= 0) ::close(look.commandFd);
        look = Lookahead{};
    }

    // In a new child: lets go of every look-ahead's pipes, which belong to the process it was
    // forked from.
    void forgetLookaheads() {
        looks_.push_back(std::move(kept_));
        kept_ = Lookahead{};
        for (Lookahead& look : looks_) {
            if (look.resultFd >= 0) ::close(look.resultFd);
            if (look.commandFd >= 0) ::close(look.commandFd);
        }
        looks_.clear();
    }

    Lookahead start(const Intent& intent) {
        int results[2], commands[2];
        if (::pipe(results) != 0) fail("no pipe for a look-ahead child");
        if (::pipe(commands) != 0) fail("no pipe for a look-ahead child");
        const pid_t parent = ::getpid();
        const pid_t pid = ::fork();
        if (pid < 0) fail("no look-ahead child could be started");
        if (pid == 0) {
            ::close(results[0]);
            ::close(commands[1]);
            // It ends with the search process that started it.
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (::getppid() != parent) _exit(0);
            forgetLookaheads();
            playAhead(intent, results[1], commands[0], tuning_.horizonFrames);
        }
        ::close(results[1]);
        ::close(commands[0]);
        Lookahead look;
        look.pid = pid;
        look.resultFd = results[0];
        look.commandFd = commands[1];
        look.startFrame = game_->context().clock.frame();
        return look;
    }

    // Looks at the candidates from looks_.size() on, one look-ahead each, at most `jobs` playing at
    // one time (the results do not depend on how many). The first candidate, the intent kept,
    // is followed on by the child that already plays it. The work is counted as if every
    // candidate had a fresh child, so the search's budget, and with it the plan, are the same.
    std::vector<RolloutResult> evaluate(const std::vector<Intent>& candidates) {
        const int64_t frame = game_->context().clock.frame();
        const size_t from = looks_.size();
        std::deque<size_t> running;
        const size_t jobs = static_cast<size_t>(std::max(1, options_.jobs));
        for (size_t i = from; i < candidates.size(); ++i) {
            if (running.size() >= jobs) {
                collect(looks_[running.front()]);
                running.pop_front();
            }
            if (i == 0 && (kept_.pid > 0 || kept_.ended)) {
                looks_.push_back(std::move(kept_));
                kept_ = Lookahead{};
                const int32_t more = missingFrames(looks_.back(), frame);
                if (more == 0) continue;
                if (writeAll(looks_.back().commandFd, &more, sizeof more)) {
                    running.push_back(i);
                } else {
                    looks_.back().lost = true;
                    looks_.back().ended = true;
                }
                continue;
            }
            looks_.push_back(start(candidates[i]));
            running.push_back(i);
        }
        while (!running.empty()) {
            collect(looks_[running.front()]);
            running.pop_front();
        }
        std::vector<RolloutResult> results;
        results.reserve(candidates.size() - from);
        for (size_t i = from; i < candidates.size(); ++i) {
            results.push_back(score(looks_[i], frame));
            framesSimulated_ += static_cast<uint64_t>(std::max(results.back().frames, 0)) + tuning_.framesPerChild;
        }
        return results;
    }

    // The chosen candidate's look-ahead goes on following it; the others end.
    void keepOnly(size_t chosen) {
        for (size_t i = 0; i < looks_.size(); ++i)
            if (i != chosen && looks_[i].pid > 0) ::kill(looks_[i].pid, SIGKILL);
        for (size_t i = 0; i < looks_.size(); ++i)
            if (i != chosen) end(looks_[i]);
        kept_ = std::move(looks_[chosen]);
        looks_.clear();
    }

    void endLookaheads() {
        looks_.push_back(std::move(kept_));
        kept_ = Lookahead{};
        for (const Lookahead& look : looks_)
            if (look.pid > 0) ::kill(look.pid, SIGKILL);
        for (Lookahead& look : looks_) end(look);
        looks_.clear();
    }

    // ---- saved states and going back

    void saveCheckpoint() {
        for (;;) {
            int fds[2];
            if (::pipe(fds) != 0) fail("no pipe for a saved state");
            const pid_t pid = ::fork();
            if (pid < 0) fail("no process for a saved state");
            if (pid > 0) {
                ::close(fds[0]);
                checkpoints_.push_back(
                    {nextCheckpoint_++, pid, fds[1], game_->context().clock.frame(), game_->nowMs()});
                const bool first = checkpoints_.size() == 1 && nextCheckpoint_ == 1;
                if (checkpoints_.size() > tuning_.maxCheckpoints) {
                    endCheckpoint(checkpoints_.front());
                    checkpoints_.erase(checkpoints_.begin());
                    droppedBelow_ = checkpoints_.front().number;
                    sendSettled();
                } else if (first) {
                    sendSettled();  // the touches that led to the level
                }
                return;
            }
            ::close(fds[1]);
            forgetLookaheads();
            waitAsCheckpoint(fds[0]);
            ::close(fds[0]);
            // Resumed: this process carries on the search from here, and first saves this state
            // again, so that a later failure can come back to it once more.
        }
    }

    void waitAsCheckpoint(int commandFd) {
        pollfd fds[2] = {{commandFd, POLLIN, 0}, {lifelineFd_, POLLIN, 0}};
        for (;;) {
            const int n = ::poll(fds, 2, -1);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 || fds[1].revents != 0) _exit(0);  // the caller is gone
            if (fds[0].revents != 0) break;
        }
        ResumeCommand command{};
        if (!readAll(commandFd, &command, sizeof command) || !command.resume) _exit(0);
        rng_ = SplitMix(command.seed);
        nextCheckpoint_ = command.nextCheckpoint;
        droppedBelow_ = command.droppedBelow;
        framesSimulated_ = command.framesSimulated;
        backtracks_ = command.backtracks;
        frontierFrame_ = command.frontierFrame;
        failuresAtFrontier_ = command.failuresAtFrontier;
        reportedFrame_ = command.reportedFrame;
        widen_ = tuning_.widenAfterResume;
        // The oldest saved states this process knew of may have been ended since, by the search
        // that went on from here.
        while (!checkpoints_.empty() && checkpoints_.front().number < droppedBelow_) {
            ::close(checkpoints_.front().commandFd);
            checkpoints_.erase(checkpoints_.begin());
        }
    }

    static void endCheckpoint(const Checkpoint& checkpoint) {
        const ResumeCommand end{};
        writeAll(checkpoint.commandFd, &end, sizeof end);
        ::close(checkpoint.commandFd);
    }

    // Every candidate dies: go back to a saved state before this point, the farther back the more
    // often the search has failed around here, and carry on from there with other choices.
    [[noreturn]] void backtrack() {
        const int64_t frame = game_->context().clock.frame();
        if (frame > frontierFrame_ + 30) {
            frontierFrame_ = frame;
            failuresAtFrontier_ = 0;
        } else {
            ++failuresAtFrontier_;
        }
        ++backtracks_;
        if (framesSimulated_ >= options_.frameBudget || checkpoints_.empty()) giveUp();
        // 1 s back for the first three failures here, then 2, 4, 8 and at most 16 s.
        const int64_t back = 30 * (int64_t{1} << std::min(failuresAtFrontier_ / 3, 4));
        size_t target = 0;
        for (size_t i = checkpoints_.size(); i-- > 0;)
            if (checkpoints_[i].frame <= frame - back) {
                target = i;
                break;
            }
        endLookaheads();
        for (size_t i = target + 1; i < checkpoints_.size(); ++i) endCheckpoint(checkpoints_[i]);
        checkpoints_.resize(target + 1);
        const Checkpoint& chosen = checkpoints_[target];
        if (options_.progress) {
            char line[160];
            std::snprintf(line, sizeof line, "autoplay: no way on at %.1f s of play; going back to %.1f s",
                          static_cast<double>(game_->nowMs()) / 1000,
                          static_cast<double>(chosen.frame) / framesPerSecond);
            send(MessageKind::Progress, false, 0, line);
        }
        ResumeCommand command{};
        command.resume = 1;
        command.seed = rng_.next() ^ (static_cast<uint64_t>(backtracks_) << 32);
        command.nextCheckpoint = nextCheckpoint_;
        command.droppedBelow = droppedBelow_;
        command.framesSimulated = framesSimulated_;
        command.backtracks = backtracks_;
        command.frontierFrame = frontierFrame_;
        command.failuresAtFrontier = failuresAtFrontier_;
        command.reportedFrame = reportedFrame_;
        // The caller hears who carries on before that process can say anything itself.
        const MessageHeader handoff{MessageKind::Handoff, 0, 0, framesSimulated_, backtracks_, chosen.pid, 0, 0};
        writeAll(resultFd_, &handoff, sizeof handoff);
        if (!writeAll(chosen.commandFd, &command, sizeof command)) fail("a saved state of the search was lost");
        _exit(0);
    }

    bool lifelineGone() const {
        pollfd fd{lifelineFd_, POLLIN, 0};
        return ::poll(&fd, 1, 0) > 0 && fd.revents != 0;
    }

    // ---- telling the caller

    void send(MessageKind kind, bool finished, int64_t endMs, const std::string& error = "") {
        const MessageHeader header{kind,
                                   finished ? 1u : 0u,
                                   endMs,
                                   framesSimulated_,
                                   backtracks_,
                                   static_cast<int32_t>(::getpid()),
                                   static_cast<uint32_t>(plan_.size()),
                                   static_cast<uint32_t>(error.size())};
        std::vector<WireTouch> wire;
        wire.reserve(plan_.size());
        for (const ScriptedTouch& t : plan_) wire.push_back({t.ms, static_cast<int32_t>(t.phase), t.x, t.y});
        writeAll(resultFd_, &header, sizeof header);
        if (!wire.empty()) writeAll(resultFd_, wire.data(), wire.size() * sizeof(WireTouch));
        if (!error.empty()) writeAll(resultFd_, error.data(), error.size());
    }

    // Everything before the oldest saved state is settled: the search never goes back further.
    void sendSettled() {
        const int64_t settledMs = checkpoints_.front().ms;
        size_t count = 0;
        while (count < plan_.size() && plan_[count].ms < settledMs) ++count;
        const MessageHeader header{
            MessageKind::Settled,         0, settledMs, framesSimulated_, backtracks_, static_cast<int32_t>(::getpid()),
            static_cast<uint32_t>(count), 0};
        std::vector<WireTouch> wire;
        wire.reserve(count);
        for (size_t i = 0; i < count; ++i)
            wire.push_back({plan_[i].ms, static_cast<int32_t>(plan_[i].phase), plan_[i].x, plan_[i].y});
        writeAll(resultFd_, &header, sizeof header);
        if (!wire.empty()) writeAll(resultFd_, wire.data(), wire.size() * sizeof(WireTouch));
    }

    void reportProgress() {
        const int64_t frame = game_->context().clock.frame();
        if (frame < reportedFrame_ + tuning_.reportFrames) return;
        reportedFrame_ = frame;
        send(MessageKind::Partial, false, game_->nowMs());
        if (options_.progress) {
            char line[200];
            std::snprintf(line, sizeof line, "autoplay: %.0f s of play, %lld%%, %llu frames simulated, %d times back",
                          static_cast<double>(game_->nowMs()) / 1000,
                          static_cast<long long>(game_->statistics().attempt().currentPercent),
                          static_cast<unsigned long long>(framesSimulated_), backtracks_);
            send(MessageKind::Progress, false, 0, line);
        }
    }

    void endAllCheckpoints() {
        endLookaheads();
        for (const Checkpoint& c : checkpoints_) endCheckpoint(c);
        checkpoints_.clear();
    }

    [[noreturn]] void finish(int64_t finishMs) {
        endAllCheckpoints();
        send(MessageKind::Final, true, finishMs);
        _exit(0);
    }

    [[noreturn]] void giveUp() {
        endAllCheckpoints();
        send(MessageKind::Final, false, game_->nowMs());
        _exit(0);
    }

    [[noreturn]] void fail(const std::string& why) {
        endAllCheckpoints();
        send(MessageKind::Final, false, 0, why);
        _exit(1);
    }

    AutoplayOptions options_;
    ModeScenes scenes_;
    LevelProbe probe_;
    SearchTuning tuning_;
    int resultFd_, lifelineFd_;
    std::unique_ptr<Game> game_;
    SplitMix rng_;
    Pilot pilot_;
    Intent intent_{true, 0, 0};
    int widen_ = 0;
    std::vector<ScriptedTouch> plan_;
    std::vector<Checkpoint> checkpoints_;
    Lookahead kept_;                // follows intent_ on from the last decision
    std::vector<Lookahead> looks_;  // one per candidate of the decision being made
    uint64_t nextCheckpoint_ = 0, droppedBelow_ = 0;
    uint64_t framesSimulated_ = 0;
    int backtracks_ = 0;
    int64_t frontierFrame_ = 0;  // the farthest frame where the search has failed so far
    int failuresAtFrontier_ = 0;
    int64_t reportedFrame_ = 0;
};

std::vector<ScriptedTouch> fromWire(const std::vector<WireTouch>& wire) {
    std::vector<ScriptedTouch> touches;
    touches.reserve(wire.size());
    for (const WireTouch& w : wire) touches.push_back({w.ms, static_cast<ScriptedTouch::Phase>(w.phase), w.x, w.y});
    return touches;
}

// The search program beside this one (or where an installed tree keeps it); empty when there is none.
std::string searchProgram() {
    char self[4096];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) return {};
    const std::filesystem::path dir =
        std::filesystem::path(std::string(self, static_cast<size_t>(length))).parent_path();
    for (const std::filesystem::path& candidate :
         {dir / "driftblock-planner", dir.parent_path() / "libexec" / "driftblock" / "driftblock-planner"})
        if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    return {};
}

// In the first child: becomes the search program, which maps far fewer libraries than the caller
// and so forks its look-aheads faster. Returns only when it cannot be started; the search then
// runs in this process, with the same outcome.
void execSearchProgram(const AutoplayOptions& options, int resultFd, int lifelineFd) {
    const std::string program = searchProgram();
    if (program.empty()) return;
    std::vector<std::string> args = {program,
                                     "--root",
                                     options.rootDir,
                                     "--mode",
                                     options.mode == PlayMode::Blind ? "blind" : "normal",
                                     "--jobs",
                                     std::to_string(options.jobs),
                                     "--budget",
                                     std::to_string(options.frameBudget),
                                     "--seed",
                                     std::to_string(options.seed),
                                     "--result-fd",
                                     std::to_string(resultFd),
                                     "--lifeline-fd",
                                     std::to_string(lifelineFd)};
    if (options.progress) args.push_back("--progress");
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
}

}  // namespace

void runAutoplaySearch(const AutoplayOptions& options, int resultFd, int lifelineFd) {
    Planner planner(options, resultFd, lifelineFd);
    planner.run();
}

std::optional<PlayMode> parseAutoplayMode(const std::string& word) {
    if (word == "normal") return PlayMode::Normal;
    if (word == "blind") return PlayMode::Blind;
    return std::nullopt;
}

Result<AutoplayPlan> planAutoplay(const AutoplayOptions& options) {
    AutoplayPlan plan;
    std::string failure;
    int resultPipe[2], lifeline[2];
    if (::pipe(resultPipe) != 0) return Result<AutoplayPlan>::failure("cannot open a pipe for the search");
    if (::pipe(lifeline) != 0) {
        ::close(resultPipe[0]);
        ::close(resultPipe[1]);
        return Result<AutoplayPlan>::failure("cannot open a pipe for the search");
    }
    // Saved states outlive the search process that made them: this process adopts and reaps them.
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    std::fflush(nullptr);
    const pid_t first = ::fork();
    if (first == 0) {
        ::close(resultPipe[0]);
        ::close(lifeline[1]);
        if (options.separateProgram) execSearchProgram(options, resultPipe[1], lifeline[0]);
        runAutoplaySearch(options, resultPipe[1], lifeline[0]);
    }
    ::close(resultPipe[1]);
    ::close(lifeline[0]);

    bool done = false;
    if (first < 0) {
        failure = "cannot start the search";
    } else {
        // One search process is active at a time; when it goes back to a saved state it names
        // the process that carries on. If the active one dies without a last word, the search
        // is over.
        pid_t active = first;
        bool activeGone = false;
        std::vector<WireTouch> best;
        MessageHeader bestHeader{};
        while (!done) {
            pollfd fd{resultPipe[0], POLLIN, 0};
            if (::poll(&fd, 1, activeGone ? 0 : 200) > 0) {
                MessageHeader header{};
                if (!readAll(resultPipe[0], &header, sizeof header)) break;
                std::vector<WireTouch> wire(header.touchCount);
                if (!wire.empty() && !readAll(resultPipe[0], wire.data(), wire.size() * sizeof(WireTouch))) break;
                std::string error(header.errorLength, '\0');
                if (!error.empty() && !readAll(resultPipe[0], error.data(), error.size())) break;
                if (header.kind == MessageKind::Progress) {
                    if (options.progress) options.progress(error);
                    continue;
                }
                if (header.kind == MessageKind::Settled) {
                    if (options.settled) options.settled(fromWire(wire), header.endMs);
                    continue;
                }
                if (!error.empty()) failure = error;
                plan.framesSimulated = header.framesSimulated;
                plan.backtracks = header.backtracks;
                if (header.kind == MessageKind::Handoff) {
                    active = header.pid;
                    activeGone = false;
                    continue;
                }
                if (header.kind == MessageKind::Final) done = true;
                if (header.finished || header.endMs >= bestHeader.endMs) {
                    best = std::move(wire);
                    bestHeader = header;
                }
                continue;
            }
            if (activeGone) break;
            pid_t gone;
            while ((gone = ::waitpid(-1, nullptr, WNOHANG)) > 0)
                if (gone == active) activeGone = true;
        }
        plan.touches = fromWire(best);
        plan.finished = bestHeader.finished != 0;
        plan.endMs = bestHeader.endMs;
        if (!done) failure = "the search ended without a result";
    }
    ::close(lifeline[1]);  // every saved state still waiting sees this and ends
    ::close(resultPipe[0]);
    while (::waitpid(-1, nullptr, 0) > 0 || errno == EINTR) {
    }
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
    if (!failure.empty()) return Result<AutoplayPlan>::failure(failure);
    return plan;
}

AutoplayWatch::AutoplayWatch(PlayMode mode) : celebration_(scenesOf(mode).celebration) {}

void AutoplayWatch::observe(Game& game) {
    Scene* scene = game.director().current();
    if (scene && scene->route() == celebration_) celebrated_ = true;
}

}  // namespace drift
