// tools/add_source_lines.py turns the `deb` entries of an apt configuration into `deb-src`
// entries, in both of apt's formats, without naming an archive of its own: each case is an apt
// folder and the files the script must write there (or must not).
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <ostream>
#include <string>

#include "tests/support/program_runner.h"
#include "tests/support/test_files.h"

namespace drift::testing {
namespace {

namespace fs = std::filesystem;

// Runs the script as a separate python3 process on throwaway apt folders and compares its exit
// status and the files it leaves with a table. A row of the table gives the input files, the
// status and the exact text of the two outputs, and the parameterized test builds a new folder
// from that row, runs the script, checks, and for successful rows runs it again in the same
// folder. A missing output and an empty one read as the same text, so existence is checked apart
// from content. Unreadable input has a test of its own, because it needs a directory where a file
// belongs.
struct SourceCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    std::map<std::string, std::string> given;  ///< files under the apt folder and their text
    // 0 also covers a run that finds deb entries but has nothing to add, with both outputs absent;
    // 1 means that no enabled deb entry was found.
    int status;
    std::string list;     ///< what sources.list.d/driftblock-src.list must hold ("" = no file)
    std::string sources;  ///< what sources.list.d/driftblock-src.sources must hold ("" = no file)
};

// Must stay above the table, which copies it while globals are initialized in order of definition.
// Its comment line is there to be dropped: the first case expects the other five lines back, with
// only the type changed.
const std::string debianStanza =
    "Types: deb\n"
    "# a mirror of the archive\n"
    "URIs: http://archive.example/debian\n"
    "Suites: stable stable-updates\n"
    "Components: main contrib\n"
    "Signed-By: /usr/share/keyrings/archive.gpg\n";

// The expected text is compared byte for byte, so spacing and order count. In the one-line case,
// four lines go in and two come out: the commented entry and the cdrom entry yield nothing, the
// trailing "# mirror" is cut, and the tabs of the third line become single spaces. In the case
// with a source line already present, "debian" and "debian/" count as the same archive, so only
// b.example gets a new line.
const SourceCase sourceCases[] = {
    {"StanzaBecomesASourceStanzaWithItsOptions",
     {{"sources.list.d/debian.sources", debianStanza}},
     0,
     "",
     "Types: deb-src\nURIs: http://archive.example/debian\nSuites: stable stable-updates\nComponents: main contrib\n"
     "Signed-By: /usr/share/keyrings/archive.gpg\n"},
    {"EveryEnabledStanzaOfEveryFileInOrder",
     {{"sources.list.d/a.sources",
       "URIs: http://one.example/\nTypes: deb\nSuites: s1\nComponents: main\n\n"
       "Enabled: no\nTypes: deb\nURIs: http://off.example/\nSuites: s2\nComponents: main\n"},
      {"sources.list.d/b.sources",
       "\n\n# only a comment\n\nTypes: deb\nURIs: http://two.example/\nSuites: s3\n"
       "Components: main\n"}},
     0,
     "",
     "URIs: http://one.example/\nTypes: deb-src\nSuites: s1\nComponents: main\n\n"
     "Types: deb-src\nURIs: http://two.example/\nSuites: s3\nComponents: main\n"},
    {"AKeyBlockKeepsItsContinuationLines",
     {{"sources.list.d/k.sources",
       "Types: deb\nURIs: http://k.example/\nSuites: s\nComponents: main\nSigned-By:\n"
       " -----BEGIN PGP PUBLIC KEY BLOCK-----\n .\n mQINBGR\n"
       " -----END PGP PUBLIC KEY BLOCK-----\n"}},
     0,
     "",
     "Types: deb-src\nURIs: http://k.example/\nSuites: s\nComponents: main\nSigned-By:\n"
     " -----BEGIN PGP PUBLIC KEY BLOCK-----\n .\n mQINBGR\n -----END PGP PUBLIC KEY BLOCK-----\n"},
    {"AStanzaWithSourcesAlreadyIsLeftAlone",
     {{"sources.list.d/debian.sources", "Types: deb deb-src\nURIs: http://a.example/\nSuites: s\nComponents: main\n"}},
     0,
     "",
     ""},
    {"OneLineEntriesKeepTheirOptionsAndLoseComments",
     {{"sources.list",
       "# deb http://commented.example/ s main\n"
       "deb [arch=amd64 signed-by=/k.gpg] http://a.example/debian s main non-free # mirror\n"
       "deb\thttp://b.example/debian\ts-security\tmain\n"
       "deb cdrom:[Disc 1]/ s main\n"}},
     0,
     "deb-src [arch=amd64 signed-by=/k.gpg] http://a.example/debian s main non-free\n"
     "deb-src http://b.example/debian s-security main\n",
     ""},
    {"AnArchiveThatHasItsSourceLineIsLeftAlone",
     {{"sources.list", "deb http://a.example/debian s main\ndeb-src http://a.example/debian/ s main\n"},
      {"sources.list.d/more.list", "deb http://b.example/debian s main\n"},
      {"sources.list.d/src.sources", "Types: deb-src\nURIs: http://c.example/\nSuites: s\nComponents: main\n"},
      {"sources.list.d/c.sources", "Types: deb\nURIs: http://c.example/\nSuites: s\nComponents: main\n"}},
     0,
     "deb-src http://b.example/debian s main\n",
     ""},
    {"FilesAptDoesNotReadAreNotRead",
     {{"sources.list.d/old.list.save", "deb http://save.example/ s main\n"},
      {"sources.list.d/x.sources.disabled", debianStanza},
      {"sources.list.d/bad~name.list", "deb http://tilde.example/ s main\n"},
      {"sources.list.d/good.list", "deb http://good.example/ s main\n"}},
     0,
     "deb-src http://good.example/ s main\n",
     ""},
    {"NoDebEntryAtAllIsAFailure",
     {{"sources.list", "# nothing\n"}, {"sources.list.d/off.sources", "Enabled: no\n" + debianStanza}},
     1,
     "",
     ""},
    {"AnEmptyFolderIsAFailure", {}, 1, "", ""},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SourceCase; without it a failure would print the parameter as raw bytes.
void PrintTo(const SourceCase& c, std::ostream* out) {
    *out << c.name;
}

class AddSourceLines : public ::testing::TestWithParam<SourceCase> {};

// Turns a file that cannot be opened into "", which matches the table's way of writing "no file".
std::string readText(const fs::path& path) {
    return fileText(path).value_or("");
}

TEST_P(AddSourceLines, WritesTheSourceEntriesOfTheMachinesArchives) {
    const SourceCase& c = GetParam();
    const fs::path apt = freshDir("apt");
    // putFile does not create parent folders, so this must come before the writes. It also means
    // that the empty-folder case still has a sources.list.d, just with nothing in it.
    fs::create_directories(apt / "sources.list.d");
    for (const auto& [name, text] : c.given) {
        putFile(apt / name, text);
    }
    const std::string script = std::string(DRIFTBLOCK_SOURCE_DIR) + "/tools/add_source_lines.py";
    const ProgramResult result =
        runCommand("/usr/bin/python3", {script, "--apt-dir", apt.string()}, (apt / "output.txt").string());
    // Stops the case here on a wrong status, since the file comparisons would then only add noise;
    // the script's output is shown as the reason.
    ASSERT_EQ(result.status, c.status) << result.output;
    const fs::path list = apt / "sources.list.d/driftblock-src.list";
    const fs::path sources = apt / "sources.list.d/driftblock-src.sources";
    // Tells an absent file from an empty one, which the text comparison below cannot do.
    EXPECT_EQ(fs::exists(list), !c.list.empty()) << result.output;
    EXPECT_EQ(fs::exists(sources), !c.sources.empty()) << result.output;
    EXPECT_EQ(readText(list), c.list);
    EXPECT_EQ(readText(sources), c.sources);

    // A second run over its own output writes the same again.
    if (c.status == 0) {
        // The first run's outputs are still in sources.list.d, and they hold deb-src entries for
        // the very archives being converted. If the script took them for entries the user already
        // had, it would find nothing left to add and the text would change.
        const ProgramResult again =
            runCommand("/usr/bin/python3", {script, "--apt-dir", apt.string()}, (apt / "output.txt").string());
        ASSERT_EQ(again.status, 0) << again.output;
        EXPECT_EQ(readText(list), c.list);
        EXPECT_EQ(readText(sources), c.sources);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, AddSourceLines, ::testing::ValuesIn(sourceCases),
                         [](const ::testing::TestParamInfo<SourceCase>& info) { return std::string(info.param.name); });

// Status 2 sets this failure apart from status 1, which the table expects when there is no deb
// entry to convert.
TEST(AddSourceLinesFile, AFileThatCannotBeReadStopsItWithoutWriting) {
    const fs::path apt = freshDir("apt");
    fs::create_directories(apt / "sources.list.d");
    // A valid entry that would produce a deb-src line by itself, so the missing output at the end
    // shows that the script gave up as a whole instead of skipping the unreadable file.
    putFile(apt / "sources.list.d/a.list", "deb http://a.example/ s main\n");
    // A folder in sources.list's place cannot be read, by root or anyone else.
    fs::create_directories(apt / "sources.list");
    const std::string script = std::string(DRIFTBLOCK_SOURCE_DIR) + "/tools/add_source_lines.py";
    const ProgramResult result =
        runCommand("/usr/bin/python3", {script, "--apt-dir", apt.string()}, (apt / "output.txt").string());
    EXPECT_EQ(result.status, 2) << result.output;
    EXPECT_NE(result.output.find("sources.list"), std::string::npos) << result.output;
    EXPECT_FALSE(fs::exists(apt / "sources.list.d/driftblock-src.list"));
}

}  // namespace
}  // namespace drift::testing
