// The trace checker the other suites rely on: it must accept the game's own traces and catch each
// way a trace can break the format, or every check built on it proves nothing.
#include "tests/support/trace_format.h"

#include <gtest/gtest.h>

namespace drift::testing {
namespace {

// Covers the looser allowances of the format in one trace: two events may share a time (0, 0 and
// 33, 33), a Number field takes 240.5 as well as 284, and the blank line is skipped. The null
// "kind" passes its choice check because it is dumped as "null", which is in that field's set.
TEST(TraceFormat, AcceptsAWellFormedTrace) {
    const std::string trace =
        "{\"t\":0,\"ev\":\"goto\",\"scene\":\"menu\",\"effect\":\"none\",\"ms\":0}\n"
        "{\"t\":0,\"ev\":\"flag\",\"name\":\"isAudioPlaying\",\"value\":null}\n"
        "{\"t\":33,\"ev\":\"touch\",\"phase\":\"began\",\"x\":240.5,\"y\":284,\"target\":null,\"tap\":false}\n"
        "{\"t\":33,\"ev\":\"ad\",\"op\":\"show\",\"kind\":null}\n"
        "\n"
        "{\"t\":40,\"ev\":\"quit\"}\n";
    EXPECT_TRUE(traceFormatProblems(trace).empty()) << describeProblems(traceFormatProblems(trace));
}

struct BrokenTrace {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits or underscores.
    const char* name;
    const char* text;
    const char* problem;  ///< a piece of the message that must be reported
};

// Rows whose fault lies elsewhere end with a quit event, so that the missing-quit message does not
// join the expected one.
const BrokenTrace brokenTraces[] = {
    {"notJson", "{\"t\":0,\"ev\":\"quit\"\n", "line 1: not JSON"},
    {"notObject", "[1]\n{\"t\":0,\"ev\":\"quit\"}\n", "line 1: not an object"},
    {"timeNotInteger", "{\"t\":1.5,\"ev\":\"quit\"}\n", "\"t\" must be an integer"},
    {"timeGoesBack", "{\"t\":5,\"ev\":\"finish\"}\n{\"t\":4,\"ev\":\"quit\"}\n", "line 2: \"t\" goes back from 5 to 4"},
    {"unknownEvent", "{\"t\":0,\"ev\":\"teleport\"}\n{\"t\":0,\"ev\":\"quit\"}\n", "unknown \"ev\""},
    {"missingField", "{\"t\":0,\"ev\":\"death\"}\n{\"t\":0,\"ev\":\"quit\"}\n", "death event lacks \"by\""},
    {"boolAsNumber",
     "{\"t\":0,\"ev\":\"swallow\",\"object\":\"a\",\"by\":\"b\",\"percent\":true}\n{\"t\":0,\"ev\":\"quit\"}\n",
     "swallow.percent has the wrong type"},
    {"badChoice", "{\"t\":0,\"ev\":\"scene\",\"scene\":\"menu\",\"step\":\"open\"}\n{\"t\":0,\"ev\":\"quit\"}\n",
     "scene.step is \"open\""},
    {"noQuit", "{\"t\":0,\"ev\":\"finish\"}\n", "the last event is not quit"},
    {"empty", "", "the trace holds no events"},
};

class BrokenTraceTest : public ::testing::TestWithParam<BrokenTrace> {};

TEST_P(BrokenTraceTest, IsReportedWithItsLine) {
    const std::string all = describeProblems(traceFormatProblems(GetParam().text));
    // Looks for a piece of the text because one fault can bring several messages: notJson also
    // reports that the last event is not quit, since an unparsed line never sets the last event.
    EXPECT_NE(all.find(GetParam().problem), std::string::npos) << all;
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenTraceTest, ::testing::ValuesIn(brokenTraces),
                         [](const ::testing::TestParamInfo<BrokenTrace>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace drift::testing
