// A level folder as the loader reads it and the rules every level keeps: each broken file or rule
// is refused naming the file, the line where there is one, the record or entry, and what is wrong.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "level/level_checker.h"
#include "level/level_loader.h"
#include "tests/support/test_files.h"

namespace drift {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::fileText;
using testing::freshDir;
using testing::putFile;

// Two groups of tests share the shipped level as their starting point. The loader tests copy its
// folder, overwrite or remove a file, and read the message of the ParseError that loadLevel
// throws; the checker test instead edits a LevelData in memory and searches the findings of
// checkLevel. Cases live in two tables, so a new rule is normally covered by a new row and not by
// a new test. The rows name records, indexes and line numbers of the shipped files, so an edit to
// those files can make rows here stale.
const fs::path shippedFolder = shippedLevelDir(DRIFTBLOCK_SOURCE_DIR);

// Loaded on the first call and shared from then on, so a test that wants to break the level must
// take a copy first. If loading throws, the static stays uninitialised and the next call tries
// again.
const LevelData& shipped() {
    static const LevelData level = loadLevel(shippedFolder.string());
    return level;
}

// Parses the file anew on each call, which gives the caller a document of its own to change.
json shippedJson(const char* file) {
    return json::parse(*fileText(shippedFolder / file));
}

/// A copy of the shipped level's folder, in a fresh folder of the test's own.
fs::path copyOfShipped(const std::string& label) {
    // The level goes into a subfolder that does not exist yet, so fs::copy creates it. Called
    // without the recursive option, it copies the files directly in the shipped folder but not the
    // contents of subfolders.
    fs::path folder = fs::path(freshDir(label)) / "level";
    fs::copy(shippedFolder, folder);
    return folder;
}

// Turns the outcome of a load into text: the ParseError's message, or an empty string when
// loadLevel returned normally. Another type of exception is not caught here and fails the calling
// test.
std::string loadError(const fs::path& folder) {
    try {
        loadLevel(folder.string());
    } catch (const ParseError& e) {
        return e.what();
    }
    return "";
}

/// A level folder broken in one file: the file, its new text, and what the message must say
/// after the file's path.
struct BrokenFile {
    // Used only in failure messages, to tell which row failed.
    const char* label;
    // Name inside the level folder; it selects both the file to overwrite and the path the message
    // must start with.
    const char* file;
    // A function and not a string, so the shipped file is read and changed when the row runs, not
    // when the table is built.
    std::function<std::string()> content;
    // Each part must occur somewhere in the message; their order is not checked.
    std::vector<std::string> expected;
};

// The shipped file with one change, written one record a line as the shipped layout is.
std::string changed(const char* file, const std::function<void(json&)>& change) {
    json document = shippedJson(file);
    change(document);
    // An object such as the one in the level file has no records to lay out, so it is simply
    // indented; the rows that change it expect no line number.
    if (!document.is_array()) return document.dump(2);
    std::string text = "[\n";
    // The last record gets no comma: a trailing one would be invalid JSON, and the loader would
    // report that instead of the change under test.
    for (std::size_t i = 0; i < document.size(); ++i)
        text += document[i].dump() + (i + 1 < document.size() ? ",\n" : "\n");
    return text + "]\n";
}

// Where a row expects a line, it is the record's index plus 2, as changed() lays records out:
// index 3 gives ":5: record 3". A row that erases the name expects the index alone, since there is
// no name left to put in brackets. The rows with handwritten text do not go through changed() and
// count their own lines.
const std::vector<BrokenFile>& brokenFiles() {
    static const std::vector<BrokenFile> files = {
        {"not JSON",
         layoutFileName,
         [] { return std::string("[\n{\"name\": \"blueWall\",, }]"); },
         {":2: invalid JSON at byte"}},
        {"empty file", layoutFileName, [] { return std::string(); }, {"invalid JSON at byte"}},
        {"not an array",
         layoutFileName,
         [] { return std::string("{\"name\": \"blueWall\"}"); },
         {"must be a JSON array of records"}},
        {"record that is no object",
         layoutFileName,
         [] { return changed(layoutFileName, [](json& d) { d[3] = 5; }); },
         {":5: record 3: must be a JSON object"}},
        {"wrong type",
         layoutFileName,
         [] { return changed(layoutFileName, [](json& d) { d[5]["width"] = "15"; }); },
         {":7: record 5 (orangeTriangle3)", "field 'width' must be an integer"}},
        {"fraction for a place",
         layoutFileName,
         [] { return changed(layoutFileName, [](json& d) { d[5]["x"] = 345.5; }); },
         {"record 5 (orangeTriangle3)", "field 'x' must be an integer"}},
        {"missing field",
         layoutFileName,
         [] { return changed(layoutFileName, [](json& d) { d[7].erase("visible"); }); },
         {"record 7 (orangeTriangle11)", "field 'visible' is missing"}},
        {"missing name",
         layoutFileName,
         [] { return changed(layoutFileName, [](json& d) { d[7].erase("name"); }); },
         {"record 7: field 'name' is missing"}},
        {"unknown kind",
         layoutFileName,
         [] { return changed(layoutFileName, [](json& d) { d[2]["kind"] = "blueSquare"; }); },
         {":4: record 2 (blueWall2)", "kind blueSquare is not one of the kinds of kinds.json"}},
        {"unknown direction",
         layoutFileName,
         [] { return changed(layoutFileName, [](json& d) { d[2]["direction"] = "Left"; }); },
         {"record 2 (blueWall2)", "field 'direction' is \"Left\""}},
        {"unknown state",
         layoutFileName,
         [] { return changed(layoutFileName, [](json& d) { d[2]["state"] = "asleep"; }); },
         {"record 2 (blueWall2)", "field 'state' is \"asleep\""}},
        {"string for a flag",
         layoutFileName,
         [] { return changed(layoutFileName, [](json& d) { d[2]["isEven"] = "yes"; }); },
         {"record 2 (blueWall2)", "field 'isEven' must be true or false"}},
        {"density of nothing",
         layoutFileName,
         [] { return changed(layoutFileName, [](json& d) { d[2]["density"] = 0; }); },
         {"record 2 (blueWall2)", "field 'density' must be greater than 0"}},
        {"unknown shape",
         kindsFileName,
         [] { return changed(kindsFileName, [](json& d) { d[1]["shape"] = "star"; }); },
         {":3: kind 1 (blueCircle): field 'shape' is \"star\""}},
        {"polygon of two points",
         kindsFileName,
         [] { return changed(kindsFileName, [](json& d) {
                  // Two points, one fewer than the smallest polygon the message allows.
                  d[2]["vertices"] = json::array({{0, 1}, {1, 0}});
              }); },
         {"kind 2 (orangeTriangle): field 'vertices' must be an array of 3 to 8 points"}},
        {"image outside the assets",
         kindsFileName,
         [] { return changed(kindsFileName, [](json& d) { d[0]["image"] = "../../secret.png"; }); },
         {"kind 0 (blueWall): field 'image' must name a file of the level's folder or of assets/"}},
        {"kind given twice",
         kindsFileName,
         [] { return changed(kindsFileName, [](json& d) { d.push_back(d[0]); }); },
         {":6: kind 4 (blueWall): is given twice"}},
        {"unknown wall",
         triggersFileName,
         [] { return changed(triggersFileName, [](json& d) { d[0]["wall"] = "left"; }); },
         {":2: trigger 0 (blueWall9): field 'wall' is \"left\""}},
        {"trigger of no record",
         triggersFileName,
         [] {
             return changed(triggersFileName, [](json& d) {
                 d.push_back({{"trigger", "blueWall999"}, {"wall", "top"}, {"recordsAndArms", false}});
             });
         },
         {":26: trigger 24 (blueWall999): no record of layout.json has this name"}},
        {"no finish line",
         triggersFileName,
         [] { return changed(triggersFileName, [](json& d) { d[23].erase("armsFinishLine"); }); },
         {"no trigger brings the finish line"}},
        {"missing player",
         levelFileName,
         [] { return changed(levelFileName, [](json& d) { d.erase("player"); }); },
         {"field 'player' is missing"}},
        {"exit of the wrong type",
         levelFileName,
         [] { return changed(levelFileName, [](json& d) { d["exits"]["blind"]["died"] = 3; }); },
         {"exits.blind: field 'died' must be a string"}},
        {"exit to no route",
         levelFileName,
         [] { return changed(levelFileName, [](json& d) { d["exits"]["normal"]["completed"] = "100Percnt"; }); },
         {"exits.normal: field 'completed' is \"100Percnt\", no route of the game ("}},
        {"role of no record",
         levelFileName,
         [] { return changed(levelFileName, [](json& d) { d["roles"]["lift"]["switch"] = "blueWall999"; }); },
         {"role lift.switch names blueWall999, but no record has this name"}},
    };
    return files;
}

// Runs each row against a folder of its own and checks the message in two ways: it must open with
// the broken file's path, and it must contain each expected part.
TEST(LevelFolder, NamesTheFileTheLineAndWhatIsWrong) {
    int n = 0;
    for (const BrokenFile& broken : brokenFiles()) {
        // The running number labels the folder, so what one row breaks stays out of the next row's
        // copy.
        const fs::path folder = copyOfShipped(std::to_string(n++));
        putFile(folder / broken.file, broken.content());
        const std::string message = loadError(folder);
        const std::string path = (folder / broken.file).string();
        // An empty message means the load succeeded. This ends the whole test, while the EXPECT
        // checks below let the remaining rows run.
        ASSERT_FALSE(message.empty()) << broken.label << ": loaded without an error";
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test: the path must come first, not merely appear.
        EXPECT_EQ(message.rfind(path, 0), 0u) << broken.label << ": " << message;
        for (const std::string& part : broken.expected)
            EXPECT_NE(message.find(part), std::string::npos)
                << broken.label << ": \"" << part << "\" not in " << message;
    }
}

// The changed layout is still well-formed JSON with valid fields, so the refusal comes from a rule
// about the level and not from parsing. It must nevertheless reach the caller as a ParseError with
// file, line and record.
TEST(LevelFolder, StopsAtTheFirstRuleABrokenLevelBreaks) {
    const fs::path folder = copyOfShipped("");
    std::size_t index = 0;
    // The lambda captures index by reference, so the position it finds is still known when the
    // expected text is built. Looking the record up by name keeps the test independent of where it
    // stands in the file.
    putFile(folder / layoutFileName, changed(layoutFileName, [&](json& d) {
                while (d[index]["name"] != "blueWall91") ++index;
                d[index]["y"] = 320;
            }));
    const std::string message = loadError(folder);
    // Were the record at index 5, this would read ":7: record 5 (blueWall91): " after the path.
    const std::string expected = (folder / layoutFileName).string() + ":" + std::to_string(index + 2) + ": record " +
                                 std::to_string(index) + " (blueWall91): ";
    EXPECT_EQ(message.rfind(expected, 0), 0u) << message;
    EXPECT_NE(message.find("in the bottom wall it drifts into"), std::string::npos) << message;
}

TEST(LevelFolder, NamesAFileItCannotRead) {
    const fs::path folder = copyOfShipped("");
    // With the file gone there is no line to report, so the path is followed directly by the
    // reason.
    fs::remove(folder / triggersFileName);
    std::string message = loadError(folder);
    EXPECT_EQ(message.rfind((folder / triggersFileName).string() + ": cannot open", 0), 0u) << message;

    // Only the parent folder is created; the level folder itself does not exist. The level file is
    // the one the message is expected to name.
    const fs::path none = fs::path(freshDir("none")) / "nothing here";
    message = loadError(none);
    EXPECT_NE(message.find((none / levelFileName).string()), std::string::npos) << message;
}

TEST(LevelFolder, ReadsAWrittenLayoutBackUnchanged) {
    const fs::path folder = copyOfShipped("");
    // dump(2) spreads each record over several lines and nlohmann::json sorts the keys, so the
    // load must not depend on one record a line or on the order of fields.
    putFile(folder / layoutFileName, shippedJson(layoutFileName).dump(2));
    const LevelData copy = loadLevel(folder.string());
    // Stops here on a mismatch, because the loop uses the copy's indexes on the shipped records.
    ASSERT_EQ(copy.records.size(), shipped().records.size());
    for (std::size_t i = 0; i < copy.records.size(); ++i) {
        EXPECT_EQ(copy.records[i].name, shipped().records[i].name);
        EXPECT_EQ(copy.records[i].y, shipped().records[i].y);
        EXPECT_EQ(copy.records[i].gravityScale, shipped().records[i].gravityScale);
        EXPECT_EQ(copy.records[i].density, shipped().records[i].density);
    }
}

TEST(LevelFolder, RecordLinesFollowTheOutermostArray) {
    EXPECT_EQ(recordLines("[\n{\"a\": [1,\n2]},\n\n {\"b\": \"],[\"}\n]"), (std::vector<std::size_t>{2, 5}));
    EXPECT_EQ(recordLines("[]"), std::vector<std::size_t>{});
    EXPECT_EQ(recordLines("{\"a\": 1}"), std::vector<std::size_t>{});
}

/// One rule every level keeps, broken in the shipped level's data: the record (or none) and the
/// file the finding must name, and the rule.
struct BrokenRule {
    const char* label;
    // Edits the copy it is handed, never the shared shipped level.
    std::function<void(LevelData&)> breakIt;
    const char* file;
    const char* entry;  ///< the name of the record or trigger the finding is about; null: none
    // A part of the finding's rule text, not the whole of it.
    const char* rule;
};

// Returns a reference into the level, so the rows edit the record in place. An unknown name is
// recorded as a failure, and the first record is returned so that the caller still has something
// to refer to.
LevelRecord& named(LevelData& level, const std::string& name) {
    for (LevelRecord& r : level.records)
        if (r.name == name) return r;
    ADD_FAILURE() << "no record named " << name;
    return level.records.front();
}

// Some rows depend on the order of the shipped triggers. Index 3 is blueWall30: swapping it with
// index 2 puts it ahead of the batch it belongs to, and appending it again makes the duplicate.
const BrokenRule brokenRules[] = {
    {"circle that is no circle", [](LevelData& l) { named(l, "blueCircle5").height = 200; }, layoutFileName,
     "blueCircle5", "a circle's width equals its height"},
    {"spike of another size", [](LevelData& l) { named(l, "orangeTriangle40").width = 16; }, layoutFileName,
     "orangeTriangle40", "every orangeTriangle is 15 by 15"},
    {"batch that is no trigger", [](LevelData& l) { named(l, "blueWall57").batch = "blueWall57"; }, layoutFileName,
     "blueWall57", "neither opening nor a trigger of triggers.json"},
    {"waiting in the opening batch", [](LevelData& l) { named(l, "blueWall2").waiting = true; }, layoutFileName,
     "blueWall2", "waits, but the opening batch runs"},
    {"running in a woken batch", [](LevelData& l) { named(l, "blueWall57").waiting = false; }, layoutFileName,
     "blueWall57", "starts running"},
    {"no direction outside the lift pair", [](LevelData& l) { named(l, "blueWall6").direction.reset(); },
     layoutFileName, "blueWall6", "only the lift pair lacks one"},
    {"wrong gravity-scale sign", [](LevelData& l) { named(l, "blueWall57").gravityScale = 0.04; }, layoutFileName,
     "blueWall57", "wrong sign"},
    {"starts in its own wall", [](LevelData& l) { named(l, "blueWall135").y = 0; }, layoutFileName, "blueWall135",
     "in the top wall it drifts into"},
    {"outside the arena", [](LevelData& l) { named(l, "blueWall57").x = 30; }, layoutFileName, "blueWall57",
     "outside the open arena"},
    {"visible waiting object inside the arena", [](LevelData& l) { named(l, "blueWall34").visible = true; },
     layoutFileName, "blueWall34", "partly in the open arena"},
    {"hazard with myName", [](LevelData& l) { named(l, "cheaterBlock20").myName = "cheaterBlock20"; }, layoutFileName,
     "cheaterBlock20", "hazards never carry myName"},
    {"myName of another", [](LevelData& l) { named(l, "blueWall57").myName = "blueWall58"; }, layoutFileName,
     "blueWall57", "differs from the object's name"},
    {"trigger without an identity", [](LevelData& l) { named(l, "blueWall42").myName.reset(); }, layoutFileName,
     "blueWall42", "trigger of batch blueWall42 must carry its name as myName"},
    {"trigger drifting the wrong way",
     [](LevelData& l) {
         // Direction and sign change together. A negative scale goes with Up, so the sign rule
         // still holds and the finding is about the wall.
         named(l, "blueWall89").direction = "Up";
         named(l, "blueWall89").gravityScale = -0.03;
     },
     layoutFileName, "blueWall89", "trigger of the bottom wall must drift Down"},
    {"trigger of a later batch", [](LevelData& l) { std::swap(l.triggers[2], l.triggers[3]); }, layoutFileName,
     "blueWall30", "must be a member of an earlier batch"},
    {"trigger given twice", [](LevelData& l) { l.triggers.push_back(l.triggers[3]); }, triggersFileName, "blueWall30",
     "is given twice"},
    {"lift pair without an identity", [](LevelData& l) { named(l, "blueWall5").myName.reset(); }, layoutFileName,
     "blueWall5", "member of role lift.pair must carry its name as myName"},
    {"hidden role of no record", [](LevelData& l) { l.roles.hidden.push_back("blueWall999"); }, levelFileName, nullptr,
     "role hidden names blueWall999"},
    {"no records", [](LevelData& l) { l.records.clear(); }, layoutFileName, nullptr, "holds no records"},
};

TEST(LevelChecker, NamesTheFileTheRecordAndTheRuleOfEveryBrokenRule) {
    for (const BrokenRule& broken : brokenRules) {
        // A new copy for each row, so that broken rules do not add up.
        LevelData level = shipped();
        broken.breakIt(level);
        const std::vector<LevelFinding> findings = checkLevel(level);
        bool found = false;
        std::string all;
        for (const LevelFinding& f : findings) {
            // Stays empty when a finding has no entry or concerns a file without records or
            // triggers.
            std::string record;
            // The entry is an index whose meaning depends on the file. It is looked up in the
            // edited level, since a row may have appended a trigger the shipped level lacks.
            if (f.entry && f.file == layoutFileName) record = level.records[*f.entry].name;
            if (f.entry && f.file == triggersFileName) record = level.triggers[*f.entry].trigger;
            all += f.file + " [" + record + "] " + f.rule + "\n";
            // One matching finding is enough; others caused by the same edit are tolerated. File,
            // entry and rule must match in the same finding, and a null entry in the row matches
            // only an empty record name.
            found |= f.file == broken.file && record == (broken.entry ? broken.entry : "") &&
                     f.rule.find(broken.rule) != std::string::npos;
        }
        EXPECT_TRUE(found) << broken.label << ": expected " << broken.file << " [" << (broken.entry ? broken.entry : "")
                           << "] \"" << broken.rule << "\" in\n"
                           << all;
    }
}

}  // namespace
}  // namespace drift
