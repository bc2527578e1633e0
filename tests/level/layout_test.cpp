/*
 * Checks the shipped level layout together with its loader, its checker and the trigger table. The
 * shipped records are loaded once and shared as constants. Tests that need a faulty layout change
 * a copy in memory for the checker, or write changed JSON to a temporary file for the loader. Each
 * broken case carries the message text it must bring about, so the wording here and in the checker
 * and loader change together. Record positions, names and totals are those of the shipped level
 * and have to follow when it is edited.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "level/layout_checker.h"
#include "level/layout_loader.h"
#include "level/trigger_table.h"
#include "tests/support/test_files.h"

namespace drift {
namespace {

using nlohmann::json;

const std::string shippedLayout = std::string(DRIFTBLOCK_SOURCE_DIR) + "/level/level1.json";

// Loaded at the first call and not at program start, so a layout that fails to load is reported as
// the failure of the test that asked. A throw leaves the static unset, and the next call tries
// again.
const std::vector<LevelRecord>& shipped() {
    static const std::vector<LevelRecord> records = loadLayout(shippedLayout);
    return records;
}

// Returns the first record of that name, which for a doubled name is the one of the opening batch.
// An unknown name fails the test but still returns 0, an index the caller can use.
std::size_t indexOf(const std::vector<LevelRecord>& records, const std::string& name) {
    for (std::size_t i = 0; i < records.size(); ++i)
        if (records[i].name == name) return i;
    ADD_FAILURE() << "no record named " << name;
    return 0;
}

// Must match how the checker and the loader name a record, for example "record 5
// (orangeTriangle3)", with the index counted from 0.
std::string recordTag(std::size_t index, const std::string& name) {
    return "record " + std::to_string(index) + " (" + name + ")";
}

std::string joined(const std::vector<std::string>& messages) {
    std::string all;
    for (const std::string& m : messages) all += m + "\n";
    return all;
}

// One single message has to contain all the parts. A finding that names the right record and
// another that names the right rule do not add up to a match.
bool anyContains(const std::vector<std::string>& messages, const std::vector<std::string>& parts) {
    return std::any_of(messages.begin(), messages.end(), [&](const std::string& m) {
        return std::all_of(parts.begin(), parts.end(),
                           [&](const std::string& p) { return m.find(p) != std::string::npos; });
    });
}

std::filesystem::path tempFolder() {
    return drift::testing::freshDir();
}

// Binary mode keeps the content byte for byte, so byte positions in error messages hold. The
// stream closes on return, before the caller loads the file.
std::string writeTemp(const std::string& fileName, const std::string& content) {
    const std::filesystem::path path = tempFolder() / fileName;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    return path.string();
}

// The raw document, not passed through the loader, so a test can put in values that a LevelRecord
// could not hold.
json shippedJson() {
    std::ifstream in(shippedLayout);
    return json::parse(in);
}

// An empty result means the file loaded. Only LayoutError is caught, so an exception of another
// type escapes and fails the test.
std::string loadError(const std::string& path) {
    try {
        loadLayout(path);
    } catch (const LayoutError& e) {
        return e.what();
    }
    return "";
}

TEST(ShippedLayout, PassesTheChecker) {
    const std::vector<LevelRecord>& records = shipped();
    ASSERT_EQ(records.size(), 329u);
    const std::vector<std::string> findings = checkLayout(records);
    EXPECT_TRUE(findings.empty()) << joined(findings);
}

TEST(ShippedLayout, LoaderKeepsEveryField) {
    const std::vector<LevelRecord>& records = shipped();
    // The five records picked here cover a direction and a myName both set and absent, each flag
    // both true and false, and a rotation other than 0.
    const LevelRecord& rising = records[indexOf(records, "blueWall10")];
    EXPECT_EQ(rising.kind, "blueWall");
    EXPECT_EQ(rising.width, 90);
    EXPECT_EQ(rising.height, 25);
    EXPECT_EQ(rising.x, 180);
    EXPECT_EQ(rising.y, 740);
    EXPECT_EQ(rising.direction, std::optional<std::string>("Up"));
    EXPECT_TRUE(rising.isEven);
    EXPECT_EQ(rising.myName, std::optional<std::string>("blueWall10"));
    EXPECT_TRUE(rising.visible);
    // A negative gravity scale makes an object rise, which fits its direction "Up" and its start
    // at y 740, below the arena.
    EXPECT_DOUBLE_EQ(rising.gravityScale, -0.0085);
    EXPECT_FALSE(rising.waiting);
    EXPECT_EQ(rising.batch, "opening");

    const LevelRecord& lift = records[indexOf(records, "blueWall5")];
    EXPECT_FALSE(lift.direction.has_value());
    EXPECT_FALSE(lift.isEven);

    const LevelRecord& hidden = records[indexOf(records, "blueWall184")];
    EXPECT_FALSE(hidden.visible);
    EXPECT_TRUE(hidden.waiting);
    EXPECT_EQ(hidden.batch, "blueWall158");
    EXPECT_EQ(hidden.width, 10);

    const LevelRecord& tilted = records[indexOf(records, "blueWall161")];
    EXPECT_EQ(tilted.rotation, 330);
    const LevelRecord& killer = records[indexOf(records, "cheaterBlock62")];
    EXPECT_FALSE(killer.myName.has_value());
    EXPECT_TRUE(killer.isEven);
}

TEST(ShippedLayout, DoubledNamesRunFirstAndWaitSecond) {
    const std::vector<LevelRecord>& records = shipped();
    // The nine names from 18 to 26 are the ones the layout may use twice.
    for (int number = 18; number <= 26; ++number) {
        const std::string name = "orangeTriangle" + std::to_string(number);
        std::vector<const LevelRecord*> uses;
        for (const LevelRecord& r : records)
            if (r.name == name) uses.push_back(&r);
        ASSERT_EQ(uses.size(), 2u) << name;
        // Only the order in the file tells the two uses apart. Look-ups that take the first match
        // rely on the opening one coming first.
        EXPECT_EQ(uses[0]->batch, "opening") << name;
        EXPECT_TRUE(uses[1]->waiting) << name;
        EXPECT_NE(uses[1]->batch, "opening") << name;
    }
}

TEST(LayoutBox, TurnsTheRectangleWithTheObject) {
    LevelRecord upright;
    upright.kind = "blueWall";
    upright.width = 400;
    upright.height = 25;
    upright.x = 235;
    upright.y = 460;
    upright.rotation = 90;
    // Turned by 90 degrees, 400 by 25 becomes 25 wide and 400 high: x is 235 plus and minus 12.5,
    // y is 460 plus and minus 200.
    const LayoutBox a = layoutBox(upright);
    EXPECT_NEAR(a.minX, 222.5, 1e-9);
    EXPECT_NEAR(a.maxX, 247.5, 1e-9);
    EXPECT_NEAR(a.minY, 260, 1e-9);
    EXPECT_NEAR(a.maxY, 660, 1e-9);

    LevelRecord diagonal = upright;
    diagonal.kind = "cheaterBlock";
    diagonal.width = 300;
    diagonal.height = 75;
    diagonal.x = 300;
    diagonal.y = -170;
    diagonal.rotation = 225;
    const LayoutBox b = layoutBox(diagonal);
    // At 225 degrees sine and cosine both have the size of the square root of 0.5, so width and
    // height add equally to each side. Half the box is about 132.6, which puts minX near 167.4 and
    // maxY near -37.4.
    const double half = (300 + 75) * std::sqrt(0.5) / 2;
    EXPECT_NEAR(b.minX, 300 - half, 1e-9);
    EXPECT_NEAR(b.maxY, -170 + half, 1e-9);

    LevelRecord circle = upright;
    circle.kind = "blueCircle";
    circle.width = circle.height = 240;
    circle.rotation = 45;  // a circle's box does not turn
    const LayoutBox c = layoutBox(circle);
    // A square of 240 turned by 45 degrees would need a box about 339 wide, so this tells the two
    // shapes apart.
    EXPECT_NEAR(c.maxX - c.minX, 240, 1e-9);
}

TEST(TriggerTable, ChainsEveryBatchToAnEarlierOne) {
    const std::vector<TriggerRow>& table = triggerTable();
    ASSERT_EQ(table.size(), 24u);
    EXPECT_EQ(table.front().trigger, "blueWall9");
    // A trigger can reach its wall only after an earlier batch has revealed it. It must therefore
    // be among the platforms of a row above its own; the first row has none above it and is left
    // out.
    for (std::size_t row = 1; row < table.size(); ++row) {
        bool earlier = false;
        for (std::size_t before = 0; before < row; ++before) {
            const std::vector<std::string>& platforms = table[before].platforms;
            earlier |= std::find(platforms.begin(), platforms.end(), table[row].trigger) != platforms.end();
        }
        EXPECT_TRUE(earlier) << table[row].trigger;
    }
    int steps = 0, bottom = 0, finish = 0;
    for (const TriggerRow& row : table) {
        steps += row.progressSteps;
        // The comparison adds 1 for each bottom-wall row and 0 for the others.
        bottom += row.wall == Wall::Bottom;
        finish += row.armsFinishLine;
    }
    EXPECT_EQ(steps, 100);  // the opening batch holds the other 5 of 105
    EXPECT_EQ(bottom, 6);
    EXPECT_EQ(finish, 1);
    // Together with the count of 1 this makes the last row the only one to arm the finish line.
    EXPECT_TRUE(table.back().armsFinishLine);
}

TEST(TriggerTable, FindsATriggerOnlyAtItsOwnWall) {
    const TriggerRow* row = findTrigger("blueWall89", Wall::Bottom);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->trigger, "blueWall89");
    EXPECT_TRUE(row->recordsAndArms);
    // Name and wall must both match: the same object at the other wall is no trigger.
    EXPECT_EQ(findTrigger("blueWall89", Wall::Top), nullptr);
    EXPECT_EQ(findTrigger("blueWall90", Wall::Bottom), nullptr);

    // A row that only reveals platforms: it has no hazards, and recordsAndArms is false.
    const TriggerRow* quiet = findTrigger("blueWall42", Wall::Top);
    ASSERT_NE(quiet, nullptr);
    EXPECT_FALSE(quiet->recordsAndArms);
    EXPECT_TRUE(quiet->hazards.empty());
    // blueWall45 to blueWall61 are 61 - 45 + 1 = 17 names, both ends included.
    ASSERT_EQ(quiet->platforms.size(), 17u);
    EXPECT_EQ(quiet->platforms.front(), "blueWall45");
    EXPECT_EQ(quiet->platforms.back(), "blueWall61");

    const TriggerRow* gapped = findTrigger("blueCircle5", Wall::Top);
    ASSERT_NE(gapped, nullptr);
    // The numbers jump from 45 to 56, so a row's hazards cannot be taken for one unbroken range.
    EXPECT_EQ(gapped->hazards,
              (std::vector<std::string>{"cheaterBlock43", "cheaterBlock44", "cheaterBlock45", "cheaterBlock56"}));
    // The object numbered 1 carries no number in its name, while number 0 keeps its digit.
    EXPECT_EQ(levelObjectName("cheaterBlock", 1), "cheaterBlock");
    EXPECT_EQ(levelObjectName("cheaterBlock", 0), "cheaterBlock0");
}

TEST(TriggerTable, ListsEveryWaitingObjectOfTheLayoutOnce) {
    // A multiset keeps repeats, so an object listed under two triggers shows up as a difference. A
    // plain set would hide it.
    std::multiset<std::string> listed;
    for (const TriggerRow& row : triggerTable()) {
        listed.insert(row.platforms.begin(), row.platforms.end());
        listed.insert(row.hazards.begin(), row.hazards.end());
    }
    std::multiset<std::string> waiting;
    for (const LevelRecord& r : shipped())
        if (r.waiting) waiting.insert(r.name);
    // 290 of the 329 records wait for a trigger, which leaves 39 that do not.
    EXPECT_EQ(listed.size(), 290u);
    EXPECT_EQ(listed, waiting);
}

/// One deliberately broken layout: what is changed, the record it is about and the rule the
/// checker must name for it.
struct BrokenVariant {
    const char* label;
    const char* record;
    // Gets the whole list and the index the record had before the change, since a variant may also
    // rename, swap or move records.
    std::function<void(std::vector<LevelRecord>&, std::size_t)> breakIt;
    const char* rule;
    const char* renamed = nullptr;  ///< the record's name after the change, where it changes
};

// Each entry breaks one record of a fresh copy of the shipped layout. The change may break further
// rules as well; the test asks only that the named rule is reported for that record. Entries that
// use blueWall57 rely on its shipped values, Up at -0.04 in batch blueWall42.
const BrokenVariant brokenVariants[] = {
    {"Down object below y 260", "blueWall91", [](auto& r, std::size_t i) { r[i].y = 300; }, "below y 260"},
    {"Up object above y 80", "blueWall135", [](auto& r, std::size_t i) { r[i].y = 60; }, "above y 80"},
    {"wrong gravity-scale sign", "blueWall57", [](auto& r, std::size_t i) { r[i].gravityScale = 0.04; }, "wrong sign"},
    {"scale of another batch", "blueWall57", [](auto& r, std::size_t i) { r[i].gravityScale = -0.05; },
     "batch blueWall42 gives it Up at -0.04"},
    {"visible waiting object inside the arena", "blueWall34", [](auto& r, std::size_t i) { r[i].visible = true; },
     "partly in the open arena"},
    {"visible against the visibility list", "blueWall25", [](auto& r, std::size_t i) { r[i].visible = true; },
     "visibility list hides it"},
    {"hazard with myName", "cheaterBlock20", [](auto& r, std::size_t i) { r[i].myName = r[i].name; },
     "hazards never carry myName"},
    {"waiting platform without myName", "blueWall57", [](auto& r, std::size_t i) { r[i].myName.reset(); },
     "carry myName"},
    {"duplicated name beyond the nine", "orangeTriangle28",
     [](auto& r, std::size_t i) { r[i].name = "orangeTriangle27"; }, "given to more than 1 object", "orangeTriangle27"},
    {"wrong batch", "blueWall57", [](auto& r, std::size_t i) { r[i].batch = "blueWall56"; },
     "the trigger table puts it in batch blueWall42"},
    {"batch that is no trigger", "blueWall57", [](auto& r, std::size_t i) { r[i].batch = "blueWall57"; },
     "neither opening nor a trigger"},
    {"progress step without isEven", "blueWall100", [](auto& r, std::size_t i) { r[i].isEven = false; },
     "lacks isEven"},
    {"spike of the wrong size", "orangeTriangle40", [](auto& r, std::size_t i) { r[i].width = 16; },
     "spikes are 15 by 15"},
    {"platform past the left panel", "blueWall37", [](auto& r, std::size_t i) { r[i].x = 60; },
     "only blueWall98, blueWall106, blueWall114 and blueWall125 reach past x 45"},
    {"opening object moved", "orangeTriangle3", [](auto& r, std::size_t i) { r[i].x = 300; },
     "differs from the opening batch table: x is 300, expected 345"},
    {"trigger object moved", "blueWall139", [](auto& r, std::size_t i) { r[i].y = 1200; },
     "differs from the trigger object table: y is 1200, expected 1190"},
    {"waiting outside its batch's range", "cheaterBlock55", [](auto& r, std::size_t i) { r[i].y = 3000; },
     "outside batch blueCircle8's range"},
    {"batches out of chain order", "blueWall19",
     [](auto& r, std::size_t i) { std::swap(r[i], r[indexOf(r, "blueWall24")]); }, "is listed after a later batch"},
    {"platform among the late killer blocks", "blueWall209",
     [](auto& r, std::size_t i) {
         // Copied before the erase, which closes the gap and leaves index i to the next record.
         // Added at the end, the platform then stands behind the killer blocks.
         LevelRecord moved = r[i];
         r.erase(r.begin() + static_cast<std::ptrdiff_t>(i));
         r.push_back(moved);
     },
     "comes after the killer blocks"},
};

TEST(LayoutChecker, NamesTheRecordAndTheRuleOfEveryBrokenVariant) {
    for (const BrokenVariant& variant : brokenVariants) {
        // A copy for each variant, so that no change carries over to the next one.
        std::vector<LevelRecord> records = shipped();
        variant.breakIt(records, indexOf(records, variant.record));
        // The broken record is the last one of its (possibly new) name, wherever it stands now.
        const std::string name = variant.renamed ? variant.renamed : variant.record;
        // The list's size stands for "not found". The index is looked up again because a variant
        // can move its record: swapped with blueWall24, blueWall19 is reported at its new place.
        std::size_t now = records.size();
        for (std::size_t i = 0; i < records.size(); ++i)
            if (records[i].name == name) now = i;
        ASSERT_LT(now, records.size()) << variant.label;
        const std::vector<std::string> findings = checkLayout(records);
        EXPECT_TRUE(anyContains(findings, {recordTag(now, name), variant.rule}))
            << variant.label << ": expected " << recordTag(now, name) << " and \"" << variant.rule << "\" in\n"
            << joined(findings);
    }
}

TEST(LayoutChecker, ReportsAMissingRecordByName) {
    std::vector<LevelRecord> records = shipped();
    records.erase(records.begin() + static_cast<std::ptrdiff_t>(indexOf(records, "blueWall57")));
    const std::vector<std::string> findings = checkLayout(records);
    EXPECT_TRUE(anyContains(findings, {"missing record blueWall57", "batch blueWall42"})) << joined(findings);

    // A doubled name that loses its second object is missing from its waiting batch.
    records = shipped();
    // The first use is the opening one, so the loop goes on from there to the second. If second
    // still equals first, there was no second use, and erasing would remove the wrong record.
    const std::size_t first = indexOf(records, "orangeTriangle22");
    std::size_t second = first;
    for (std::size_t i = first + 1; i < records.size(); ++i)
        if (records[i].name == "orangeTriangle22") second = i;
    ASSERT_NE(second, first);
    records.erase(records.begin() + static_cast<std::ptrdiff_t>(second));
    EXPECT_TRUE(anyContains(checkLayout(records), {"missing record orangeTriangle22", "batch blueWall18"}));
}

TEST(LayoutChecker, CountsTheGravityScalesAndProgressSteps) {
    // Moving one object to a scale that another batch uses keeps every sign right but breaks the
    // number of objects at both scales.
    std::vector<LevelRecord> records = shipped();
    records[indexOf(records, "blueWall57")].gravityScale = -0.015;
    const std::vector<std::string> findings = checkLayout(records);
    // The one moved object makes one total too high, 26 for 25, and the other too low, 32 for 33.
    // The checker must report both.
    EXPECT_TRUE(anyContains(findings, {"gravity scale -0.015 (Up) is used by 26 objects, expected 25"}))
        << joined(findings);
    EXPECT_TRUE(anyContains(findings, {"gravity scale -0.04 (Up) is used by 32 objects, expected 33"}))
        << joined(findings);

    // Starts from the shipped records again, so the changed scale plays no part in the next check.
    records = shipped();
    records[indexOf(records, "blueWall57")].isEven = true;
    // The batch has 8 progress steps as shipped, and marking one more platform makes 9.
    EXPECT_TRUE(anyContains(checkLayout(records), {"batch blueWall42 holds 9 progress steps"}));
}

/// A broken layout file: how it is broken and what the loader's message must say besides the path.
struct BrokenFile {
    const char* label;
    // A function, so the shipped file is read and changed only when its case runs.
    std::function<std::string()> content;
    std::vector<std::string> expected;
};

// Changes one record and leaves the others as shipped, so the message has to single out this
// index. It works on raw JSON, where fields can be removed or given the wrong type.
std::string withRecord(std::size_t index, const std::function<void(json&)>& change) {
    json document = shippedJson();
    change(document[index]);
    return document.dump(1);
}

// The expected texts pair an index with the name found there, such as record 5 with
// orangeTriangle3, so reordering the start of the shipped layout means updating them.
const std::vector<BrokenFile>& brokenFiles() {
    static const std::vector<BrokenFile> files = {
        {"not JSON", [] { return std::string("[{\"name\": \"blueWall\",, }]"); }, {"invalid JSON at byte"}},
        {"empty file", [] { return std::string(); }, {"invalid JSON at byte"}},
        {"not an array", [] { return std::string("{\"name\": \"blueWall\"}"); }, {"must be a JSON array"}},
        {"record that is no object",
         [] {
             // A number has no name field, so the message can give only the index, as it does
             // where the name itself is missing.
             json d = shippedJson();
             d[3] = 5;
             return d.dump();
         },
         {"record 3: must be a JSON object"}},
        {"wrong type",
         [] { return withRecord(5, [](json& r) { r["width"] = "15"; }); },
         {"record 5 (orangeTriangle3)", "field 'width' must be an integer"}},
        {"fraction for a place",
         [] { return withRecord(5, [](json& r) { r["x"] = 345.5; }); },
         {"record 5 (orangeTriangle3)", "field 'x' must be an integer"}},
        {"missing field",
         [] { return withRecord(7, [](json& r) { r.erase("visible"); }); },
         {"record 7 (orangeTriangle11)", "field 'visible' is missing"}},
        {"missing name",
         [] { return withRecord(7, [](json& r) { r.erase("name"); }); },
         {"record 7: field 'name' is missing"}},
        {"unknown kind",
         [] { return withRecord(2, [](json& r) { r["kind"] = "blueSquare"; }); },
         {"record 2 (blueWall2)", "field 'kind' is \"blueSquare\""}},
        {"unknown direction",
         [] { return withRecord(2, [](json& r) { r["direction"] = "Left"; }); },
         {"record 2 (blueWall2)", "field 'direction' is \"Left\""}},
        {"unknown state",
         [] { return withRecord(2, [](json& r) { r["state"] = "asleep"; }); },
         {"record 2 (blueWall2)", "field 'state' is \"asleep\""}},
        {"string for a flag",
         [] { return withRecord(2, [](json& r) { r["isEven"] = "yes"; }); },
         {"record 2 (blueWall2)", "field 'isEven' must be true or false"}},
    };
    return files;
}

TEST(LayoutLoader, NamesTheFileAndWhatIsWrong) {
    int n = 0;
    for (const BrokenFile& file : brokenFiles()) {
        // Each case has its own file name, so a message that contains the path must be about this
        // case.
        const std::string path = writeTemp("broken" + std::to_string(n++) + ".json", file.content());
        const std::string message = loadError(path);
        // Fatal, since an empty message would only add a failure for each expected part.
        ASSERT_FALSE(message.empty()) << file.label << ": loaded without an error";
        EXPECT_NE(message.find(path), std::string::npos) << file.label << ": " << message;
        for (const std::string& part : file.expected)
            EXPECT_NE(message.find(part), std::string::npos) << file.label << ": \"" << part << "\" not in " << message;
    }
}

TEST(LayoutLoader, StopsAtTheFirstRuleABrokenLayoutBreaks) {
    json document = shippedJson();
    std::size_t index = 0;
    while (document[index]["name"] != "blueWall91") ++index;
    // blueWall91 drifts down and so may not start below y 260. The JSON stays well formed, which
    // means the error comes from the layout rules and not from parsing.
    document[index]["y"] = 300;
    const std::string path = writeTemp("down_below.json", document.dump());
    const std::string message = loadError(path);
    // The match is tied to position 0: the message must open with the path, then the record, then
    // the rule, and not with some other finding.
    EXPECT_EQ(message.rfind(path + ": " + recordTag(index, "blueWall91") + ": ", 0), 0u) << message;
    EXPECT_NE(message.find("below y 260"), std::string::npos) << message;
}

TEST(LayoutLoader, NamesAFileItCannotRead) {
    const std::string missing = (tempFolder() / "no_such_layout.json").string();
    const std::string message = loadError(missing);
    EXPECT_NE(message.find(missing), std::string::npos) << message;
    EXPECT_NE(message.find("cannot open"), std::string::npos) << message;

    const std::string folder = tempFolder().string();
    // A folder may open and fail only when it is read, so the path is required here but no
    // particular wording.
    EXPECT_NE(loadError(folder).find(folder), std::string::npos);
}

TEST(LayoutLoader, ReadsAWrittenLayoutBackUnchanged) {
    // Written with an indent of its own, so the result must not depend on how the file is laid
    // out.
    const std::string path = writeTemp("copy.json", shippedJson().dump(2));
    const std::vector<LevelRecord> copy = loadLayout(path);
    ASSERT_EQ(copy.size(), shipped().size());
    for (std::size_t i = 0; i < copy.size(); ++i) {
        EXPECT_EQ(copy[i].name, shipped()[i].name);
        EXPECT_EQ(copy[i].y, shipped()[i].y);
        // Exact comparison is right here: the JSON library writes enough digits for a double such
        // as -0.0085 to be read back as the same value.
        EXPECT_EQ(copy[i].gravityScale, shipped()[i].gravityScale);
    }
}

}  // namespace
}  // namespace drift
