// The committed layout is exactly what its generator writes, so neither is edited alone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/support/game_harness.h"

namespace drift::testing {
namespace {

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(LayoutGenerator, WritesTheCommittedLayout) {
    const std::string root = DRIFTBLOCK_SOURCE_DIR;
    const std::string out = freshDir("layout") + "/layout.json";
    const std::string command = "python3 " + root + "/tools/make_layout.py --out " + out + " > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string generated = slurp(out);
    ASSERT_FALSE(generated.empty());
    EXPECT_TRUE(generated == slurp(root + "/level/levels/level1/layout.json"))
        << "level/levels/level1/layout.json differs from what tools/make_layout.py writes: run the generator";
}

}  // namespace
}  // namespace drift::testing
