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

/// An empty directory named after the running test (and the label, if any), under the test
/// process's own scratch root.
inline std::filesystem::path freshTestDir(const std::string& label = "") {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name() + label;
    for (char& c : name)
        if (c == '/') c = '_';
    std::filesystem::path dir = scratchRoot() / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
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
