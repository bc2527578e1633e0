// The shipped level against its golden tables: the layout as designed, the trigger chain, and a
// broken copy of it for each table, which must name the record and the table it breaks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "level/level_checker.h"
#include "level/level_loader.h"
#include "tests/level/level1_golden.h"

namespace drift::level1 {
namespace {

// The function-local static is loaded on the first call and then shared by the tests in this file,
// so the level folder is read once. Callers get a const reference to the same object each time.
// The trigger test below depends on that, because it compares addresses taken from separate calls.
const LevelData& shippedLevel() {
    static const LevelData level = loadLevel(shippedLevelDir(DRIFTBLOCK_SOURCE_DIR));
    return level;
}

// A const view into the shared level. Tests that break a layout must first copy it into their own
// vector, as the golden table tests do, or later tests would see the change.
const std::vector<LevelRecord>& shipped() {
    return shippedLevel().records;
}

// Gives the first record with the name, so a doubled name resolves to its earlier object. An
// unknown name fails the test without stopping it, and the caller goes on with index 0, which
// needs a non-empty list.
std::size_t indexOf(const std::vector<LevelRecord>& records, const std::string& name) {
    for (std::size_t i = 0; i < records.size(); ++i)
        if (records[i].name == name) return i;
    ADD_FAILURE() << "no record named " << name;
    return 0;
}

// Must match the form the checker writes, so index 3 and blueWall4 give "record 3 (blueWall4)".
// The bracketed name right after the number keeps record 3 from matching inside a message about
// record 30.
std::string recordTag(std::size_t index, const std::string& name) {
    return "record " + std::to_string(index) + " (" + name + ")";
}

std::string joined(const std::vector<std::string>& messages) {
    std::string all;
    for (const std::string& m : messages) all += m + "\n";
    return all;
}

// True when one single message holds all the parts, in any order. Parts spread over two messages
// do not count, which is what ties a rule to the record it is reported for. An empty message list
// gives false.
bool anyContains(const std::vector<std::string>& messages, const std::vector<std::string>& parts) {
    return std::any_of(messages.begin(), messages.end(), [&](const std::string& m) {
        return std::all_of(parts.begin(), parts.end(),
                           [&](const std::string& p) { return m.find(p) != std::string::npos; });
    });
}

TEST(ShippedLayout, PassesTheGoldenTablesAndTheLevelChecker) {
    const std::vector<LevelRecord>& records = shipped();
    // Of these 329 records 290 are waiting, as the test of the waiting objects counts further
    // down, which leaves 39 that are not.
    ASSERT_EQ(records.size(), 329u);
    const std::vector<std::string> findings = checkLevel1(records);
    EXPECT_TRUE(findings.empty()) << joined(findings);
    // The golden check sees only the records, while this one is given the whole level.
    EXPECT_TRUE(checkLevel(shippedLevel()).empty());
}

TEST(ShippedLayout, LoaderKeepsEveryField) {
    const std::vector<LevelRecord>& records = shipped();
    const LevelRecord& rising = records[indexOf(records, "blueWall10")];
    EXPECT_EQ(rising.kind, "blueWall");
    EXPECT_EQ(rising.width, 90);
    EXPECT_EQ(rising.height, 25);
    EXPECT_EQ(rising.x, 180);
    EXPECT_EQ(rising.y, 740);
    // Comparing with an optional instead of dereferencing makes a missing direction a plain test
    // failure rather than undefined behaviour.
    EXPECT_EQ(rising.direction, std::optional<std::string>("Up"));
    EXPECT_TRUE(rising.isEven);
    EXPECT_EQ(rising.myName, std::optional<std::string>("blueWall10"));
    EXPECT_TRUE(rising.visible);
    EXPECT_DOUBLE_EQ(rising.gravityScale, -0.0085);
    EXPECT_FALSE(rising.waiting);
    EXPECT_EQ(rising.batch, "opening");

    const LevelRecord& lift = records[indexOf(records, "blueWall5")];
    // A record without a direction must load as an empty optional, not as an empty string, which
    // would count as a value here.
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
    // These nine names, 18 to 26, each belong to two objects. The order matters because lookups by
    // name, such as indexOf, return the first one, which has to be the opening object.
    for (int number = 18; number <= 26; ++number) {
        const std::string name = "orangeTriangle" + std::to_string(number);
        std::vector<const LevelRecord*> uses;
        for (const LevelRecord& r : records)
            if (r.name == name) uses.push_back(&r);
        // Stops the test before uses[0] and uses[1] are read, since a shorter list would be
        // indexed past its end.
        ASSERT_EQ(uses.size(), 2u) << name;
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
    // A quarter turn swaps the sides: half of 25 now lies along x, giving 235 ± 12.5, and half of
    // 400 along y, giving 460 ± 200.
    const LayoutBox a = layoutBox(upright, ShapeKind::Box);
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
    const LayoutBox b = layoutBox(diagonal, ShapeKind::Box);
    // At 225 degrees sine and cosine both have the size sqrt(0.5), so each half extent is (300 +
    // 75) * 0.7071 / 2, about 132.58. Both are negative at this angle, so the case also shows that
    // the box uses their absolute values; otherwise minimum and maximum would trade places.
    const double half = (300 + 75) * std::sqrt(0.5) / 2;
    EXPECT_NEAR(b.minX, 300 - half, 1e-9);
    EXPECT_NEAR(b.maxY, -170 + half, 1e-9);

    LevelRecord circle = upright;
    circle.kind = "blueCircle";
    circle.width = circle.height = 240;
    // Turned like a rectangle, a 240 square at 45 degrees would span about 339.
    circle.rotation = 45;  // a circle's box does not turn
    const LayoutBox c = layoutBox(circle, ShapeKind::Circle);
    EXPECT_NEAR(c.maxX - c.minX, 240, 1e-9);
}

TEST(GoldenTriggers, ChainsEveryBatchToAnEarlierOne) {
    const std::vector<GoldenRow>& table = goldenTriggers();
    ASSERT_EQ(table.size(), 24u);
    EXPECT_EQ(table.front().trigger, "blueWall9");
    // Starts at row 1 because the first trigger comes from the opening batch, which has no row in
    // this table.
    for (std::size_t row = 1; row < table.size(); ++row) {
        bool earlier = false;
        for (std::size_t before = 0; before < row; ++before) {
            const std::vector<std::string>& platforms = table[before].platforms;
            // Only platforms are searched, so a trigger listed merely as a hazard of an earlier
            // row would not satisfy the chain.
            earlier |= std::find(platforms.begin(), platforms.end(), table[row].trigger) != platforms.end();
        }
        EXPECT_TRUE(earlier) << table[row].trigger;
    }
    int steps = 0, bottom = 0, finish = 0;
    for (const GoldenRow& row : table) {
        steps += row.progressSteps;
        // The comparison adds 1 or 0, so this counts the rows recognised by the bottom wall.
        bottom += row.wall == Wall::Bottom;
        finish += row.armsFinishLine;
    }
    EXPECT_EQ(steps, 100);  // the opening batch holds the other 5 of 105
    EXPECT_EQ(bottom, 6);
    EXPECT_EQ(finish, 1);
    // Together with the count of 1 above, this proves that no stage before the last arms the
    // finish line.
    EXPECT_TRUE(table.back().armsFinishLine);
}

TEST(GoldenTriggers, FindsATriggerOnlyAtItsOwnWall) {
    const GoldenRow* row = findGolden("blueWall89", Wall::Bottom);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->trigger, "blueWall89");
    EXPECT_TRUE(row->recordsAndArms);
    EXPECT_EQ(findGolden("blueWall89", Wall::Top), nullptr);
    EXPECT_EQ(findGolden("blueWall90", Wall::Bottom), nullptr);

    // A stage that reveals platforms without recording or arming, and so has no hazards. Its 17
    // platforms run from blueWall45 to blueWall61 and include blueWall57, which many of the broken
    // variants below change.
    const GoldenRow* quiet = findGolden("blueWall42", Wall::Top);
    ASSERT_NE(quiet, nullptr);
    EXPECT_FALSE(quiet->recordsAndArms);
    EXPECT_TRUE(quiet->hazards.empty());
    ASSERT_EQ(quiet->platforms.size(), 17u);
    EXPECT_EQ(quiet->platforms.front(), "blueWall45");
    EXPECT_EQ(quiet->platforms.back(), "blueWall61");

    // The hazard numbers jump from 45 to 56, so a stage's hazards cannot be assumed to form one
    // unbroken range.
    const GoldenRow* gapped = findGolden("blueCircle5", Wall::Top);
    ASSERT_NE(gapped, nullptr);
    EXPECT_EQ(gapped->hazards,
              (std::vector<std::string>{"cheaterBlock43", "cheaterBlock44", "cheaterBlock45", "cheaterBlock56"}));
    EXPECT_EQ(levelObjectName("cheaterBlock", 1), "cheaterBlock");
    // Only the number 1 is dropped; 0 is written out like any other number.
    EXPECT_EQ(levelObjectName("cheaterBlock", 0), "cheaterBlock0");
}

TEST(GoldenTriggers, ListsEveryWaitingObjectOfTheLayoutOnce) {
    // Multisets keep repeats, so a name listed in two stages, or waiting twice in the layout,
    // makes the comparison fail. Plain sets would hide it. The doubled names still match, since
    // only their waiting object is collected.
    std::multiset<std::string> listed;
    for (const GoldenRow& row : goldenTriggers()) {
        listed.insert(row.platforms.begin(), row.platforms.end());
        listed.insert(row.hazards.begin(), row.hazards.end());
    }
    std::multiset<std::string> waiting;
    for (const LevelRecord& r : shipped())
        if (r.waiting) waiting.insert(r.name);
    EXPECT_EQ(listed.size(), 290u);
    EXPECT_EQ(listed, waiting);
}

/// One deliberately broken layout: what is changed, the record it is about and the rule the
/// checker must name for it.
struct BrokenVariant {
    const char* label;
    const char* record;
    // Receives a private copy of the shipped records and the index of the named record in it. It
    // may move, rename or reorder records, so that index need not be valid for the record
    // afterwards.
    std::function<void(std::vector<LevelRecord>&, std::size_t)> breakIt;
    // A fragment of the expected message, not the full text; it must appear in the same message as
    // the record's tag.
    const char* rule;
    const char* renamed = nullptr;  ///< the record's name after the change, where it changes
};

// One change can break several rules at once, so extra findings are accepted. A new entry must
// name a record whose broken object ends up as the last one of its name, because the test finds it
// again that way.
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
         // Copied before the erase, since afterwards r[i] is the record that followed it.
         LevelRecord moved = r[i];
         r.erase(r.begin() + static_cast<std::ptrdiff_t>(i));
         r.push_back(moved);
     },
     "comes after the killer blocks"},
};

TEST(GoldenTables, NamesTheRecordAndTheRuleOfEveryBrokenVariant) {
    for (const BrokenVariant& variant : brokenVariants) {
        // A fresh copy for each variant keeps one variant's damage out of the next.
        std::vector<LevelRecord> records = shipped();
        variant.breakIt(records, indexOf(records, variant.record));
        // The broken record is the last one of its (possibly new) name, wherever it stands now.
        const std::string name = variant.renamed ? variant.renamed : variant.record;
        // The list size stands for "not found". The loop below has no break, so the last match
        // wins: when orangeTriangle28 is renamed to orangeTriangle27, the later of the two is the
        // broken one.
        std::size_t now = records.size();
        for (std::size_t i = 0; i < records.size(); ++i)
            if (records[i].name == name) now = i;
        ASSERT_LT(now, records.size()) << variant.label;
        const std::vector<std::string> findings = checkLevel1(records);
        EXPECT_TRUE(anyContains(findings, {recordTag(now, name), variant.rule}))
            << variant.label << ": expected " << recordTag(now, name) << " and \"" << variant.rule << "\" in\n"
            << joined(findings);
    }
}

TEST(GoldenTables, ReportsAMissingRecordByName) {
    std::vector<LevelRecord> records = shipped();
    records.erase(records.begin() + static_cast<std::ptrdiff_t>(indexOf(records, "blueWall57")));
    const std::vector<std::string> findings = checkLevel1(records);
    EXPECT_TRUE(anyContains(findings, {"missing record blueWall57", "batch blueWall42"})) << joined(findings);

    // A doubled name that loses its second object is missing from its waiting batch.
    records = shipped();
    const std::size_t first = indexOf(records, "orangeTriangle22");
    std::size_t second = first;
    for (std::size_t i = first + 1; i < records.size(); ++i)
        if (records[i].name == "orangeTriangle22") second = i;
    // With only one object of the name, second would still equal first and the erase would remove
    // the opening object instead.
    ASSERT_NE(second, first);
    records.erase(records.begin() + static_cast<std::ptrdiff_t>(second));
    EXPECT_TRUE(anyContains(checkLevel1(records), {"missing record orangeTriangle22", "batch blueWall18"}));
}

TEST(GoldenTables, CountsTheGravityScalesAndProgressSteps) {
    // Moving one object to a scale that another batch uses keeps every sign right but breaks the
    // number of objects at both scales.
    std::vector<LevelRecord> records = shipped();
    // Both scales are negative, as Up objects need, so the sign rule stays satisfied. The move
    // takes -0.04 from 33 objects to 32 and -0.015 from 25 to 26, and both counts must be
    // reported.
    records[indexOf(records, "blueWall57")].gravityScale = -0.015;
    const std::vector<std::string> findings = checkLevel1(records);
    EXPECT_TRUE(anyContains(findings, {"gravity scale -0.015 (Up) is used by 26 objects, expected 25"}))
        << joined(findings);
    EXPECT_TRUE(anyContains(findings, {"gravity scale -0.04 (Up) is used by 32 objects, expected 33"}))
        << joined(findings);

    records = shipped();
    // Adds one step to a batch that holds 8.
    records[indexOf(records, "blueWall57")].isEven = true;
    EXPECT_TRUE(anyContains(checkLevel1(records), {"batch blueWall42 holds 9 progress steps"}));
}

TEST(GoldenTriggers, TheLevelFolderGivesEveryStageAsDesigned) {
    const std::vector<TriggerRow>& data = shippedLevel().triggers;
    const std::vector<GoldenRow>& golden = goldenTriggers();
    // Equal sizes make golden[i] valid for each i in the loop.
    ASSERT_EQ(data.size(), golden.size());
    for (std::size_t i = 0; i < data.size(); ++i) {
        EXPECT_EQ(data[i].trigger, golden[i].trigger) << i;
        EXPECT_EQ(data[i].wall, golden[i].wall) << golden[i].trigger;
        EXPECT_EQ(data[i].recordsAndArms, golden[i].recordsAndArms) << golden[i].trigger;
        EXPECT_EQ(data[i].armsFinishLine, golden[i].armsFinishLine) << golden[i].trigger;
        // Compares addresses, so the lookup must return the very row of the level's own table, not
        // an equal one elsewhere.
        EXPECT_EQ(shippedLevel().findTrigger(golden[i].trigger, golden[i].wall), &data[i]);
        const Wall other = golden[i].wall == Wall::Bottom ? Wall::Top : Wall::Bottom;
        EXPECT_EQ(shippedLevel().findTrigger(golden[i].trigger, other), nullptr) << golden[i].trigger;
    }
}

TEST(ShippedLevel, RolesExitsAndPlacesAsDesigned) {
    const LevelData& level = shippedLevel();
    // The lift is optional; the assertion ends the test before the dereferences below could touch
    // an empty one.
    ASSERT_TRUE(level.roles.lift.has_value());
    EXPECT_EQ(level.roles.lift->switchName, "blueWall3");
    EXPECT_EQ(level.roles.lift->pair, (std::vector<std::string>{"blueWall4", "blueWall5"}));
    EXPECT_FLOAT_EQ(level.roles.lift->risingGravityScale, -0.1f);
    EXPECT_EQ(level.roles.hidden, std::vector<std::string>{"blueWall184"});
    EXPECT_EQ(level.normalExits.died, Route::Fail);
    EXPECT_EQ(level.normalExits.completed, Route::Celebration);
    EXPECT_EQ(level.blindExits.died, Route::BlindFail);
    EXPECT_EQ(level.blindExits.completed, Route::BlindCelebration);
    EXPECT_FLOAT_EQ(level.playerStart.x, 150);
    EXPECT_FLOAT_EQ(level.playerStart.y, 70);
    EXPECT_FLOAT_EQ(level.finishLine.x, 240);
    EXPECT_FLOAT_EQ(level.finishLine.y, -595);
    EXPECT_FLOAT_EQ(level.finishLineGravityScale, 0.008f);
}

// Platforms up to blueWall23 weigh 200 and later ones 400; circles 400, spikes 10, killer blocks 200.
TEST(ShippedLevel, EveryObjectWeighsWhatItWasDesignedTo) {
    for (const LevelRecord& r : shipped()) {
        // Applies to every kind not named below, the killer blocks among them.
        float expected = 200;
        if (r.kind == "blueWall") {
            // "blueWall" has 8 characters, so the rest of the name is the number: blueWall23 gives
            // 23 and weighs 200, blueWall24 weighs 400. The bare name needs its own case because
            // std::stoi throws on an empty string.
            const int number = r.name == "blueWall" ? 1 : std::stoi(r.name.substr(8));
            expected = number <= 23 ? 200 : 400;
        } else if (r.kind == "blueCircle") {
            expected = 400;
        } else if (r.kind == "orangeTriangle") {
            expected = 10;
        }
        // Exact comparison works here because 10, 200 and 400 are all represented exactly as
        // floats.
        EXPECT_EQ(shippedLevel().density(r), expected) << r.name;
    }
}

}  // namespace
}  // namespace drift::level1
