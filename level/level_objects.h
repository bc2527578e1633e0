#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include "level/level_record.h"
#include "runtime/display.h"
#include "platform/physics.h"

namespace drift {

/// The fixed parameters of a kind of level object.
struct KindParameters {
    const char* kind;
    const char* image;
    ShapeKind shape;
    float friction;
    float bounce;
    bool hazard;  ///< spikes and killer blocks: always sensors, inactive while waiting
};

/// The parameters of a kind; null for an unknown kind.
const KindParameters* kindParameters(const std::string& kind);
/// The density of a level object: platforms up to `blueWall23` weigh 200, later ones 400;
/// circles 400, spikes 10, killer blocks 200.
float levelObjectDensity(const LevelRecord& record);
/// The running number in a name (`blueWall117` -> 117); the bare kind name counts as 1.
int nameNumber(const std::string& name, const std::string& kind);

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

/// Creates one level object from its record into the view and the physics world: image, place,
/// rotation, fields, body, gravity scale, sleep (and, for a waiting hazard, inactive). In the blind
/// mode every object is created invisible.
DisplayObject& createLevelObject(View& view, Physics& physics, const LevelRecord& record, bool blind);

}  // namespace drift
