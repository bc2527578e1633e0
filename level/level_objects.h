#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include "level/level_data.h"
#include "runtime/display.h"
#include "runtime/physics.h"

namespace drift {

/// The created level: every object in layout order, the name registry (a later name replaces an
/// earlier one) and the members of every batch.
struct LevelObjects {
    std::vector<DisplayObject*> all;
    std::vector<const LevelRecord*> records;  ///< parallel to `all`
    std::map<std::string, DisplayObject*> byName;
    std::map<std::string, std::vector<DisplayObject*>> batches;
    std::set<const DisplayObject*> hazards;

    DisplayObject* find(const std::string& name) const;
    bool isHazard(const DisplayObject& object) const;
};

/// The body of a level object: its kind's shape and materials, the record's density (or the
/// kind's), gravity scale and sleep; a sensor while it waits or when it is a hazard, and a waiting
/// hazard is inactive besides.
BodyDef levelObjectBody(const LevelData& level, const LevelRecord& record, const LevelKind& kind);

/// Creates one level object from its record into the view and the physics world: image, place,
/// rotation and body. In the blind mode every object is created invisible.
DisplayObject& createLevelObject(View& view, Physics& physics, const LevelData& level, const LevelRecord& record,
                                 bool blind);

}  // namespace drift
