/*
 * Builds the display object and physics body of a level object from its record. Friction, bounce,
 * shape, image and the hazard mark come from a table looked up by kind, while density also depends
 * on the number in the name. The lookups of LevelObjects only read what the creator of the level
 * has filled in.
 */
#include "level/level_objects.h"

#include <cstdlib>

namespace drift {

namespace {
const KindParameters kinds[] = {
    {"blueWall", "blueWall.png", ShapeKind::Box, 10, 0, false},
    {"blueCircle", "blueCircle.png", ShapeKind::Circle, 10, 0, false},
    {"orangeTriangle", "blueTriangle.png", ShapeKind::Polygon, 0.1f, 0.5f, true},
    {"cheaterBlock", "cheaterBlock.png", ShapeKind::Box, 10, 0, true},
};

// The spike's triangle about its centre, point up at rotation 0.
const std::vector<Vec2> spikeTriangle = {{0, -8}, {8, 8}, {-8, 8}};
}  // namespace

// The pointer leads into the static table, so it stays valid and must not be freed.
const KindParameters* kindParameters(const std::string& kind) {
    for (const KindParameters& k : kinds)
        if (kind == k.kind) return &k;
    return nullptr;
}

// The kind is skipped by length and not compared, so the name must begin with it: "blueWall23"
// drops 8 characters and gives 23. A rest without leading digits gives 0.
int nameNumber(const std::string& name, const std::string& kind) {
    if (name.size() <= kind.size()) return 1;
    return std::atoi(name.c_str() + kind.size());
}

float levelObjectDensity(const LevelRecord& record) {
    if (record.kind == "blueWall") return nameNumber(record.name, record.kind) <= 23 ? 200.0f : 400.0f;
    if (record.kind == "blueCircle") return 400;
    if (record.kind == "orangeTriangle") return 10;
    return 200;
}

DisplayObject* LevelObjects::find(const std::string& name) const {
    auto it = byName.find(name);
    return it == byName.end() ? nullptr : it->second;
}

bool LevelObjects::isHazard(const DisplayObject& object) const {
    return hazards.count(&object) != 0;
}

DisplayObject& createLevelObject(View& view, Physics& physics, const LevelRecord& record, bool blind) {
    // Dereferenced unchecked, so the kind must be in the table; the layout reader accepts just
    // these four.
    const KindParameters& kind = *kindParameters(record.kind);
    DisplayObject& object =
        view.newImage(record.name, kind.image, static_cast<float>(record.width), static_cast<float>(record.height),
                      static_cast<float>(record.x), static_cast<float>(record.y));
    object.rotation = static_cast<float>(record.rotation);
    object.direction = record.direction;
    object.myName = record.myName;
    object.isEven = record.isEven;
    object.visible = record.visible && !blind;

    BodyDef def;
    def.type = BodyType::Dynamic;
    def.shape = kind.shape;
    def.density = levelObjectDensity(record);
    def.friction = kind.friction;
    def.bounce = kind.bounce;
    def.sensor = kind.hazard || record.waiting;
    // The spike's body is always this 16 by 16 triangle; the record's width and height change only
    // its image.
    if (kind.shape == ShapeKind::Polygon) def.vertices = spikeTriangle;
    if (kind.shape == ShapeKind::Circle) def.radius = static_cast<float>(record.width) / 2;
    def.gravityScale = static_cast<float>(record.gravityScale);
    def.awake = !record.waiting;
    // A waiting platform is asleep but active, a waiting hazard asleep and inactive; running
    // objects are awake and active.
    def.active = !(record.waiting && kind.hazard);
    physics.addBody(object, def);
    return object;
}

}  // namespace drift
