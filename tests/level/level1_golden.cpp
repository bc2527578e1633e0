// The shipped level's own layout, as designed: the golden tables its records are checked against
// (counts, the opening batch, the trigger objects, drift and wait ranges, scale counts, names,
// visibility, sizes and bounds). The level checker in level/ holds only the rules every level
// keeps; these are what make the shipped level the one it is.
#include "tests/level/level1_golden.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>

#include "level/level_checker.h"

namespace drift::level1 {

namespace {

/// The names `prefix`+from to `prefix`+to, both ends included.
struct NameRange {
    // Points at string constants that live as long as the program, so copying a range copies the
    // pointer and owns nothing.
    const char* prefix;
    int from;
    int to;
};

// One row of the trigger chain in compact form. goldenTriggers() turns it into a GoldenRow by
// spelling both range lists out as full names.
struct RowData {
    const char* trigger;
    Wall wall;
    bool recordsAndArms;
    std::vector<NameRange> platforms;
    std::vector<NameRange> hazards;
    bool armsFinishLine;
    int progressSteps;
};

// One-letter and unquoted forms keep the table rows below short. The kind names double as prefixes
// for levelObjectName() and as values compared with a record's kind, so their spelling must match
// the records exactly.
constexpr Wall B = Wall::Bottom;
constexpr Wall T = Wall::Top;
constexpr const char* blueWall = "blueWall";
constexpr const char* blueCircle = "blueCircle";
constexpr const char* orangeTriangle = "orangeTriangle";
constexpr const char* cheaterBlock = "cheaterBlock";

// Row order carries meaning: batchIndex() takes a row's place as its position in the chain, and
// checkBatches() wants each trigger revealed by an earlier batch. A new row therefore goes behind
// the row that reveals its trigger. Being a function-local static, the table is built at the first
// call and cannot be read before it exists.
const std::vector<RowData>& rowData() {
    // trigger, wall, records and arms, platforms revealed, hazards woken and armed, arms the finish
    // line, progress steps in the batch
    static const std::vector<RowData> rows = {
        {"blueWall9", B, true, {{blueWall, 11, 18}}, {{cheaterBlock, 4, 4}, {orangeTriangle, 17, 17}}, false, 4},
        {"blueWall11", T, true, {{blueWall, 19, 23}}, {{orangeTriangle, 18, 20}, {cheaterBlock, 0, 0}}, false, 2},
        {"blueWall18", T, true, {{blueWall, 24, 32}}, {{cheaterBlock, 9, 11}, {orangeTriangle, 21, 24}}, false, 5},
        {"blueWall30", T, true, {{blueWall, 33, 33}}, {{cheaterBlock, 6, 8}}, false, 0},
        {"blueWall32", T, false, {{blueWall, 34, 36}}, {}, false, 2},
        {"blueWall35", T, true, {{blueWall, 37, 40}}, {{cheaterBlock, 12, 14}, {orangeTriangle, 25, 28}}, false, 2},
        {"blueWall38", T, true, {{blueWall, 41, 44}}, {{cheaterBlock, 15, 17}, {orangeTriangle, 29, 30}}, false, 2},
        {"blueWall42", T, false, {{blueWall, 45, 61}}, {}, false, 8},
        {"blueWall56", T, false, {{blueWall, 62, 76}}, {}, false, 8},
        {"blueWall72", T, true, {{blueWall, 77, 82}}, {{cheaterBlock, 18, 22}}, false, 3},
        {"blueWall82", T, true, {{blueWall, 83, 90}}, {{cheaterBlock, 23, 26}, {orangeTriangle, 31, 34}}, false, 4},
        {"blueWall89", B, true, {{blueWall, 91, 98}}, {{cheaterBlock, 27, 27}, {orangeTriangle, 35, 37}}, false, 4},
        {"blueWall97", B, true, {{blueWall, 99, 106}}, {{cheaterBlock, 28, 29}, {orangeTriangle, 38, 40}}, false, 4},
        {"blueWall105", B, true, {{blueWall, 107, 114}}, {{cheaterBlock, 30, 31}, {orangeTriangle, 41, 43}}, false, 4},
        {"blueWall113", B, true, {{blueWall, 115, 118}}, {{cheaterBlock, 32, 34}}, false, 2},
        {"blueWall117", T, true, {{blueWall, 119, 121}}, {{orangeTriangle, 44, 47}, {cheaterBlock, 35, 36}}, false, 1},
        {"blueWall119", T, true, {{blueWall, 122, 129}, {blueCircle, 2, 5}}, {{cheaterBlock, 37, 42}}, false, 4},
        {"blueCircle5",
         T,
         true,
         {{blueWall, 130, 133}, {blueCircle, 6, 8}},
         {{cheaterBlock, 43, 45}, {cheaterBlock, 56, 56}},
         false,
         2},
        {"blueCircle8", T, true, {{blueWall, 134, 141}}, {{cheaterBlock, 46, 55}, {cheaterBlock, 57, 59}}, false, 4},
        {"blueWall139", T, false, {{blueWall, 142, 148}, {blueCircle, 9, 14}}, {}, false, 4},
        {"blueCircle14", T, true, {{blueWall, 149, 161}}, {{orangeTriangle, 48, 52}}, false, 6},
        // Records itself and schedules an arming step that finds no hazard to arm.
        {"blueWall158", T, true, {{blueWall, 162, 176}, {blueWall, 184, 184}}, {}, false, 9},
        {"blueWall161", T, true, {}, {{cheaterBlock, 60, 66}}, false, 5},
        {"blueWall184", B, true, {{blueWall, 199, 209}}, {}, true, 11},
    };
    return rows;
}

// Spells ranges out in the order given, so {cheaterBlock, 4, 4}, {orangeTriangle, 17, 17} gives
// cheaterBlock4, orangeTriangle17. A range whose from exceeds its to adds nothing, and an empty
// list gives an empty result.
std::vector<std::string> expand(const std::vector<NameRange>& ranges) {
    std::vector<std::string> names;
    for (const NameRange& range : ranges)
        for (int number = range.from; number <= range.to; ++number)
            names.push_back(levelObjectName(range.prefix, number));
    return names;
}

}  // namespace

// The reverse of numberOf(): 1 gives the bare kind, blueWall, while 0 is written out,
// cheaterBlock0. The two must change together, or the names in the tables stop matching the
// numbers read from records.
std::string levelObjectName(const std::string& kind, int number) {
    return number == 1 ? kind : kind + std::to_string(number);
}

// Built once, at the first call, and returned by reference ever after. Pointers into the table,
// such as those findGolden() hands out, stay valid until the program ends.
const std::vector<GoldenRow>& goldenTriggers() {
    static const std::vector<GoldenRow> table = [] {
        std::vector<GoldenRow> rows;
        // Keeps the order of rowData(), so the index in the finished table is still the place in
        // the trigger chain.
        for (const RowData& data : rowData())
            rows.push_back({data.trigger, data.wall, data.recordsAndArms, expand(data.platforms), expand(data.hazards),
                            data.armsFinishLine, data.progressSteps});
        return rows;
    }();
    return table;
}

// Name and wall must both fit: blueWall9 with the bottom wall finds its row, blueWall9 with the
// top wall gives nullptr. The result points into the shared table and is not the caller's to
// delete.
const GoldenRow* findGolden(const std::string& name, Wall wall) {
    for (const GoldenRow& row : goldenTriggers())
        if (row.trigger == name && row.wall == wall) return &row;
    return nullptr;
}

namespace {

// Spelled as the records spell them. They are compared with std::string values, so the text counts
// and not the pointer.
constexpr const char* Down = "Down";
constexpr const char* Up = "Up";
constexpr const char* opening = "opening";

// The 39 opening objects plus 290 members of the trigger batches, 191 platforms and 99 hazards.
// Adding an object to either table means raising this number, and the matching row of scaleCounts
// too.
constexpr std::size_t layoutSize = 329;
// Far below the closest two scales of one direction in scaleCounts, 0.008 and 0.009, so a record
// cannot match two of its rows.
constexpr double scaleTolerance = 1e-9;
// Slack in screen units for box edges, which are doubles. checkBounds() widens its limits by it,
// while inOpenArena() shrinks the arena by it, so an edge that merely touches a border is no
// finding in either.
constexpr double boxTolerance = 1e-6;

// The open arena: the part of the screen between the side panels and the spike walls.
constexpr double arenaMinX = 45, arenaMaxX = 435, arenaMinY = 10, arenaMaxY = 310;

// Spikes are measured as boxes as well; the circle shape is used for blueCircle alone.
LayoutBox boxOf(const LevelRecord& r) {
    return layoutBox(r, r.kind == "blueCircle" ? ShapeKind::Circle : ShapeKind::Box);
}

/// The objects that run from the start, in creation order. identity: carries myName.
struct OpeningRow {
    // The name sits at the same index as its record, so a row is found by position and not by
    // searching for the name.
    const char* name;
    int width, height, x, y, rotation;
    // nullptr demands a record without a direction, as for blueWall4 and blueWall5; it does not
    // mean that any direction will do.
    const char* direction;
    double gravityScale;
    bool identity;
    // Compared with the record's isEven flag.
    bool progressStep;
};

// Compared with the records index by index, so a row inserted in the middle shifts the expected
// place of all rows after it. orangeTriangle18 to orangeTriangle26 stand here and again in trigger
// batches; these nine are the names used twice. A changed scale or progress step also has to be
// carried into scaleCounts or the step totals in checkBatches().
const OpeningRow openingTable[] = {
    {"blueWall", 50, 30, 150, 100, 0, Down, 0.1, true, false},
    {"orangeTriangle", 15, 15, 185, 60, 0, Down, 0.1, false, false},
    {"blueWall2", 60, 25, 220, 25, 0, Down, 0.1, false, true},
    {"orangeTriangle2", 15, 15, 270, 0, 0, Down, 0.1, false, false},
    {"blueWall3", 55, 25, 300, -50, 0, Down, 0.1, false, false},
    {"orangeTriangle3", 15, 15, 345, -70, 0, Down, 0.1, false, false},
    {"orangeTriangle4", 15, 15, 345, -225, 180, Down, 0.1, false, false},
    {"orangeTriangle11", 15, 15, 385, -330, 180, Down, 0.1, false, false},
    {"orangeTriangle12", 15, 15, 310, -525, 180, Down, 0.08, false, false},
    {"blueWall4", 50, 25, 385, -90, 0, nullptr, 0.1, true, true},
    {"blueWall5", 100, 25, 280, -165, 0, nullptr, 0.1, true, false},
    {"blueWall6", 100, 25, 150, -35, 0, Down, 0.01, false, true},
    {"cheaterBlock", 150, 50, 350, -35, 180, Down, 0.01, false, false},
    {"cheaterBlock2", 150, 50, 350, -120, 180, Down, 0.01, false, false},
    {"orangeTriangle5", 15, 15, 220, -30, 90, Down, 0.01, false, false},
    {"orangeTriangle6", 15, 15, 70, -30, 0, Down, 0.01, false, false},
    {"orangeTriangle7", 15, 15, 130, -60, 180, Down, 0.1, false, false},
    {"orangeTriangle8", 15, 15, 80, -30, 180, Down, 0.1, false, false},
    {"orangeTriangle9", 15, 15, 180, -80, 180, Down, 0.1, false, false},
    {"orangeTriangle10", 15, 15, 220, -130, 180, Down, 0.1, false, false},
    {"blueWall7", 45, 25, 85, -100, 0, Down, 0.01, true, false},
    {"blueWall8", 45, 25, 155, -165, 0, Down, 0.01, false, true},
    {"blueWall9", 45, 25, 85, -235, 0, Down, 0.01, true, false},
    {"orangeTriangle13", 15, 15, 120, -2000, 180, Down, 0.1, false, false},
    {"orangeTriangle14", 15, 15, 120, -2500, 180, Down, 0.1, false, false},
    {"orangeTriangle15", 15, 15, 120, -3000, 180, Down, 0.1, false, false},
    {"orangeTriangle16", 15, 15, 120, -3700, 180, Down, 0.1, false, false},
    {"cheaterBlock3", 100, 50, 100, -400, 180, Down, 0.01, false, false},
    {"cheaterBlock5", 150, 50, 300, -280, 180, Down, 0.01, false, false},
    {"orangeTriangle18", 15, 15, 400, -300, 180, Down, 0.01, false, false},
    {"orangeTriangle19", 15, 15, 200, -150, 180, Down, 0.01, false, false},
    {"orangeTriangle20", 15, 15, 260, -200, 180, Down, 0.01, false, false},
    {"orangeTriangle21", 15, 15, 340, -250, 180, Down, 0.01, false, false},
    {"orangeTriangle22", 15, 15, 100, -400, 180, Down, 0.008, false, false},
    {"orangeTriangle23", 15, 15, 150, -450, 180, Down, 0.008, false, false},
    {"orangeTriangle24", 15, 15, 200, -500, 180, Down, 0.008, false, false},
    {"orangeTriangle25", 15, 15, 280, -500, 180, Down, 0.008, false, false},
    {"orangeTriangle26", 15, 15, 380, -300, 180, Down, 0.008, false, false},
    {"blueWall10", 90, 25, 180, 740, 0, Up, -0.0085, true, true},
};
// Works out to 39. It follows the table by itself, but the message in checkOrder() writes the
// number out and has to be edited by hand.
constexpr std::size_t openingSize = sizeof(openingTable) / sizeof(openingTable[0]);

// Running stands for an object that does not wait at all. The other two are for waiting objects
// and say what their visible flag must be.
enum class WhileWaiting { Running, Visible, Invisible };

/// The trigger objects as fixed: place, size, drift and how they wait.
struct TriggerObjectRow {
    const char* name;
    // The batch that reveals this object, not the one it starts: blueWall18 is a member of batch
    // blueWall9 and is itself the trigger of batch blueWall18.
    const char* memberOf;
    int x, y, width, height, rotation;
    const char* direction;
    double gravityScale;
    bool progressStep;
    WhileWaiting whileWaiting;
};

// Short forms for the last column of triggerObjects.
constexpr WhileWaiting R = WhileWaiting::Running;
constexpr WhileWaiting V = WhileWaiting::Visible;
constexpr WhileWaiting I = WhileWaiting::Invisible;

// Holds the same 24 triggers as rowData(), in the same order. A trigger's drift is also fixed by
// driftRules, or by openingTable for blueWall9, so a deliberate change must be made in both places
// or one of the checks will object.
const TriggerObjectRow triggerObjects[] = {
    {"blueWall9", opening, 85, -235, 45, 25, 0, Down, 0.01, false, R},
    {"blueWall11", "blueWall9", 290, 360, 90, 25, 0, Up, -0.09, false, V},
    {"blueWall18", "blueWall9", 126, 610, 140, 30, 0, Up, -0.015, true, V},
    {"blueWall30", "blueWall18", 120, 770, 120, 25, 35, Up, -0.015, true, V},
    {"blueWall32", "blueWall18", 130, 920, 120, 25, 35, Up, -0.015, true, V},
    {"blueWall35", "blueWall32", 315, 400, 60, 25, 0, Up, -0.04, false, V},
    {"blueWall38", "blueWall35", 150, 430, 60, 25, 0, Up, -0.04, true, V},
    {"blueWall42", "blueWall38", 175, 360, 100, 25, 0, Up, -0.02, true, I},
    {"blueWall56", "blueWall42", 330, 1210, 195, 25, 0, Up, -0.04, true, V},
    {"blueWall72", "blueWall56", 155, 890, 195, 25, 0, Up, -0.14, true, V},
    {"blueWall82", "blueWall72", 200, 660, 400, 25, 90, Up, -0.14, true, I},
    {"blueWall89", "blueWall82", 140, -430, 70, 25, 0, Down, 0.03, false, V},
    {"blueWall97", "blueWall89", 130, -130, 60, 25, 0, Down, 0.03, false, I},
    {"blueWall105", "blueWall97", 130, -130, 60, 25, 0, Down, 0.03, false, I},
    {"blueWall113", "blueWall105", 130, -130, 60, 25, 0, Down, 0.03, false, I},
    {"blueWall117", "blueWall113", 220, 660, 130, 25, 190, Up, -0.06, false, I},
    {"blueWall119", "blueWall117", 360, 280, 140, 25, 0, Up, -0.06, false, I},
    {"blueCircle5", "blueWall119", 240, 1230, 240, 240, 0, Up, -0.02, false, I},
    {"blueCircle8", "blueCircle5", 260, 800, 110, 110, 0, Up, -0.06, false, I},
    {"blueWall139", "blueCircle8", 210, 1190, 100, 25, 0, Up, -0.02, false, I},
    {"blueCircle14", "blueWall139", 350, 6300, 130, 130, 0, Up, -0.13, false, I},
    {"blueWall158", "blueCircle14", 190, 1580, 240, 25, 0, Up, -0.05, true, I},
    {"blueWall161", "blueCircle14", 320, 1830, 240, 25, 330, Up, -0.05, false, I},
    {"blueWall184", "blueWall158", 230, -1280, 10, 10, 0, Down, 0.009, true, I},
};

/// Drift of the waiting objects: the members `kind` from..to (every `step`-th) of `batch`.
struct DriftRule {
    const char* batch;
    const char* kind;
    // Both ends count, and step is measured from `from`: 134, 140, 2 covers 134, 136, 138 and 140,
    // leaving the odd numbers to the row starting at 135. driftRuleFor() divides by step, so it
    // must not be 0.
    int from, to, step;
    const char* direction;
    double gravityScale;
};

// Within a batch and kind the ranges do not overlap, so the order of the rows has no effect on the
// lookup. The opening batch has no rows, since openingTable already gives each of its objects a
// drift.
const DriftRule driftRules[] = {
    {"blueWall9", blueWall, 11, 11, 1, Up, -0.09},          {"blueWall9", blueWall, 12, 12, 1, Up, -0.028},
    {"blueWall9", blueWall, 13, 18, 1, Up, -0.015},         {"blueWall9", cheaterBlock, 4, 4, 1, Up, -0.015},
    {"blueWall9", orangeTriangle, 17, 17, 1, Up, -3.5},     {"blueWall11", blueWall, 19, 23, 1, Up, -0.015},
    {"blueWall11", cheaterBlock, 0, 0, 1, Up, -0.015},      {"blueWall11", orangeTriangle, 18, 20, 1, Down, 0.022},
    {"blueWall18", blueWall, 24, 32, 1, Up, -0.015},        {"blueWall18", cheaterBlock, 9, 11, 1, Up, -0.015},
    {"blueWall18", orangeTriangle, 21, 21, 1, Down, 0.1},   {"blueWall18", orangeTriangle, 22, 24, 1, Down, 0.05},
    {"blueWall30", blueWall, 33, 33, 1, Up, -0.1},          {"blueWall30", cheaterBlock, 6, 8, 1, Up, -0.02},
    {"blueWall32", blueWall, 34, 34, 1, Down, 0.05},        {"blueWall32", blueWall, 35, 35, 1, Up, -0.04},
    {"blueWall32", blueWall, 36, 36, 1, Down, 0.04},        {"blueWall35", blueWall, 37, 40, 1, Up, -0.04},
    {"blueWall35", cheaterBlock, 12, 14, 1, Up, -0.04},     {"blueWall35", orangeTriangle, 25, 28, 1, Up, -0.04},
    {"blueWall38", blueWall, 41, 41, 1, Down, 0.02},        {"blueWall38", blueWall, 42, 44, 1, Up, -0.02},
    {"blueWall38", orangeTriangle, 29, 30, 1, Up, -0.02},   {"blueWall38", cheaterBlock, 15, 17, 1, Up, -0.04},
    {"blueWall42", blueWall, 45, 46, 1, Up, -0.07},         {"blueWall42", blueWall, 47, 61, 1, Up, -0.04},
    {"blueWall56", blueWall, 62, 66, 1, Up, -0.2},          {"blueWall56", blueWall, 67, 71, 1, Up, -0.18},
    {"blueWall56", blueWall, 72, 76, 1, Up, -0.14},         {"blueWall72", blueWall, 77, 82, 1, Up, -0.14},
    {"blueWall72", cheaterBlock, 18, 22, 1, Up, -0.14},     {"blueWall82", blueWall, 83, 83, 1, Up, -0.04},
    {"blueWall82", cheaterBlock, 23, 24, 1, Up, -0.04},     {"blueWall82", blueWall, 84, 90, 1, Down, 0.03},
    {"blueWall82", cheaterBlock, 25, 26, 1, Down, 0.03},    {"blueWall82", orangeTriangle, 31, 34, 1, Down, 0.03},
    {"blueWall89", blueWall, 91, 98, 1, Down, 0.03},        {"blueWall89", cheaterBlock, 27, 27, 1, Down, 0.03},
    {"blueWall89", orangeTriangle, 35, 37, 1, Down, 0.05},  {"blueWall97", blueWall, 99, 106, 1, Down, 0.03},
    {"blueWall97", cheaterBlock, 28, 28, 1, Down, 0.03},    {"blueWall97", cheaterBlock, 29, 29, 1, Down, 0.19},
    {"blueWall97", orangeTriangle, 38, 40, 1, Down, 0.05},  {"blueWall105", blueWall, 107, 114, 1, Down, 0.03},
    {"blueWall105", cheaterBlock, 30, 30, 1, Down, 0.03},   {"blueWall105", cheaterBlock, 31, 31, 1, Down, 0.19},
    {"blueWall105", orangeTriangle, 41, 43, 1, Down, 0.05}, {"blueWall113", blueWall, 115, 118, 1, Up, -0.06},
    {"blueWall113", cheaterBlock, 32, 32, 1, Down, 0.19},   {"blueWall113", cheaterBlock, 33, 34, 1, Up, -0.06},
    {"blueWall117", blueWall, 119, 121, 1, Up, -0.06},      {"blueWall117", orangeTriangle, 44, 47, 1, Up, -0.06},
    {"blueWall117", cheaterBlock, 35, 36, 1, Up, -0.06},    {"blueWall119", blueWall, 122, 129, 1, Up, -0.02},
    {"blueWall119", blueCircle, 2, 5, 1, Up, -0.02},        {"blueWall119", cheaterBlock, 37, 42, 1, Up, -0.02},
    {"blueCircle5", blueWall, 130, 130, 1, Up, -0.06},      {"blueCircle5", blueWall, 131, 131, 1, Down, 0.07},
    {"blueCircle5", blueWall, 132, 133, 1, Up, -0.06},      {"blueCircle5", blueCircle, 6, 8, 1, Up, -0.06},
    {"blueCircle5", cheaterBlock, 43, 45, 1, Up, -0.06},    {"blueCircle5", cheaterBlock, 56, 56, 1, Down, 0.06},
    {"blueCircle8", blueWall, 134, 140, 2, Down, 0.01},     {"blueCircle8", blueWall, 135, 141, 2, Up, -0.02},
    {"blueCircle8", cheaterBlock, 46, 55, 1, Up, -0.06},    {"blueCircle8", cheaterBlock, 57, 59, 1, Up, -0.02},
    {"blueWall139", blueWall, 142, 148, 1, Up, -0.13},      {"blueWall139", blueCircle, 9, 14, 1, Up, -0.13},
    {"blueCircle14", blueWall, 149, 161, 1, Up, -0.05},     {"blueCircle14", orangeTriangle, 48, 52, 1, Up, -0.15},
    {"blueWall158", blueWall, 162, 176, 1, Down, 0.009},    {"blueWall158", blueWall, 184, 184, 1, Down, 0.009},
    {"blueWall161", cheaterBlock, 60, 61, 1, Down, 0.009},  {"blueWall161", cheaterBlock, 62, 66, 1, Down, 0.02},
    {"blueWall184", blueWall, 199, 209, 1, Down, 0.008},
};

/// Where the waiting members of a batch that drift one way have their centres: from lo to hi,
/// both reached.
struct WaitRange {
    const char* batch;
    const char* direction;
    // Centre y, which grows downwards on the screen, so lo is the highest waiting place and hi the
    // lowest.
    int lo, hi;
};

// One row for a batch and direction. Where lo equals hi, as for the Up members of batch blueWall32
// at 400, the members must all wait at exactly that height.
const WaitRange waitRanges[] = {
    {"blueWall9", Up, 360, 610},       {"blueWall11", Up, 450, 570},     {"blueWall11", Down, -100, -20},
    {"blueWall18", Up, 315, 920},      {"blueWall18", Down, -400, -50},  {"blueWall30", Up, 360, 640},
    {"blueWall32", Down, -150, 100},   {"blueWall32", Up, 400, 400},     {"blueWall35", Up, 300, 880},
    {"blueWall38", Down, 130, 130},    {"blueWall38", Up, 360, 790},     {"blueWall42", Up, 340, 1360},
    {"blueWall56", Up, 300, 1010},     {"blueWall72", Up, 310, 1100},    {"blueWall82", Up, 275, 500},
    {"blueWall82", Down, -1155, -65},  {"blueWall89", Down, -550, 260},  {"blueWall97", Down, -550, 260},
    {"blueWall105", Down, -550, 260},  {"blueWall113", Up, 280, 900},    {"blueWall113", Down, -100, -100},
    {"blueWall117", Up, 80, 550},      {"blueWall119", Up, 320, 1400},   {"blueCircle5", Up, 300, 1100},
    {"blueCircle5", Down, -120, -20},  {"blueCircle8", Down, -480, 180}, {"blueCircle8", Up, 290, 2990},
    {"blueWall139", Up, 400, 6300},    {"blueCircle14", Up, 290, 2750},  {"blueWall158", Down, -1280, 200},
    {"blueWall161", Down, -2850, 150}, {"blueWall184", Down, -520, 180},
};

/// How many objects use each gravity scale; nullptr: no direction (the lift pair).
struct ScaleCount {
    // Part of the key together with the scale: the two lift platforms at 0.1 have a row of their
    // own and are not among the 17 Down objects at 0.1.
    const char* direction;
    double gravityScale;
    int count;
};

// The counts add up to layoutSize, 329, and cover the opening batch as well as the waiting ones.
// Down at 0.1, for example, is 16 rows of openingTable plus orangeTriangle21 in batch blueWall18,
// which makes 17. Giving one object another scale changes two rows here.
const ScaleCount scaleCounts[] = {
    {Down, 0.008, 16}, {Down, 0.009, 18}, {Down, 0.01, 18}, {Down, 0.02, 6},  {Down, 0.022, 3}, {Down, 0.03, 40},
    {Down, 0.04, 1},   {Down, 0.05, 13},  {Down, 0.06, 1},  {Down, 0.07, 1},  {Down, 0.08, 1},  {Down, 0.1, 17},
    {Down, 0.19, 3},   {nullptr, 0.1, 2}, {Up, -0.0085, 1}, {Up, -0.015, 25}, {Up, -0.02, 33},  {Up, -0.028, 1},
    {Up, -0.04, 33},   {Up, -0.05, 13},   {Up, -0.06, 34},  {Up, -0.07, 2},   {Up, -0.09, 1},   {Up, -0.1, 1},
    {Up, -0.13, 13},   {Up, -0.14, 16},   {Up, -0.15, 5},   {Up, -0.18, 5},   {Up, -0.2, 5},    {Up, -3.5, 1},
};

// Numbers from..to of a kind, both ends included. Unlike NameRange it is never spelled out into
// names; inSpans() tests a number against it.
struct NameSpan {
    const char* kind;
    int from, to;
};

/// Every name of the level; the numbers between the spans are not used. Number 1 stands for the
/// bare kind name (`blueWall`, `orangeTriangle`, `cheaterBlock`).
const NameSpan levelNames[] = {
    {blueWall, 1, 176},  {blueWall, 184, 184},    {blueWall, 199, 209},
    {blueCircle, 2, 14}, {orangeTriangle, 1, 52}, {cheaterBlock, 0, 66},
};

/// Waiting objects created visible (besides every waiting spike).
const NameSpan visibleWaiting[] = {
    {blueWall, 11, 23},   {blueWall, 27, 33},   {blueWall, 35, 36},   {blueWall, 38, 40},
    {blueWall, 44, 44},   {blueWall, 47, 61},   {blueWall, 64, 76},   {blueWall, 84, 90},
    {blueWall, 118, 118}, {cheaterBlock, 0, 0}, {cheaterBlock, 4, 4}, {cheaterBlock, 6, 34},
};

/// Running platforms that carry myName.
const char* const runningIdentities[] = {"blueWall", "blueWall4", "blueWall5", "blueWall7", "blueWall9", "blueWall10"};

/// The only objects whose box reaches past the left panel's inner face, to x 30.
const char* const leftOverhangs[] = {"blueWall98", "blueWall106", "blueWall114", "blueWall125"};

/// The platforms that are not 25 high.
struct OddPlatform {
    // A platform listed here is measured against this exact size alone and skips the general rules
    // in checkSize(). Without its row blueWall184, 10 by 10, would fail both the height of 25 and
    // the least width of 40.
    const char* name;
    int width, height;
};
const OddPlatform oddPlatforms[] = {{"blueWall", 50, 30}, {"blueWall18", 140, 30}, {"blueWall184", 10, 10}};

/// The lift pair: no drift direction, sinking at the start.
const char* const liftPair[] = {"blueWall4", "blueWall5"};

// The first gate in checkLevel1(): a record of another kind gets one finding there and none of the
// checks that depend on its name or number.
const char* const kinds[] = {blueWall, blueCircle, orangeTriangle, cheaterBlock};

// Works on the plain arrays of C strings above. Each element is compared with a std::string, so
// equal text matches whatever the pointers are.
template <typename Range>
bool contains(const Range& names, const std::string& name) {
    return std::any_of(std::begin(names), std::end(names), [&](const char* n) { return name == n; });
}

// N is deduced from the array, so the array itself has to be passed; a pointer to its first
// element would not compile. A number in a gap, such as 177 for blueWall in levelNames, belongs to
// no span.
template <std::size_t N>
bool inSpans(const NameSpan (&spans)[N], const std::string& kind, int number) {
    return std::any_of(std::begin(spans), std::end(spans),
                       [&](const NameSpan& s) { return kind == s.kind && number >= s.from && number <= s.to; });
}

/// The running number in a name of the given kind; -1 when the name is not the kind's name followed
/// by a plain decimal number. Number 1 is always written as the bare kind name.
int numberOf(const std::string& name, const std::string& kind) {
    // A name shorter than the kind compares unequal too, so substr() below starts inside the name
    // or at its end.
    if (name.compare(0, kind.size(), kind) != 0) return -1;
    const std::string digits = name.substr(kind.size());
    if (digits.empty()) return 1;
    // Keeps one spelling for each number: blueWall1 and blueWall07 are refused, while
    // cheaterBlock0 passes because a lone 0 is a real number here. The limit of six digits keeps
    // std::stoi from overflowing and throwing.
    if (digits == "1" || digits.size() > 6 || (digits.size() > 1 && digits[0] == '0')) return -1;
    // std::stoi would skip leading blanks, accept a sign and stop at the first other character, so
    // a name ending in 12a would pass as 12 without this test.
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return -1;
    return std::stoi(digits);
}

// b is the expected value. Up to a size of 1 the tolerance is a flat 1e-9, beyond that it grows
// with b, to 3.7e-6 for a y of -3700. A NaN fails the comparison and so counts as different.
bool sameScale(double a, double b) {
    return std::abs(a - b) <= scaleTolerance * std::max(1.0, std::abs(b));
}

// An expected nullptr matches only a missing direction, and a missing direction matches only
// nullptr.
bool sameDirection(const std::optional<std::string>& actual, const char* expected) {
    return expected ? actual && *actual == expected : !actual;
}

// Stream formatting drops trailing zeros, so a scale reads 0.0085 in a message and not 0.008500 as
// std::to_string would print it.
std::string text(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// Two overloads, one for the tables' pointers and one for the records' optionals. Both write none
// for no direction, so the found and expected halves of a message read alike.
std::string directionText(const char* direction) {
    return direction ? direction : "none";
}
std::string directionText(const std::optional<std::string>& direction) {
    return direction ? *direction : "none";
}

// Separates the kinds that must not carry myName from the platforms and circular platforms, which
// may have to.
bool isHazard(const std::string& kind) {
    return kind == orangeTriangle || kind == cheaterBlock;
}
// False for a missing direction and for an unknown one, just as isUp() is. A record can therefore
// be neither, so !isDown() must not be used to mean Up.
bool isDown(const LevelRecord& r) {
    return r.direction && *r.direction == Down;
}
bool isUp(const LevelRecord& r) {
    return r.direction && *r.direction == Up;
}

/// Index of the batch in the trigger chain: 0 for the opening batch, row number for the others;
/// -1 for a value that names no batch.
int batchIndex(const std::string& batch) {
    // The opening batch takes 0, so a row's batch is its index plus one: blueWall9 gives 1,
    // blueWall11 gives 2 and blueWall184 gives 24. Callers compare these numbers to tell earlier
    // from later and take -1 for an unknown batch.
    if (batch == opening) return 0;
    const std::vector<GoldenRow>& table = goldenTriggers();
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i].trigger == batch) return static_cast<int>(i) + 1;
    return -1;
}

// Collects messages in the order the checks make them. Nothing stops at the first finding, so one
// run can report several faults of the same record.
class Findings {
public:
    // The index is the zero-based place in the list handed to checkLevel1(). It is needed beside
    // the name because nine names occur twice.
    void add(std::size_t index, const LevelRecord& record, const std::string& rule) {
        messages_.push_back("record " + std::to_string(index) + " (" + record.name + "): " + rule);
    }
    // For faults that no single record can be blamed for, such as a missing object or a wrong
    // total.
    void addLayout(const std::string& rule) { messages_.push_back("layout: " + rule); }
    // Moves the messages out instead of copying them, so it is meant as the last call on the
    // object.
    std::vector<std::string> take() { return std::move(messages_); }

private:
    std::vector<std::string> messages_;
};

/// Which batch each occurrence of a name belongs to, in creation order.
std::map<std::string, std::vector<std::string>> expectedBatches() {
    // Filled from the opening table first and then along the trigger chain, so the position in a
    // list is the occurrence: orangeTriangle18 gets {opening, blueWall11}. checkLevel1() relies on
    // that order, and on finding an entry for each name in levelNames.
    std::map<std::string, std::vector<std::string>> batches;
    for (const OpeningRow& row : openingTable) batches[row.name].push_back(opening);
    for (const GoldenRow& row : goldenTriggers()) {
        for (const std::string& name : row.platforms) batches[name].push_back(row.trigger);
        for (const std::string& name : row.hazards) batches[name].push_back(row.trigger);
    }
    return batches;
}

// Takes whole numbers and scales alike. For the positions and sizes in the tables the tolerance
// stays far below one unit, so whole numbers have to match exactly.
void compareField(Findings& findings, std::size_t index, const LevelRecord& r, const char* table, const char* field,
                  double actual, double expected) {
    if (!sameScale(actual, expected))
        findings.add(index, r,
                     std::string("differs from the ") + table + ": " + field + " is " + text(actual) + ", expected " +
                         text(expected));
}

// Checks a record against the row at its own index. The rules in checkRecord() run on the same
// record later, so one wrong field can be reported by both, once from the table and once from the
// rule.
void checkOpeningRow(Findings& findings, std::size_t index, const LevelRecord& r, const OpeningRow& row) {
    const char* table = "opening batch table";
    // With another object in this place the remaining fields would all be compared with the wrong
    // row, so one finding about the name has to do.
    if (r.name != row.name) {
        findings.add(index, r, std::string("the opening batch table has ") + row.name + " at this place");
        return;
    }
    compareField(findings, index, r, table, "width", r.width, row.width);
    compareField(findings, index, r, table, "height", r.height, row.height);
    compareField(findings, index, r, table, "x", r.x, row.x);
    compareField(findings, index, r, table, "y", r.y, row.y);
    compareField(findings, index, r, table, "rotation", r.rotation, row.rotation);
    compareField(findings, index, r, table, "gravityScale", r.gravityScale, row.gravityScale);
    if (!sameDirection(r.direction, row.direction))
        findings.add(index, r,
                     "differs from the opening batch table: direction is " + directionText(r.direction) +
                         ", expected " + directionText(row.direction));
    if (r.isEven != row.progressStep)
        findings.add(index, r,
                     std::string("differs from the opening batch table: it is ") +
                         (row.progressStep ? "a progress step" : "no progress step"));
    // Looks only at whether myName is present; checkRecord() compares its text with the name.
    if (r.myName.has_value() != row.identity)
        findings.add(index, r,
                     std::string("differs from the opening batch table: it ") +
                         (row.identity ? "carries" : "carries no") + " myName");
    if (!r.visible) findings.add(index, r, "differs from the opening batch table: running objects are visible");
}

// Called for a record whose name is that of a trigger, once the name is known to belong to the
// level and not to be surplus. The fields are reported one by one, so a moved and resized trigger
// gives several findings.
void checkTriggerObject(Findings& findings, std::size_t index, const LevelRecord& r, const TriggerObjectRow& row) {
    const char* table = "trigger object table";
    compareField(findings, index, r, table, "width", r.width, row.width);
    compareField(findings, index, r, table, "height", r.height, row.height);
    compareField(findings, index, r, table, "x", r.x, row.x);
    compareField(findings, index, r, table, "y", r.y, row.y);
    compareField(findings, index, r, table, "rotation", r.rotation, row.rotation);
    compareField(findings, index, r, table, "gravityScale", r.gravityScale, row.gravityScale);
    if (!sameDirection(r.direction, row.direction))
        findings.add(index, r,
                     "differs from the trigger object table: direction is " + directionText(r.direction) +
                         ", expected " + directionText(row.direction));
    // Compares the batch written in the record itself, not the one checkLevel1() worked out from
    // the tables.
    if (r.batch != row.memberOf)
        findings.add(index, r,
                     "differs from the trigger object table: it is a member of batch " + std::string(row.memberOf));
    if (r.isEven != row.progressStep)
        findings.add(index, r,
                     std::string("differs from the trigger object table: it is ") +
                         (row.progressStep ? "a progress step" : "no progress step"));
    const bool running = row.whileWaiting == WhileWaiting::Running;
    // waiting must be the opposite of running, so equal values are wrong in both cases: a runner
    // that waits and a waiter that runs.
    if (r.waiting == running)
        findings.add(index, r,
                     std::string("differs from the trigger object table: it ") +
                         (running ? "runs from the start" : "waits for its batch"));
    // Skipped for running triggers, whose row says nothing about visibility. When the flags
    // differ, the wanted state is the opposite of the record's, which is why the message names the
    // reverse of r.visible.
    if (!running && r.visible != (row.whileWaiting == WhileWaiting::Visible))
        findings.add(
            index, r,
            std::string("differs from the trigger object table: it waits ") + (r.visible ? "invisible" : "visible"));
}

// The kind picks the rule: platforms share a height and a width range, circles come in fixed
// diameters, spikes have one size and killer blocks a range each way. A kind outside these four is
// passed over, as checkLevel1() has already reported it.
void checkSize(Findings& findings, std::size_t index, const LevelRecord& r) {
    // A lambda, so the text is put together only when a finding needs it.
    auto sizeText = [&] { return std::to_string(r.width) + " by " + std::to_string(r.height); };
    if (r.kind == blueWall) {
        // Must come before the general platform rules: a listed platform returns from the loop
        // whether or not its size fits, and so never meets them.
        for (const OddPlatform& odd : oddPlatforms) {
            if (r.name != odd.name) continue;
            if (r.width != odd.width || r.height != odd.height)
                findings.add(
                    index, r,
                    "is " + std::to_string(odd.width) + " by " + std::to_string(odd.height) + ", not " + sizeText());
            return;
        }
        if (r.height != 25) findings.add(index, r, "platforms are 25 high, this one is " + sizeText());
        if (r.width < 40 || r.width > 400)
            findings.add(index, r, "platforms are 40 to 400 wide, this one is " + sizeText());
    } else if (r.kind == blueCircle) {
        // Width and height must agree as well, so 110 by 120 fails although both numbers are in
        // the list.
        const bool known = r.width == 110 || r.width == 120 || r.width == 130 || r.width == 240;
        if (r.width != r.height || !known)
            findings.add(index, r,
                         "circular platforms measure 110, 120, 130 or 240 across (width equal to height), "
                         "this one is " +
                             sizeText());
    } else if (r.kind == orangeTriangle) {
        if (r.width != 15 || r.height != 15) findings.add(index, r, "spikes are 15 by 15, this one is " + sizeText());
    } else if (r.kind == cheaterBlock) {
        if (r.width < 25 || r.width > 300 || r.height < 20 || r.height > 100)
            findings.add(index, r, "killer blocks are 25 to 300 wide and 20 to 100 high, this one is " + sizeText());
    }
}

// Since y grows downwards, Down objects have to start high, at y 260 or less, and Up objects low,
// at y 80 or more. Between 80 and 260 either direction is allowed. The first tests use the centre,
// the later ones the box around the whole shape.
void checkBounds(Findings& findings, std::size_t index, const LevelRecord& r) {
    if (r.x < 60 || r.x > 405) findings.add(index, r, "centre x " + std::to_string(r.x) + " lies outside x 60 to 405");
    // The two ends are real places in the tables: orangeTriangle16 starts at -3700 and
    // blueCircle14 waits at 6300.
    if (r.y < -3700 || r.y > 6300)
        findings.add(index, r, "centre y " + std::to_string(r.y) + " lies outside y -3700 to 6300");
    if (isDown(r) && r.y > 260)
        findings.add(
            index, r,
            "starts at y " + std::to_string(r.y) + ", below y 260: objects drifting Down start at y 260 or above");
    if (isUp(r) && r.y < 80)
        findings.add(index, r,
                     "starts at y " + std::to_string(r.y) + ", above y 80: objects drifting Up start at y 80 or below");
    // Tighter than the general limit because only opening spikes start higher, at -3000 and -3700.
    // The highest waiting place is -2850, in batch blueWall161.
    if (r.waiting && isDown(r) && r.y < -2850)
        findings.add(index, r,
                     "waits at y " + std::to_string(r.y) + ": waiting Down objects lie between y -2850 and 260");
    if (r.waiting && isUp(r) && r.y > 6300)
        findings.add(index, r, "waits at y " + std::to_string(r.y) + ": waiting Up objects lie between y 80 and 6300");

    const LayoutBox box = boxOf(r);
    // The outer limits hold for all objects; the left one is 30 and not 45 to leave room for the
    // four names in leftOverhangs.
    if (box.minX < 30 - boxTolerance || box.maxX > 435 + boxTolerance)
        findings.add(index, r, "box x " + text(box.minX) + " to " + text(box.maxX) + " leaves x 30 to 435");
    const bool overhang = contains(leftOverhangs, r.name);
    // A listed platform has to reach x 30 and is not merely allowed to. One that stops at 45 is
    // reported as well.
    if (overhang && std::abs(box.minX - 30) > boxTolerance)
        findings.add(index, r, "reaches to x " + text(box.minX) + ", expected to reach past x 45 by 15 units (x 30)");
    if (!overhang && box.minX < arenaMinX - boxTolerance)
        findings.add(index, r,
                     "box reaches to x " + text(box.minX) +
                         ": only blueWall98, blueWall106, blueWall114 and blueWall125 reach past x 45");
}

// Two boxes overlap when each starts before the other ends, on both axes. A box that begins
// exactly at y 310 is outside, because 310 is not less than 310 minus the tolerance. One that
// sticks in by a whole unit is inside.
bool inOpenArena(const LayoutBox& box) {
    return box.minX < arenaMaxX - boxTolerance && box.maxX > arenaMinX + boxTolerance &&
           box.minY < arenaMaxY - boxTolerance && box.maxY > arenaMinY + boxTolerance;
}

// Goes by the record's own waiting flag, so an object that wrongly runs is judged as a running one
// here. Of the waiting ones, spikes show, circles do not, and the rest depend on the list:
// blueWall40 is in it, blueWall41 is not.
bool expectedVisible(const LevelRecord& r, int number) {
    if (!r.waiting) return true;
    if (r.kind == orangeTriangle) return true;
    if (r.kind == blueCircle) return false;
    return inSpans(visibleWaiting, r.kind, number);
}

// Up to blueWall184 only even numbers count, from blueWall199 to blueWall209 odd ones do too. With
// the gaps in levelNames that makes 89 plus 11 platforms, and five killer blocks bring it to the
// 105 that checkBatches() expects.
bool expectedProgressStep(const std::string& kind, int number) {
    if (kind == blueWall) return (number <= 184 && number % 2 == 0) || (number >= 199 && number <= 209);
    return kind == cheaterBlock && number >= 62 && number <= 66;
}

// Returns the first row that fits, or nullptr, which is also the answer for the opening batch. For
// blueWall137 in batch blueCircle8 the row from 134 fails, as 3 % 2 is 1, and the row from 135
// fits, giving Up at -0.02.
const DriftRule* driftRuleFor(const std::string& batch, const std::string& kind, int number) {
    for (const DriftRule& rule : driftRules)
        if (batch == rule.batch && kind == rule.kind && number >= rule.from && number <= rule.to &&
            (number - rule.from) % rule.step == 0)
            return &rule;
    return nullptr;
}

// The general rules on direction and sign come first and hold for all batches; the exact drift
// from driftRules is compared last, for waiting batches only. batch is the one the tables give
// this object, which may differ from r.batch.
void checkDrift(Findings& findings, std::size_t index, const LevelRecord& r, const std::string& batch, int number) {
    const bool lift = contains(liftPair, r.name) && batch == opening;
    // Such a value is neither Down nor Up for isDown() and isUp(), so the two sign tests below let
    // it pass and this is the finding that names it.
    if (r.direction && *r.direction != Down && *r.direction != Up)
        findings.add(index, r, "direction " + *r.direction + " is neither Down nor Up");
    if (lift) {
        if (r.direction) findings.add(index, r, "the lift pair has no drift direction");
        if (!sameScale(r.gravityScale, 0.1)) findings.add(index, r, "the lift pair starts sinking at +0.1");
    } else if (!r.direction) {
        findings.add(index, r, "has no drift direction: only the lift pair blueWall4 and blueWall5 lack one");
    }
    if (r.kind == blueCircle && !isUp(r)) findings.add(index, r, "circular platforms drift Up");
    // Written as a negated comparison so that 0 and NaN are reported along with negative values.
    if (isDown(r) && !(r.gravityScale > 0))
        findings.add(index, r,
                     "gravity scale " + text(r.gravityScale) +
                         " has the wrong sign: objects drifting Down have a positive scale");
    if (isUp(r) && !(r.gravityScale < 0))
        findings.add(
            index, r,
            "gravity scale " + text(r.gravityScale) + " has the wrong sign: objects drifting Up have a negative scale");
    if (batch == opening) return;  // the opening batch table fixes the rest
    const DriftRule* rule = driftRuleFor(batch, r.kind, number);
    if (!rule) return;  // not a member of the batch: reported with the membership
    if (!sameDirection(r.direction, rule->direction) || !sameScale(r.gravityScale, rule->gravityScale))
        findings.add(index, r,
                     "drifts " + directionText(r.direction) + " at " + text(r.gravityScale) + ", batch " + batch +
                         " gives it " + directionText(rule->direction) + " at " + text(rule->gravityScale));
}

// Runs the rules for one object whose name and occurrence have been matched. batch comes from the
// tables, so a record with a wrong batch is still checked against what it ought to be; r.waiting,
// by contrast, is taken from the record for the myName and visibility rules.
void checkRecord(Findings& findings, std::size_t index, const LevelRecord& r, const std::string& batch, int number) {
    const bool hazard = isHazard(r.kind);
    const bool expectWaiting = batch != opening;
    if (r.waiting != expectWaiting)
        findings.add(index, r,
                     expectWaiting ? "starts running, but only the opening batch runs from the start"
                                   : "waits, but the opening batch runs from the start");

    checkDrift(findings, index, r, batch, number);

    const bool step = expectedProgressStep(r.kind, number);
    if (r.isEven != step)
        findings.add(index, r,
                     step ? "is a progress step but lacks isEven"
                          : "carries isEven, but only even-numbered platforms up to blueWall184, "
                            "blueWall199 to blueWall209 and cheaterBlock62 to cheaterBlock66 are "
                            "progress steps");

    if (hazard) {
        if (r.myName) findings.add(index, r, "hazards never carry myName");
    } else {
        // Waiting platforms all need myName, while running ones need it only if listed. The list
        // repeats the identity column of openingTable, so a change there has to be made in both.
        const bool identity = r.waiting || contains(runningIdentities, r.name);
        if (identity && !r.myName)
            findings.add(index, r,
                         r.waiting ? "waiting platforms and circular platforms carry myName"
                                   : "this running platform carries myName");
        if (!identity && r.myName)
            findings.add(index, r,
                         "carries myName, but of the running platforms only blueWall, blueWall4, "
                         "blueWall5, blueWall7, blueWall9 and blueWall10 do");
    }
    // Applies to hazards as well: one that carries a myName with other text gets this finding on
    // top of the one above.
    if (r.myName && *r.myName != r.name)
        findings.add(index, r, "myName \"" + *r.myName + "\" differs from the object's name");

    const bool visible = expectedVisible(r, number);
    if (r.visible != visible)
        findings.add(index, r,
                     visible ? "is created invisible, but the visibility list shows it"
                             : "is created visible, but the visibility list hides it");
    // An object may wait in plain sight only where the panels or spike walls cover it or it is off
    // the screen. This goes by the actual flag, so it also catches an object the visibility list
    // wrongly shows.
    if (r.waiting && r.visible && inOpenArena(boxOf(r)))
        findings.add(index, r,
                     "visible while waiting, but its box lies partly in the open arena "
                     "(x 45 to 435, y 10 to 310)");

    checkSize(findings, index, r);
    checkBounds(findings, index, r);
}

// Checks the order behind the opening block, whose own order checkOpeningRow() covers. First come
// the batches in the order of the trigger chain, then the killer blocks from number 6 on, sorted
// by number. With no more than 39 records the loop does not run.
void checkOrder(Findings& findings, const std::vector<LevelRecord>& records) {
    bool inKillerStretch = false;
    int lastKiller = -1;
    int lastBatch = 0;
    for (std::size_t i = openingSize; i < records.size(); ++i) {
        const LevelRecord& r = records[i];
        if (r.batch == opening) {
            findings.add(i, r, "belongs to the opening batch, whose 39 objects come first");
            continue;
        }
        const int number = numberOf(r.name, r.kind);
        // These blocks are sorted by number and not by batch, and the two orders differ:
        // cheaterBlock56 belongs to batch blueCircle5 but follows cheaterBlock55 of the later
        // batch blueCircle8. cheaterBlock0 and cheaterBlock4 stay below the limit and are listed
        // with their batches.
        if (r.kind == cheaterBlock && number >= 6) {
            if (number <= lastKiller)
                findings.add(i, r, "killer blocks from cheaterBlock6 on follow in the order of their numbers");
            inKillerStretch = true;
            // Keeping the highest number means a block out of place does not lower the mark: for
            // 10, 8, 9 both 8 and 9 are reported. The same holds for lastBatch below.
            lastKiller = std::max(lastKiller, number);
            continue;
        }
        if (inKillerStretch)
            findings.add(i, r, "comes after the killer blocks from cheaterBlock6 on, which close the layout");
        const int batch = batchIndex(r.batch);
        // An unknown batch has no place in the chain. Letting its -1 through would add a
        // misleading finding about the order.
        if (batch < 0) continue;
        // Equal is fine, since the members of one batch follow each other.
        if (batch < lastBatch)
            findings.add(i, r, "batch " + r.batch + " is listed after a later batch of the trigger chain");
        lastBatch = std::max(lastBatch, batch);
    }
}

// Checks what can only be seen over the whole list, in three parts: the progress steps of each
// batch and in total, the place and drift of each trigger, and the heights at which the batches
// wait.
void checkBatches(Findings& findings, const std::vector<LevelRecord>& records) {
    const std::vector<GoldenRow>& table = goldenTriggers();
    // Keyed by the batch written in the record. Reading a batch without steps yields 0, which is
    // just what blueWall30 is expected to have.
    std::map<std::string, int> steps;
    int down = 0, up = 0, none = 0, total = 0;
    for (const LevelRecord& r : records) {
        if (!r.isEven) continue;
        ++steps[r.batch];
        ++total;
        (isDown(r) ? down : isUp(r) ? up : none) += 1;
    }
    // Counted from the table, where it comes to 5: blueWall2, blueWall4, blueWall6, blueWall8 and
    // blueWall10.
    const int openingSteps = static_cast<int>(std::count_if(std::begin(openingTable), std::end(openingTable),
                                                            [](const OpeningRow& row) { return row.progressStep; }));
    if (steps[opening] != openingSteps)
        findings.addLayout("the opening batch holds " + std::to_string(steps[opening]) + " progress steps, expected " +
                           std::to_string(openingSteps));
    for (const GoldenRow& row : table)
        if (steps[row.trigger] != row.progressSteps)
            findings.addLayout("batch " + row.trigger + " holds " + std::to_string(steps[row.trigger]) +
                               " progress steps, the trigger table gives " + std::to_string(row.progressSteps));
    // 5 from the opening batch and 100 from the trigger rows. The one without direction is
    // blueWall4, the half of the lift pair that is a progress step. These numbers are fixed here
    // and do not follow the tables.
    if (total != 105 || down != 50 || up != 54 || none != 1)
        findings.addLayout("progress steps: " + std::to_string(total) + " (" + std::to_string(down) + " Down, " +
                           std::to_string(up) + " Up, " + std::to_string(none) +
                           " without direction), expected 105 (50 Down, 54 Up, 1 without direction)");

    // Each trigger belongs to a batch woken before its own, and drifts towards the wall that knows it.
    for (std::size_t row = 0; row < table.size(); ++row) {
        const GoldenRow& trigger = table[row];
        // Walks from the end and stops at the first hit, so the last record of that name is
        // judged. The decrement sits in the condition because the index is unsigned and could not
        // go below 0 to end the loop. A trigger that is not found gives no finding here;
        // checkLevel1() lists it as missing.
        for (std::size_t i = records.size(); i-- > 0;) {
            const LevelRecord& r = records[i];
            if (r.name != trigger.trigger) continue;
            const int member = batchIndex(r.batch);
            // The trigger's own batch has the index row + 1, so up to row is earlier. blueWall11
            // is in row 1 and a member of batch blueWall9, index 1, which passes; as a member of
            // its own batch it would have 2 and fail.
            if (member < 0 || member > static_cast<int>(row))
                findings.add(i, r, "trigger of batch " + trigger.trigger + " must be a member of an earlier batch");
            const char* toward = trigger.wall == Wall::Bottom ? Down : Up;
            if (!sameDirection(r.direction, toward))
                findings.add(i, r,
                             std::string("trigger of the ") + (trigger.wall == Wall::Bottom ? "bottom" : "top") +
                                 " wall must drift " + toward);
            break;
        }
    }

    // Two tests for each range: no member may wait outside it, and the outermost members must
    // reach both ends. Moving the member at one end inwards breaks only the second.
    for (const WaitRange& range : waitRanges) {
        int lo = 0, hi = 0;
        bool any = false;
        for (std::size_t i = 0; i < records.size(); ++i) {
            const LevelRecord& r = records[i];
            if (!r.waiting || r.batch != range.batch || !sameDirection(r.direction, range.direction)) continue;
            if (r.y < range.lo || r.y > range.hi)
                findings.add(i, r,
                             "waits at y " + std::to_string(r.y) + ", outside batch " + r.batch + "'s range y " +
                                 std::to_string(range.lo) + " to " + std::to_string(range.hi) + " for " +
                                 range.direction + " objects");
            // The first match sets both ends. Starting from the 0 above would be wrong for a batch
            // that waits between 360 and 610, as lo would stay at 0.
            lo = any ? std::min(lo, r.y) : r.y;
            hi = any ? std::max(hi, r.y) : r.y;
            any = true;
        }
        // Without a match there is nothing to measure, and the absent objects are reported as
        // missing by checkLevel1().
        if (any && (lo != range.lo || hi != range.hi))
            findings.addLayout("batch " + std::string(range.batch) + ": " + range.direction + " members wait from y " +
                               std::to_string(lo) + " to " + std::to_string(hi) + ", expected y " +
                               std::to_string(range.lo) + " to " + std::to_string(range.hi));
    }
}

// Sorts the records into the rows of scaleCounts by direction and scale, then compares the totals.
// This catches a record that has drifted to another scale of the level, which would look valid on
// its own.
void checkScaleCounts(Findings& findings, const std::vector<LevelRecord>& records) {
    constexpr std::size_t n = sizeof(scaleCounts) / sizeof(scaleCounts[0]);
    int counts[n] = {};
    std::size_t lastUse[n] = {};
    for (std::size_t i = 0; i < records.size(); ++i) {
        const LevelRecord& r = records[i];
        bool known = false;
        // Runs on after a hit, which is harmless while no two rows share a direction and a scale.
        // Rows closer than the tolerance would count a record twice.
        for (std::size_t k = 0; k < n; ++k) {
            if (sameDirection(r.direction, scaleCounts[k].direction) &&
                sameScale(r.gravityScale, scaleCounts[k].gravityScale)) {
                ++counts[k];
                lastUse[k] = i;
                known = true;
            }
        }
        if (!known)
            findings.add(i, r,
                         "gravity scale " + text(r.gravityScale) + " is not one of the level's scales for " +
                             directionText(r.direction) + " objects");
    }
    for (std::size_t k = 0; k < n; ++k) {
        const ScaleCount& expected = scaleCounts[k];
        if (counts[k] == expected.count) continue;
        const std::string rule = "gravity scale " + text(expected.gravityScale) + " (" +
                                 directionText(expected.direction) + ") is used by " + std::to_string(counts[k]) +
                                 " objects, expected " + std::to_string(expected.count);
        // A surplus is pinned on the last record using the scale, though an earlier one may be the
        // changed one; a shortage has no record to point at. If one Down object goes from 0.05 to
        // 0.04, the layout gets 12 of 13 for 0.05, and the later of the two at 0.04 gets 2 of 1.
        // lastUse is set whenever this branch is taken, as the count is then above 0.
        if (counts[k] > expected.count) findings.add(lastUse[k], records[lastUse[k]], rule);
        else findings.addLayout(rule);
    }
}

}  // namespace

// Entry point. Each record is matched to the tables and checked on its own, then missing objects
// are listed, and the checks over the whole list come last. The result is empty when the layout
// fits the tables in full.
std::vector<std::string> checkLevel1(const std::vector<LevelRecord>& records) {
    Findings findings;
    const std::map<std::string, std::vector<std::string>> batches = expectedBatches();
    // For each name, the indices of the records that used it so far. The length tells which
    // occurrence comes next.
    std::map<std::string, std::vector<std::size_t>> seen;

    for (std::size_t i = 0; i < records.size(); ++i) {
        const LevelRecord& r = records[i];
        // Done before the tests that skip a record, so a bad kind or name within the first 39
        // still shows which object belongs there.
        if (i < openingSize) checkOpeningRow(findings, i, r, openingTable[i]);
        if (!contains(kinds, r.kind)) {
            findings.add(i, r, "kind " + r.kind + " is not a level object kind");
            continue;
        }
        const int number = numberOf(r.name, r.kind);
        // Also protects batches.at() below, which throws for a name it does not hold. levelNames
        // and the two object tables must therefore cover the same names.
        if (number < 0 || !inSpans(levelNames, r.kind, number)) {
            findings.add(i, r, "is not a " + r.kind + " name of the level");
            continue;
        }
        std::vector<std::size_t>& uses = seen[r.name];
        const std::vector<std::string>& expected = batches.at(r.name);
        // A surplus record has no entry in expected, so it is reported and skipped before the
        // index below would run past the end. There is at least one expected batch, hence
        // uses.front() exists.
        if (uses.size() >= expected.size()) {
            findings.add(i, r,
                         "name " + r.name + " is given to more than " + std::to_string(expected.size()) +
                             (expected.size() == 1 ? " object" : " objects") + " (first at record " +
                             std::to_string(uses.front()) +
                             "); only orangeTriangle18 to orangeTriangle26 are given twice");
            uses.push_back(i);
            continue;
        }
        // The first orangeTriangle18 is taken for the opening one and the second for batch
        // blueWall11, whatever batch the records name themselves.
        const std::string& batch = expected[uses.size()];
        uses.push_back(i);
        // An unknown batch name and a known but wrong one get different messages, never both.
        if (batchIndex(r.batch) < 0)
            findings.add(i, r, "batch \"" + r.batch + "\" is neither opening nor a trigger of the trigger table");
        else if (r.batch != batch)
            findings.add(i, r,
                         "belongs to batch " + r.batch + ", but " +
                             (batch == opening ? std::string("the opening batch table holds it")
                                               : "the trigger table puts it in batch " + batch));
        checkRecord(findings, i, r, batch, number);
        for (const TriggerObjectRow& row : triggerObjects)
            if (r.name == row.name) checkTriggerObject(findings, i, r, row);
    }

    // Missing objects, in the order of the tables that name them.
    std::vector<std::string> names;
    // Collected from the tables and not from the map, whose alphabetical order would put
    // blueWall10 ahead of blueWall2.
    for (const OpeningRow& row : openingTable) names.push_back(row.name);
    for (const GoldenRow& row : goldenTriggers()) {
        names.insert(names.end(), row.platforms.begin(), row.platforms.end());
        names.insert(names.end(), row.hazards.begin(), row.hazards.end());
    }
    std::set<std::string> done;
    for (const std::string& name : names) {
        // A name given twice is in the list twice. The second time is skipped, because the loop
        // below already covers all its occurrences.
        if (!done.insert(name).second) continue;
        const std::vector<std::string>& wanted = batches.at(name);
        // Starts after the occurrences found, so with one orangeTriangle18 present the missing one
        // is named with batch blueWall11. count() is asked first so that looking up an absent name
        // does not add an entry to seen.
        for (std::size_t have = seen.count(name) ? seen[name].size() : 0; have < wanted.size(); ++have)
            findings.addLayout("missing record " + name + " (batch " + wanted[have] + ")");
    }
    // Counts all records, including those skipped above for their kind or name, so an extra object
    // of an unknown kind shows here too.
    if (records.size() != layoutSize)
        findings.addLayout("holds " + std::to_string(records.size()) + " records, expected " +
                           std::to_string(layoutSize));

    // These run on the full list whatever was found before, so a misplaced or missing object can
    // lead to further findings about order, steps and scales.
    checkOrder(findings, records);
    checkBatches(findings, records);
    checkScaleCounts(findings, records);
    return findings.take();
}

}  // namespace drift::level1
