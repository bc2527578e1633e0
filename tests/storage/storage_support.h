#pragma once
// Helpers of the storage tests: the data directory as the set of files it holds.

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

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

/// The state the next start makes of state: an update journal left by a killed run is applied (as
/// Documents::lock does) and goes.
inline DirState withJournalApplied(DirState state) {
    auto journal = state.find(Documents::journalName);
    if (journal == state.end()) return state;
    const nlohmann::json parsed = nlohmann::json::parse(journal->second, nullptr, false);
    state.erase(journal);
    if (parsed.is_object() && parsed.contains("files"))
        for (const nlohmann::json& entry : parsed["files"])
            state[entry[0].get<std::string>()] = entry[1].get<std::string>();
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
