// The files that describe the game to a desktop and a distribution agree with the program: the
// manual page names every option of --help, the desktop entry's id is the window's app id, and
// the metainfo has a release with notes for every version of the changelog.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "app/game.h"
#include "tests/support/game_harness.h"
#include "tests/support/program_runner.h"

namespace drift::testing {
namespace {

namespace fs = std::filesystem;

std::string sourceFile(const std::string& relative) {
    std::ifstream in(fs::path(DRIFTBLOCK_SOURCE_DIR) / relative);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text of a manual page's section, from its .SH line to the next, with roff's "\-" as "-".
std::string manualSection(const std::string& page, const std::string& name) {
    const std::string heading = ".SH " + name + "\n";
    const size_t start = page.find(heading);
    if (start == std::string::npos) return "";
    const size_t end = page.find("\n.SH ", start + heading.size());
    std::string section = page.substr(start, end == std::string::npos ? std::string::npos : end - start);
    return std::regex_replace(section, std::regex(R"(\\-)"), "-");
}

// The long and short options a help text lists, as they are written ("--data-dir", "-h").
std::set<std::string> optionsOf(const std::string& help) {
    std::set<std::string> options;
    const std::regex option(R"((?:^|[\s,])(--?[a-z][a-z0-9-]*))");
    for (std::sregex_iterator it(help.begin(), help.end(), option), end; it != end; ++it) options.insert((*it)[1]);
    return options;
}

TEST(ManualPage, DescribesEveryOptionOfTheHelp) {
    const ProgramResult help = runProgram({"--help"}, freshDir("help") + "/help.txt");
    ASSERT_EQ(help.status, 0) << help.output;
    const std::set<std::string> options = optionsOf(help.output);
    ASSERT_TRUE(options.count("--headless")) << "the help's options were not found in:\n" << help.output;
    const std::string described = manualSection(sourceFile("packaging/driftblock.6"), "OPTIONS");
    ASSERT_FALSE(described.empty());
    for (const std::string& option : options) {
        // Each option heads a paragraph of its own: a .B, .BI or .BR line that names it.
        const std::regex heading("\n\\.B[IR]? +(?:\"?[^\n]*[ ,\"])?" + option + "(?:[ \",]|\n)");
        EXPECT_TRUE(std::regex_search(described, heading)) << option << " has no paragraph in the manual page";
    }
}

TEST(ManualPage, NamesTheControllerMappingsAndEveryExitStatus) {
    const std::string page = sourceFile("packaging/driftblock.6");
    const std::string environment = manualSection(page, "ENVIRONMENT");
    for (const char* variable : {"DRIFTBLOCK_ROOT", "XDG_DATA_HOME", "SDL_GAMECONTROLLERCONFIG",
                                 "SDL_GAMECONTROLLERCONFIG_FILE", "SDL_VIDEO_WAYLAND_WMCLASS"})
        EXPECT_NE(environment.find(std::string(".B ") + variable + "\n"), std::string::npos) << variable;
    const std::string status = manualSection(page, "EXIT STATUS");
    for (const char* code : {".B 0\n", ".B 1\n", ".B 2\n"}) EXPECT_NE(status.find(code), std::string::npos) << code;
    // The cases of status 1 that are not a start-up failure.
    for (const char* exitCase : {"holds the data folder", "--trace", "--record"})
        EXPECT_NE(status.find(exitCase), std::string::npos) << exitCase;
}

TEST(DesktopEntry, ItsIdNamesTheShippedFilesAndIsTheWindowsAppId) {
    const std::string id = desktopEntryId;
    EXPECT_TRUE(fs::is_regular_file(fs::path(DRIFTBLOCK_SOURCE_DIR) / "packaging" / (id + ".desktop")));
    const std::string metainfo = sourceFile("packaging/" + id + ".metainfo.xml");
    EXPECT_NE(metainfo.find("<id>" + id + "</id>"), std::string::npos);
    EXPECT_NE(metainfo.find("<launchable type=\"desktop-id\">" + id + ".desktop</launchable>"), std::string::npos);
}

TEST(Metainfo, HasAReleaseWithNotesForEveryVersionOfTheChangelog) {
    // Each entry of the changelog: "driftblock (VERSION) ..." and its trailer " -- WHO  DAY, DD Mon YYYY ...".
    const std::string changelog = sourceFile("debian/changelog");
    const std::regex entry(R"(^driftblock \(([^)]+)\)[\s\S]*?\n -- [^\n]*?, (\d{1,2}) (\w{3}) (\d{4}) )",
                           std::regex::multiline);
    const std::map<std::string, std::string> months = {{"Jan", "01"}, {"Feb", "02"}, {"Mar", "03"}, {"Apr", "04"},
                                                       {"May", "05"}, {"Jun", "06"}, {"Jul", "07"}, {"Aug", "08"},
                                                       {"Sep", "09"}, {"Oct", "10"}, {"Nov", "11"}, {"Dec", "12"}};
    const std::string metainfo = sourceFile("packaging/" + std::string(desktopEntryId) + ".metainfo.xml");
    int versions = 0;
    for (std::sregex_iterator it(changelog.begin(), changelog.end(), entry), end; it != end; ++it) {
        const std::string version = (*it)[1];
        const std::string day = (*it)[2].length() == 1 ? "0" + std::string((*it)[2]) : std::string((*it)[2]);
        const std::string date = std::string((*it)[4]) + "-" + months.at((*it)[3]) + "-" + day;
        if (versions++ == 0) {
            EXPECT_EQ(version, DRIFTBLOCK_VERSION) << "the newest entry is the program's version";
        }
        const std::regex release("<release version=\"" + std::regex_replace(version, std::regex(R"(\.)"), R"(\.)") +
                                 "\" date=\"" + date + "\">\\s*<description>\\s*<(p|ul)>");
        EXPECT_TRUE(std::regex_search(metainfo, release))
            << "no release " << version << " of " << date << " with notes";
    }
    EXPECT_GT(versions, 0) << "no entry read from the changelog";
}

}  // namespace
}  // namespace drift::testing
