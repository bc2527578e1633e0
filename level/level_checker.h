#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "level/level_data.h"

namespace drift {

/// Axis-aligned box of a level object in content units: its width x height rectangle turned by its
/// rotation about the centre (a circle's box is its width square).
struct LayoutBox {
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
};

/// The box that the object covers where it is created.
LayoutBox layoutBox(const LevelRecord& record, ShapeKind shape);

/// One rule a level breaks: the file of the level folder it is about, the entry of that file when
/// it is about one (a record of the layout, a kind, a trigger; its index from 0), and the rule.
struct LevelFinding {
    std::string file;
    std::optional<std::size_t> entry;
    std::string rule;
};

/// Checks the rules every level keeps, derived from its own data: every record's kind is known
/// and its size fits the kind; the opening batch runs and every other batch is a trigger's and
/// waits; drift directions agree with gravity scales, and only the lift pair has none; objects
/// start inside the arena on the side they drift from; a visible waiting object stays out of the
/// open arena; identities equal names and hazards carry none; every trigger is a record with an
/// identity, of an earlier batch, drifting towards its wall; some trigger brings the finish line;
/// every role names records that exist. The checks of single records come first, in file order.
std::vector<LevelFinding> checkLevel(const LevelData& level);

}  // namespace drift
