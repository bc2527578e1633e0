// driftblock-trace-check TRACE...: checks each trace against the trace format, with the same
// checker the test suites use (tests/support/trace_format.h), for the scripts that make traces of
// their own (the web build's runs, the cross-build replays). Prints every problem with its line;
// exit status 0 when every trace follows the format, 1 when one does not, 2 for no trace named
// or a failure of the checker itself.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "tests/support/trace_format.h"

int main(int argc, char** argv) try {
    if (argc < 2) {
        std::fprintf(stderr, "usage: driftblock-trace-check TRACE.jsonl...\n");
        return 2;
    }
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        const std::vector<std::string> problems = drift::testing::traceFileProblems(argv[i]);
        if (problems.empty()) continue;
        std::fprintf(stderr, "%s: %zu problems\n%s", argv[i], problems.size(),
                     drift::testing::describeProblems(problems).c_str());
        status = 1;
    }
    return status;
} catch (const std::exception& e) {
    std::fprintf(stderr, "driftblock-trace-check: %s\n", e.what());
    return 2;
}
