#pragma once
// Helpers of the storage tests: the data directory as the set of files it holds.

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

}  // namespace drift::testing
