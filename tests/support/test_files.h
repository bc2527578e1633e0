#pragma once
// Small file helpers for tests that work on files directly: a fresh directory of the running test's
// own, and whole-file writes and reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "tests/support/scratch_dir.h"

namespace drift::testing {

/// A fresh, empty directory for the running test, under the test process's own scratch root:
/// named after the test and the label, and a new one at every call.
inline std::string freshDir(const std::string& label = "") {
    static int counter = 0;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info ? info->test_suite_name() : "suite") + "_" + (info ? info->name() : "test") +
                       "_" + label + "_" + std::to_string(counter++);
    for (char& c : name)
        if (c == '/') c = '_';
    const std::filesystem::path dir = scratchRoot() / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

/// Replaces the file's whole content with the text.
inline void putFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

/// The file's whole content, or nothing when it cannot be opened.
inline std::optional<std::string> fileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace drift::testing
