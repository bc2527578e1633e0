#pragma once
// Helpers of the storage tests: the game run as a separate process, and the data directory as
// the set of files it holds.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/documents.h"
#include "stats/leading_number.h"
#include "tests/support/game_harness.h"
#include "tests/support/program_runner.h"

namespace drift::testing {

/// Every file of a data directory with its content, temporary files left out.
using DirState = std::map<std::string, std::string>;

inline DirState dirState(const std::string& dir) {
    DirState state;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
        const std::string name = entry.path().filename().string();
        if (Documents::isTemporaryName(name) || !entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        state[name] = text.str();
    }
    return state;
}

inline std::vector<std::string> temporaryFiles(const std::string& dir) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
        const std::string name = entry.path().filename().string();
        if (Documents::isTemporaryName(name)) names.push_back(name);
    }
    return names;
}

inline std::string describe(const DirState& state) {
    std::string text;
    for (const auto& [name, content] : state) text += name + "=\"" + content + "\" ";
    return text;
}

/// The game started as a process of its own, headless, with its output going to a file.
class GameProcess {
public:
    /// The SDL drivers are the dummy ones, so that a game with a window runs paced in real time
    /// with no display.
    GameProcess(const std::vector<std::string>& args, const std::string& outputFile) {
        std::vector<std::string> copies = args;
        std::string binary = DRIFTBLOCK_BINARY;
        std::vector<char*> argv = {binary.data()};
        for (std::string& a : copies) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> env = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
        for (char** e = environ; *e; ++e)
            if (std::strncmp(*e, "SDL_VIDEODRIVER=", 16) != 0 && std::strncmp(*e, "SDL_AUDIODRIVER=", 16) != 0)
                env.emplace_back(*e);
        std::vector<char*> envp;
        envp.reserve(env.size() + 1);
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        if (posix_spawn(&pid_, binary.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~GameProcess() {
        if (pid_ > 0 && !waited_) {
            ::kill(pid_, SIGKILL);
            wait();
        }
    }
    bool started() const { return pid_ > 0; }
    void kill(int signal) {
        if (pid_ > 0 && !waited_) ::kill(pid_, signal);
    }
    /// True while the process has not ended.
    bool running() {
        if (pid_ <= 0 || waited_) return false;
        if (::waitpid(pid_, &status_, WNOHANG) == pid_) waited_ = true;
        return !waited_;
    }
    /// Waits for the process to end; its raw wait status.
    int wait() {
        if (pid_ <= 0) return -1;
        if (!waited_) {
            while (::waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
            }
            waited_ = true;
        }
        return status_;
    }

private:
    pid_t pid_ = -1;
    bool waited_ = false;
    int status_ = 0;
};

}  // namespace drift::testing
