#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace drift {

struct Vec2 {
    float x = 0, y = 0;
};

enum class BodyType { Static, Dynamic };
enum class ShapeKind {
    Box,      ///< a rectangle of the body's width x height
    Polygon,  ///< a convex polygon given in vertices
    Circle,   ///< a circle of the given radius about the centre
};

/// How to build a body. Units: densities in kg/m^2 of the world, lengths in content units.
struct BodyDef {
    BodyType type = BodyType::Dynamic;
    ShapeKind shape = ShapeKind::Box;
    float density = 1, friction = 0.2f, bounce = 0;
    bool sensor = false;
    float gravityScale = 1;
    bool awake = true;
    bool active = true;
    std::vector<Vec2> vertices;  ///< Polygon: content units about the centre, before rotation
    float radius = 0;            ///< Circle: content units
};

/// Where a body starts, in content units and degrees clockwise; width and height size a Box.
struct BodyPlace {
    float x = 0, y = 0, degrees = 0;
    float width = 0, height = 0;
};

/// A body of the world, as Box2dWorld::addBody handed it out; valid until removeBody.
enum class BodyId : uintptr_t { None = 0 };

/// Where a body stands now: its centre in content units, its angle in degrees clockwise.
struct BodyPose {
    float x = 0, y = 0, degrees = 0;
};

/// A contact that began, named by the user data of its two bodies.
struct ContactBegin {
    uintptr_t a = 0, b = 0;
};

/// A Box2D world. Content units are mapped to metres at 30 units a metre with y pointing down, so a
/// positive rotation and a positive torque both turn clockwise on screen. Every body carries the
/// user data it was made with, as Box2D's own bodies do, and contacts are reported by it.
///
/// Contact begins are collected while the world steps and handed out after the step, when the
/// world is unlocked, so whoever acts on them may wake, enable, remove and add bodies directly.
class Box2dWorld {
public:
    static constexpr float unitsPerMetre = 30;
    static constexpr float stepSeconds = 1.0f / 30.0f;

    Box2dWorld();
    ~Box2dWorld();
    Box2dWorld(const Box2dWorld&) = delete;
    Box2dWorld& operator=(const Box2dWorld&) = delete;

    /// Gravity in metres per second squared (y down).
    void setGravity(float x, float y);

    /// A new body at its place; userData (not 0) names it in the contacts it takes part in.
    BodyId addBody(const BodyDef& def, const BodyPlace& place, uintptr_t userData);
    void removeBody(BodyId body);

    void setSensor(BodyId body, bool sensor);
    bool isSensor(BodyId body) const;
    void setGravityScale(BodyId body, float scale);
    float gravityScale(BodyId body) const;
    void setAwake(BodyId body, bool awake);
    bool isAwake(BodyId body) const;
    void setEnabled(BodyId body, bool enabled);
    bool isEnabled(BodyId body) const;
    bool isStatic(BodyId body) const;
    /// Applies a force in newtons at a point in content units, for the next step only.
    void applyForce(BodyId body, float fx, float fy, float px, float py);
    /// Applies a torque in newton-metres for the next step only (positive: clockwise on screen).
    void applyTorque(BodyId body, float torque);
    /// Moves the body to a place in content units, keeping its angle, and stops it.
    void moveTo(BodyId body, float x, float y);
    BodyPose pose(BodyId body) const;
    /// Linear velocity in content units per second.
    Vec2 velocity(BodyId body) const;
    float angularVelocity(BodyId body) const;
    float mass(BodyId body) const;

    /// One step of 1/30 s; then the contacts that began since the last step go into begun, in the
    /// order Box2D reported them.
    void step(std::vector<ContactBegin>& begun);

private:
    struct World;
    std::unique_ptr<World> world_;
};

}  // namespace drift
