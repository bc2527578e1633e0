/*
 * Holds the chain of level stages and finds the stage that a named object starts. The stages are
 * written as number ranges, which the first call of triggerTable() expands into full lists of
 * object names; findTrigger() then searches those by name and wall. Both tables are built once and
 * stay unchanged, so a row pointer handed out remains valid until the program ends and is not the
 * caller's to free.
 */
#include "level/trigger_table.h"

namespace drift {

namespace {

/// The names `prefix`+from to `prefix`+to, both ends included.
struct NameRange {
    const char* prefix;
    int from;
    int to;
};

// Has the same fields in the same order as TriggerRow, with number ranges in place of the name
// lists.
struct RowData {
    const char* trigger;
    Wall wall;
    bool recordsAndArms;
    std::vector<NameRange> platforms;
    std::vector<NameRange> hazards;
    bool armsFinishLine;
    int progressSteps;
};

constexpr Wall B = Wall::Bottom;
constexpr Wall T = Wall::Top;
constexpr const char* blueWall = "blueWall";
constexpr const char* blueCircle = "blueCircle";
constexpr const char* orangeTriangle = "orangeTriangle";
constexpr const char* cheaterBlock = "cheaterBlock";

// The rows follow the chain: blueWall9 reveals blueWall11 to blueWall18, and two of these,
// blueWall11 and blueWall18, are the triggers of the next two rows. The step count is a value of
// its own, not the size of the batch: that first row reveals eight platforms and wakes two hazards
// but counts 4 steps.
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

// Joins the ranges in the order given. A range with equal ends gives one name, and an empty list
// gives an empty result, as for a stage that wakes no hazards.
std::vector<std::string> expand(const std::vector<NameRange>& ranges) {
    std::vector<std::string> names;
    for (const NameRange& range : ranges)
        for (int number = range.from; number <= range.to; ++number)
            names.push_back(levelObjectName(range.prefix, number));
    return names;
}

}  // namespace

std::string levelObjectName(const std::string& kind, int number) {
    // Only 1 drops its number: 0 gives cheaterBlock0, a hazard of the blueWall11 row.
    return number == 1 ? kind : kind + std::to_string(number);
}

const std::vector<TriggerRow>& triggerTable() {
    static const std::vector<TriggerRow> table = [] {
        std::vector<TriggerRow> rows;
        // The braces fill TriggerRow by position, so a field added or moved there must be matched
        // here.
        for (const RowData& data : rowData())
            rows.push_back({data.trigger, data.wall, data.recordsAndArms, expand(data.platforms), expand(data.hazards),
                            data.armsFinishLine, data.progressSteps});
        return rows;
    }();
    return table;
}

const TriggerRow* findTrigger(const std::string& name, Wall wall) {
    // Name and wall must both match: blueWall9 is found for Bottom, while the same name with Top
    // gives nullptr.
    for (const TriggerRow& row : triggerTable())
        if (row.trigger == name && row.wall == wall) return &row;
    return nullptr;
}

}  // namespace drift
