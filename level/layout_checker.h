#pragma once
#include <string>
#include <vector>

#include "level/level_record.h"

namespace drift {

/// Axis-aligned box of a level object in content units: its width x height rectangle turned by its
/// rotation about the centre (a circle's box is its width square).
struct LayoutBox {
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
};

/// The box that the object covers where it is created.
LayoutBox layoutBox(const LevelRecord& record);

/// Checks a layout against the level's rules: names and kinds, batches and their order, the opening
/// batch and the trigger objects as fixed, drift directions and gravity scales, progress steps,
/// identities, visibility, sizes and bounds. Returns one message per violation, each naming the
/// record as "record INDEX (NAME)" (INDEX counts from 0 in file order) and the rule it breaks;
/// empty when the layout is sound. The checks of single records come first, in file order; the
/// checks across records (missing objects, order, batches, scale counts) follow.
std::vector<std::string> checkLayout(const std::vector<LevelRecord>& records);

}  // namespace drift
