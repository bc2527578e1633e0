// The files of a level folder are opened so that nothing put in their place can crash or hang
// start-up or take memory out of proportion: regular files only, a size cap, and a cap on nesting.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <string>

#include "level/level_loader.h"
#include "tests/support/test_files.h"

namespace drift::testing {
namespace {

namespace fs = std::filesystem;

// One thing that can stand where the layout file belongs, with a part of the message that loading
// must give for it.
struct LayoutFileCase {
    const char* label;
    std::function<void(const fs::path&)> put;  ///< puts something in the layout file's place
    const char* problem;
};

TEST(LayoutFile, WhatIsNoUsableLayoutFileIsRefusedAtOnceNamingIt) {
    const LayoutFileCase cases[] = {
        {"missing", [](const fs::path&) {}, "no such file"},
        {"directory", [](const fs::path& p) { fs::create_directory(p); }, "is a directory"},
        {"FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "is a FIFO"},
        {"device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, "is a device"},
        {"huge",
         [](const fs::path& p) {
             { std::ofstream(p) << "["; }
             // The stream is closed by its own block first, so its bracket is written before the
             // size is set. One byte over the cap is the smallest size to be refused.
             ASSERT_EQ(::truncate(p.c_str(), static_cast<off_t>(maxLevelFileBytes) + 1), 0);
         },
         "is larger than"},
        {"deep",
         [](const fs::path& p) {
             // With a cap of 32 this writes 33 opening brackets. Bytes count from 0, so the one
             // that goes too deep is at byte 32.
             std::ofstream(p) << std::string(maxLevelFileDepth + 1, '[') << std::string(maxLevelFileDepth + 1, ']');
         },
         ":1: nested more than 32 deep at byte 32"},
        // Brackets inside strings are text, not nesting.
        {"bracketsInText",
         [](const fs::path& p) { std::ofstream(p) << "[{\"name\": \"" << std::string(1000, '[') << "\\\"[\"}]"; },
         ":1: record 0"},
    };
    for (const LayoutFileCase& c : cases) {
        const fs::path folder = fs::path(freshDir(c.label)) / "level";
        // Starts from a copy of the shipped folder, so the layout file is the only thing that can
        // be wrong.
        fs::copy(shippedLevelDir(DRIFTBLOCK_SOURCE_DIR), folder);
        const fs::path layout = folder / layoutFileName;
        fs::remove(layout);
        c.put(layout);
        try {
            // Opening a FIFO that has no writer blocks and /dev/zero never ends, so these must be
            // refused before any read.
            loadLevel(folder.string());
            ADD_FAILURE() << c.label << " was loaded";
        } catch (const ParseError& e) {
            const std::string message = e.what();
            // rfind with position 0 finds a match only at the start, so the message must begin
            // with the path.
            EXPECT_EQ(message.rfind(layout.string(), 0), 0u) << c.label << ": " << message;
            EXPECT_NE(message.find(c.problem), std::string::npos) << c.label << ": " << message;
            // Keeps file content out of the message: echoing the 1000 brackets of the last case
            // would exceed the limit.
            EXPECT_LT(message.size(), 600u) << c.label;
        }
    }
}

TEST(LayoutFile, NestingUpToTheCapIsParsedAsUsual) {
    // 31 levels here plus the outer array make exactly 32, so the cap is met but not passed and
    // the error is about the record's type.
    const std::string nested = std::string(maxLevelFileDepth - 1, '[') + std::string(maxLevelFileDepth - 1, ']');
    try {
        parseLayoutRecords("[" + nested + "]", "nested.json");
        ADD_FAILURE() << "an array is no record";
    } catch (const ParseError& e) {
        EXPECT_NE(std::string(e.what()).find("record 0: must be a JSON object, not array"), std::string::npos)
            << e.what();
    }
    EXPECT_EQ(loadLevel(shippedLevelDir(DRIFTBLOCK_SOURCE_DIR)).records.size(), 329u);
}

}  // namespace
}  // namespace drift::testing
