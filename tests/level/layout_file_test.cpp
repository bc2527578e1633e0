// The layout file is opened so that nothing put in its place can crash or hang start-up or take
// memory out of proportion: regular files only, a size cap, and a cap on nesting.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "level/layout_loader.h"
#include "tests/support/game_harness.h"

namespace drift::testing {
namespace {

namespace fs = std::filesystem;

// One path the loader must refuse, with the words its message must contain.
struct LayoutFileCase {
    const char* label;
    std::string path;
    const char* problem;
};

TEST(LayoutFile, WhatIsNoUsableLayoutFileIsRefusedAtOnceNamingIt) {
    const fs::path dir = freshDir("layouts");
    fs::create_directory(dir / "folder.json");
    // Opening a FIFO that has no writer blocks a plain read, so a loader that opened it first and
    // checked later would hang here.
    ASSERT_EQ(::mkfifo((dir / "pipe.json").c_str(), 0600), 0);
    { std::ofstream(dir / "huge.json") << "["; }
    // Extends the file to one byte over the cap without writing that much data.
    ASSERT_EQ(::truncate((dir / "huge.json").c_str(), static_cast<off_t>(maxLayoutBytes) + 1), 0);
    // One bracket more than the cap of 32: brackets 1 to 32 stand at bytes 0 to 31, and the one
    // too many is at byte 32, as the message must say.
    std::ofstream(dir / "deep.json") << std::string(maxLayoutDepth + 1, '[') << std::string(maxLayoutDepth + 1, ']');
    // Brackets inside strings are text, not nesting.
    std::ofstream(dir / "bracketsInText.json") << "[{\"name\": \"" << std::string(1000, '[') << "\\\"[\"}]";
    const LayoutFileCase cases[] = {
        {"missing", (dir / "none.json").string(), "no such file"},
        {"directory", (dir / "folder.json").string(), "is a directory"},
        {"FIFO", (dir / "pipe.json").string(), "is a FIFO"},
        {"device", "/dev/zero", "is a device"},
        {"huge", (dir / "huge.json").string(), "is larger than"},
        {"deep", (dir / "deep.json").string(), "nested more than 32 deep at byte 32"},
        {"bracketsInText", (dir / "bracketsInText.json").string(), "record 0"},
    };
    for (const LayoutFileCase& c : cases) {
        try {
            loadLayout(c.path);
            ADD_FAILURE() << c.label << " was loaded";
        } catch (const LayoutError& e) {
            const std::string message = e.what();
            // Searching backwards from position 0 can match at the start alone, so this tests that
            // the message begins with the path.
            EXPECT_EQ(message.rfind(c.path + ": ", 0), 0u) << c.label << ": " << message;
            EXPECT_NE(message.find(c.problem), std::string::npos) << c.label << ": " << message;
            // The bracketsInText name is over 1000 characters long, so the message cannot quote it
            // in full.
            EXPECT_LT(message.size(), 600u) << c.label;
        }
    }
}

TEST(LayoutFile, NestingUpToTheCapIsParsedAsUsual) {
    // 31 nested pairs and the outer array added below make exactly 32 levels. The error must
    // therefore be about the record and not about the depth.
    const std::string nested = std::string(maxLayoutDepth - 1, '[') + std::string(maxLayoutDepth - 1, ']');
    try {
        parseLayoutRecords("[" + nested + "]", "nested.json");
        ADD_FAILURE() << "an array is no record";
    } catch (const LayoutError& e) {
        EXPECT_NE(std::string(e.what()).find("record 0: must be a JSON object, not array"), std::string::npos)
            << e.what();
    }
    EXPECT_EQ(loadLayout(std::string(DRIFTBLOCK_SOURCE_DIR) + "/level/level1.json").size(), 329u);
}

}  // namespace
}  // namespace drift::testing
