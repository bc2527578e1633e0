#pragma once
// Runs the program itself, as a user would, and reads what it leaves behind: the one way the tests
// start a program.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

extern char** environ;

namespace drift::testing {

struct ProgramResult {
    int status = -1;     ///< exit status, or -1 when the program did not exit normally
    std::string output;  ///< standard output and error together
};

/// A program started as a process of its own (no shell in between) on the dummy SDL drivers, so
/// that a game with a window runs, paced in real time, with no display. Extra environment entries
/// ("NAME=value") replace those of the same name; standard input is /dev/null, and standard output
/// and error both go to outputFile. A process still running when the object goes is killed.
class ProgramProcess {
public:
    ProgramProcess(std::string binary, const std::vector<std::string>& args, const std::string& outputFile,
                   const std::vector<std::string>& extraEnv = {}) {
        std::vector<std::string> given = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
        given.insert(given.end(), extraEnv.begin(), extraEnv.end());
        auto isGiven = [&given](const char* entry) {
            for (const std::string& g : given) {
                const size_t nameEnd = g.find('=') + 1;
                if (std::strncmp(entry, g.c_str(), nameEnd) == 0) return true;
            }
            return false;
        };
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
            if (!isGiven(*e)) env.emplace_back(*e);
        env.insert(env.end(), given.begin(), given.end());
        std::vector<char*> envp, argv;
        envp.reserve(env.size() + 1);
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::vector<std::string> copies = args;
        argv.reserve(copies.size() + 2);
        argv.push_back(binary.data());
        for (std::string& a : copies) argv.push_back(a.data());
        argv.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        if (posix_spawn(&pid_, binary.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~ProgramProcess() {
        if (pid_ > 0 && !waited_) {
            ::kill(pid_, SIGKILL);
            wait();
        }
    }
    ProgramProcess(const ProgramProcess&) = delete;
    ProgramProcess& operator=(const ProgramProcess&) = delete;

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
    /// Waits for the process to end; its raw wait status (-1 when it never started).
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

/// Runs a program to its end as ProgramProcess starts it; its exit status and what it printed.
inline ProgramResult runCommand(std::string binary, const std::vector<std::string>& args, const std::string& outputFile,
                                const std::vector<std::string>& extraEnv = {}) {
    ProgramProcess process(std::move(binary), args, outputFile, extraEnv);
    ProgramResult result;
    if (!process.started()) return result;
    const int status = process.wait();
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(outputFile);
    std::stringstream text;
    text << in.rdbuf();
    result.output = text.str();
    return result;
}

/// A copy of the game laid out as it installs, under prefix: the program in bin/, its pictures,
/// sounds and level in share/driftblock/. A run of the copy reaches nothing in the build or the
/// source folder, so it works for a child that has given up root even when the clone sits where
/// an ordinary user cannot enter (under /root, or in a private temporary folder). Returns the
/// program's path.
inline std::filesystem::path installGameCopy(const std::filesystem::path& prefix) {
    namespace fs = std::filesystem;
    fs::create_directories(prefix / "bin");
    fs::copy_file(DRIFTBLOCK_BINARY, prefix / "bin" / "driftblock", fs::copy_options::overwrite_existing);
    const fs::path share = prefix / "share" / "driftblock";
    const fs::path source = DRIFTBLOCK_SOURCE_DIR;
    fs::create_directories(share);
    fs::copy(source / "assets", share / "assets", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    // The level's data, not the code that sits beside it.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(source / "level")) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || extension == ".cpp" || extension == ".h") continue;
        const fs::path target = share / "level" / fs::relative(entry.path(), source / "level");
        fs::create_directories(target.parent_path());
        fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing);
    }
    return prefix / "bin" / "driftblock";
}

/// Runs the game binary.
inline ProgramResult runProgram(const std::vector<std::string>& args, const std::string& outputFile,
                                const std::vector<std::string>& extraEnv = {}) {
    return runCommand(DRIFTBLOCK_BINARY, args, outputFile, extraEnv);
}

/// Every event of a trace file, in order.
inline std::vector<nlohmann::json> readTrace(const std::string& path) {
    std::vector<nlohmann::json> events;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty()) events.push_back(nlohmann::json::parse(line));
    return events;
}

/// The leading whole number of a file, or nothing when the file is missing or holds none.
inline std::optional<long> fileNumber(const std::string& path) {
    std::ifstream in(path);
    long value = 0;
    if (!in || !(in >> value)) return std::nullopt;
    return value;
}

}  // namespace drift::testing
