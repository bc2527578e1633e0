/*
 * Turns layout records into display objects with physics bodies, and answers lookups by name and
 * by hazard membership. createLevelObject makes the image first, then gives physics the definition
 * that levelObjectBody derives from record and kind. The LevelObjects containers are only read
 * here; whoever creates the objects has to fill them.
 */
#include "level/level_objects.h"

namespace drift {

DisplayObject* LevelObjects::find(const std::string& name) const {
    auto it = byName.find(name);
    return it == byName.end() ? nullptr : it->second;
}

bool LevelObjects::isHazard(const DisplayObject& object) const {
    return hazards.count(&object) != 0;
}

BodyDef levelObjectBody(const LevelData& level, const LevelRecord& record, const LevelKind& kind) {
    BodyDef def;
    def.type = BodyType::Dynamic;
    def.shape = kind.shape;
    def.density = level.density(record);
    def.friction = kind.friction;
    def.bounce = kind.bounce;
    def.sensor = kind.hazard || record.waiting;
    if (kind.shape == ShapeKind::Polygon) def.vertices = kind.vertices;
    // The width is the diameter. Casting before halving keeps the fraction: a width of 25 gives
    // 12.5, not 12.
    if (kind.shape == ShapeKind::Circle) def.radius = static_cast<float>(record.width) / 2;
    def.gravityScale = static_cast<float>(record.gravityScale);
    def.awake = !record.waiting;
    def.active = !(record.waiting && kind.hazard);
    return def;
}

DisplayObject& createLevelObject(View& view, Physics& physics, const LevelData& level, const LevelRecord& record,
                                 bool blind) {
    // The record's kind must exist in the level, since the lookup's result is dereferenced at
    // once.
    const LevelKind& kind = *level.findKind(record.kind);
    DisplayObject& object =
        view.newImage(record.name, kind.image, static_cast<float>(record.width), static_cast<float>(record.height),
                      static_cast<float>(record.x), static_cast<float>(record.y));
    object.rotation = static_cast<float>(record.rotation);
    object.visible = record.visible && !blind;
    physics.addBody(object, levelObjectBody(level, record, kind));
    return object;
}

}  // namespace drift
