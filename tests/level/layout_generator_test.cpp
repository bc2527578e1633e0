// The committed layout is exactly what its generator writes, so neither is edited alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "tests/support/program_runner.h"
#include "tests/support/test_files.h"

namespace drift::testing {
namespace {

namespace fs = std::filesystem;

TEST(LayoutGenerator, WritesTheCommittedLayout) {
    const fs::path root = DRIFTBLOCK_SOURCE_DIR;
    const fs::path dir = freshDir("layout");
    const fs::path out = dir / "layout.json";
    // Started as every program of the tests is, without a shell, so no path is ever split or read
    // as shell syntax.
    const ProgramResult run = runCommand((root / "tools" / "make_layout.py").string(), {"--out", out.string()},
                                         (dir / "output.txt").string());
    ASSERT_EQ(run.status, 0) << run.output;
    const std::optional<std::string> generated = fileText(out);
    ASSERT_TRUE(generated && !generated->empty());
    EXPECT_TRUE(*generated == fileText(root / "level" / "levels" / "level1" / "layout.json"))
        << "level/levels/level1/layout.json differs from what tools/make_layout.py writes: run the generator";
}

}  // namespace
}  // namespace drift::testing
