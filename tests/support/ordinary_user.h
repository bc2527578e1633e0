#pragma once
// Runs checks in a child process as an ordinary user, so that file permissions apply even when the
// tests run as root (as they do in CI).
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>

namespace drift::testing {

/// Opens dir to everyone, then runs checks in a forked child that has given up root (when it had
/// it). The child's failures show in its output and make this test fail too.
inline void asOrdinaryUser(const std::filesystem::path& dir, const std::function<void()>& checks) {
    std::filesystem::permissions(dir, std::filesystem::perms::all);
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) _exit(3);
        checks();
        std::fflush(nullptr);
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "the child process did not exit";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the checks failed in the child process (see above)";
}

}  // namespace drift::testing
