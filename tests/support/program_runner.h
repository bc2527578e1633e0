#pragma once
// Runs the program itself, as a user would, and reads what it leaves behind.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

extern char** environ;

namespace drift::testing {

struct ProgramResult {
    int status = -1;     ///< exit status, or -1 when the program did not exit normally
    std::string output;  ///< standard output and error together
};

/// Runs a program with these arguments (no shell in between) on the dummy SDL drivers, with extra
/// environment entries ("NAME=value") if given; its output goes to outputFile.
inline ProgramResult runCommand(std::string binary, const std::vector<std::string>& args, const std::string& outputFile,
                                const std::vector<std::string>& extraEnv = {}) {
    std::vector<std::string> given = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
    given.insert(given.end(), extraEnv.begin(), extraEnv.end());
    // An entry given here replaces the one of the same name in this process's environment.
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
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    argv.push_back(binary.data());
    std::vector<std::string> copies = args;
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    ProgramResult result;
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return result;
    int status = 0;
    pid_t waited;
    while ((waited = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
    }
    result.status = waited == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(outputFile);
    std::stringstream text;
    text << in.rdbuf();
    result.output = text.str();
    return result;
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
