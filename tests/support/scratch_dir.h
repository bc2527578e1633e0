#pragma once
// The root for every file a test writes. Each test process gets a directory of its own under the
// temporary directory (made by mkdtemp, removed when the process ends), so that test runs side by
// side on one machine, from two builds or two checkouts, never write into each other's files.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace drift::testing {

inline const std::filesystem::path& scratchRoot() {
    struct Root {
        std::filesystem::path path;
        pid_t owner = ::getpid();
        Root() {
            std::string pattern = (std::filesystem::path(::testing::TempDir()) / "driftblock-test-XXXXXX").string();
            if (::mkdtemp(pattern.data()) == nullptr)
                throw std::runtime_error("cannot make a scratch directory like " + pattern);
            path = pattern;
            // Open to others for reading and traversal, like the temporary directory itself: some
            // tests run their checks as an ordinary user inside a directory of their own.
            ::chmod(pattern.c_str(), 0755);
        }
        Root(const Root&) = delete;
        Root& operator=(const Root&) = delete;
        ~Root() {
            // A forked copy of the test process leaves the directory to its parent.
            if (::getpid() != owner) return;
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    };
    static const Root root;
    return root.path;
}

}  // namespace drift::testing
