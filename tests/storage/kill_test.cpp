// The game killed with SIGKILL at random moments while it plays attempts back to back: after each
// kill, and the next start's finishing of an update the kill interrupted, the files are a point
// between two updates in the order the game makes them (never part of one), and the next run
// starts and counts on from there.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/storage/storage_support.h"

namespace drift::testing {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Two normal attempts, the statistics screen, two blind attempts: every rule that writes except a
// completion, and the sound setting. The first tap comes after the menu's first frame, so that the
// sound setting's write and the first attempt's are not made at one virtual time (the updates are
// told apart by their times).
const char* const script =
    "500 tap 100 174\n"     // play
    "6100 tap 130 240\n"    // play again after the death
    "11700 tap 350 240\n"   // menu
    "12700 tap 10 10\n"     // close the interstitial
    "12900 tap 100 244\n"   // statistics
    "13900 tap 70 250\n"    // menu
    "14900 tap 380 174\n"   // blind
    "20600 tap 130 240\n";  // play again
const char* const untilMs = "26300";

constexpr int killsPerChain = 55;
constexpr int chains = 4;
constexpr int killsPerReference = 5;

struct Write {
    std::string file, text;
    long long t = 0;  // the virtual time of the rule that made it
};

// The writes of one whole run from the given files, in order, from its trace.
struct Reference {
    std::vector<Write> writes;
    double seconds = 0;
    bool ok = false;
    std::string problem;
};

void copyState(const DirState& state, const fs::path& dir) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const auto& [name, text] : state) std::ofstream(dir / name, std::ios::binary) << text;
}

std::vector<std::string> gameArgs(const fs::path& data, const fs::path& input, const std::string& trace) {
    std::vector<std::string> args = {"--headless",   "--data-dir", data.string(), "--input",
                                     input.string(), "--until",    untilMs};
    if (!trace.empty()) {
        args.push_back("--trace");
        args.push_back(trace);
    }
    return args;
}

Reference referenceRun(const DirState& start, const fs::path& work, const fs::path& input) {
    Reference reference;
    const fs::path data = work / "reference";
    copyState(start, data);
    const std::string trace = (work / "reference.jsonl").string();
    const auto begin = Clock::now();
    ProgramProcess game(DRIFTBLOCK_BINARY, gameArgs(data, input, trace), (work / "reference.out").string());
    const int status = game.wait();
    reference.seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        reference.problem = "the whole run failed";
        return reference;
    }
    for (const nlohmann::json& e : readTrace(trace)) {
        if (e["ev"] != "write") continue;
        if (e.contains("ok")) {
            reference.problem = "a write failed in the whole run";
            return reference;
        }
        reference.writes.push_back({e["file"], e["text"], e["t"].get<long long>()});
    }
    // The writes replayed over the start (as the run's start finished it) give what the run left.
    DirState replayed = withJournalApplied(start);
    for (const Write& w : reference.writes) replayed[w.file] = w.text;
    if (replayed != dirState(data.string())) {
        reference.problem = "the trace's writes do not give the files the run left";
        return reference;
    }
    reference.ok = true;
    return reference;
}

// How many of the writes, applied in order over start, give state, where the writes stop between
// two updates; nothing when no such prefix does. Each rule of this script runs in a frame of its
// own, so the writes of one update are the ones made at one virtual time.
std::optional<std::size_t> updatePrefixLength(const DirState& start, const std::vector<Write>& writes,
                                              const DirState& state) {
    DirState applied = start;
    if (applied == state) return 0;
    for (std::size_t i = 0; i < writes.size(); ++i) {
        applied[writes[i].file] = writes[i].text;
        const bool updateEnds = i + 1 == writes.size() || writes[i + 1].t != writes[i].t;
        if (updateEnds && applied == state) return i + 1;
    }
    return std::nullopt;
}

std::optional<double> numberIn(const DirState& state, const std::string& file) {
    auto it = state.find(file);
    if (it == state.end()) return std::nullopt;
    return leadingNumber(it->second);
}

// The first value the run writes to the file.
std::optional<std::string> firstWrite(const std::vector<Write>& writes, const std::string& file) {
    for (const Write& w : writes)
        if (w.file == file) return w.text;
    return std::nullopt;
}

struct ChainResult {
    int kills = 0;
    int runsChecked = 0;
    std::vector<std::string> failures;
};

// One data directory, killed again and again: each start is checked against a whole run from the
// same files, then the chain goes on from the files the last kill left.
ChainResult runChain(int index, const fs::path& work) {
    ChainResult result;
    fs::create_directories(work);
    const fs::path input = work / "attempts.input";
    std::ofstream(input) << script;
    std::mt19937 random(1234u + static_cast<unsigned>(index));
    DirState state;  // a fresh installation to begin with
    for (int round = 0; result.kills < killsPerChain && round < 4 * killsPerChain; ++round) {
        const Reference reference = referenceRun(state, work, input);
        if (!reference.ok) {
            result.failures.push_back("round " + std::to_string(round) + ": " + reference.problem + " from " +
                                      describe(state));
            return result;
        }
        ++result.runsChecked;
        // The next run counts on from whatever the last kill left.
        const DirState started = withJournalApplied(state);
        const double before = numberIn(started, "totalAttempt.txt").value_or(0);
        const std::optional<std::string> counted = firstWrite(reference.writes, "totalAttempt.txt");
        if (!counted || leadingNumber(*counted) != before + 1)
            result.failures.push_back("round " + std::to_string(round) + ": the run did not count on from " +
                                      describe(state));

        DirState next = state;
        for (int k = 0; k < killsPerReference; ++k) {
            const fs::path data = work / "killed";
            copyState(state, data);
            // A stale temporary file of an earlier kill, as a killed run can leave one.
            std::ofstream(data / ".currentAttempt.txt.999999.tmp") << "stale";
            std::uniform_real_distribution<double> moment(0.0, reference.seconds * 1.1);
            const auto delay = std::chrono::duration<double>(moment(random));
            ProgramProcess game(DRIFTBLOCK_BINARY, gameArgs(data, input, ""), (work / "killed.out").string());
            std::this_thread::sleep_for(delay);
            game.kill(SIGKILL);
            const int status = game.wait();
            if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) ++result.kills;
            const DirState after = dirState(data.string());
            if (!updatePrefixLength(started, reference.writes, withJournalApplied(after)))
                result.failures.push_back("killed after " + std::to_string(delay.count()) +
                                          " s: the files are no point between the run's updates: " + describe(after) +
                                          " (started from " + describe(state) + ")");
            for (const auto& [name, text] : after)
                if (text.empty()) result.failures.push_back("an empty file after a kill: " + name);
            next = after;
        }
        state = next;
    }
    return result;
}

TEST(KillTest, EveryKillLeavesEachFileOldOrNewAndTheNextRunCountsOn) {
    const fs::path work = fs::path(freshDir("kills"));
    std::vector<ChainResult> results(chains);
    std::vector<std::thread> threads;
    threads.reserve(chains);
    for (int i = 0; i < chains; ++i)
        threads.emplace_back([i, &work, &results] { results[i] = runChain(i, work / ("chain" + std::to_string(i))); });
    for (std::thread& t : threads) t.join();

    int kills = 0;
    for (const ChainResult& r : results) {
        kills += r.kills;
        for (const std::string& failure : r.failures) ADD_FAILURE() << failure;
    }
    EXPECT_GE(kills, 200);
    // Every chain ends in a state from which a whole run counts on, and no stale temporary file
    // survives a start.
    for (int i = 0; i < chains; ++i) {
        const fs::path dir = work / ("chain" + std::to_string(i)) / "reference";
        EXPECT_TRUE(temporaryFiles(dir.string()).empty()) << dir;
        EXPECT_GT(results[i].runsChecked, 0);
    }
}

}  // namespace
}  // namespace drift::testing
