// driftblock-trace-check TRACE...: checks each trace against the trace format, with the same
// checker the test suites use (tests/support/trace_format.h), for the scripts that make traces of
// their own (the web build's runs, the cross-build replays). Prints every problem with its line;
// exit status 0 when every trace follows the format, 1 when one does not, 2 for no trace named.
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/trace_format.h"

int main(int argc, char** argv) {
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
}
