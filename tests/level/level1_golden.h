#pragma once
#include <string>
#include <vector>

#include "level/level_data.h"

namespace drift::level1 {

/// One stage of the shipped level as designed: the trigger, the wall that recognises it, whether
/// it records and arms, the platforms and circles it reveals, the hazards it wakes and arms, the
/// finish line, and the progress steps its batch holds.
struct GoldenRow {
    std::string trigger;
    Wall wall;
    bool recordsAndArms;
    std::vector<std::string> platforms;
    std::vector<std::string> hazards;
    bool armsFinishLine;
    int progressSteps;
};

/// The 24 stages in chain order: every row's trigger belongs to the batch of an earlier row, the
/// first one's to the opening batch.
const std::vector<GoldenRow>& goldenTriggers();

/// The row whose trigger is `name` and that `wall` recognises; nullptr when there is none.
const GoldenRow* findGolden(const std::string& name, Wall wall);

/// The name of a level object: the kind's name followed by its number, the bare kind name for
/// number 1 (`blueWall`, `orangeTriangle`, `cheaterBlock`).
std::string levelObjectName(const std::string& kind, int number);

/// Checks the shipped level's records against its golden tables. Returns one message per
/// difference, each naming the record as "record INDEX (NAME)" (INDEX counts from 0 in file
/// order) and the table or rule it breaks; empty when the layout is the designed one. The checks
/// of single records come first, in file order; the checks across records follow.
std::vector<std::string> checkLevel1(const std::vector<LevelRecord>& records);

}  // namespace drift::level1
