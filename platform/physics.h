#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace drift {

class DisplayObject;
class Trace;

struct Vec2 {
    float x = 0, y = 0;
};

enum class BodyType { Static, Dynamic };
enum class ShapeKind {
    Box,      ///< the object's width x height
    Polygon,  ///< a convex polygon given in vertices
    Circle,   ///< a circle of the given radius about the centre
};

/// How to build the body attached to a display object. Units: densities in kg/m^2 of the world,
/// lengths in content units.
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

/// The other body of a contact, with its fields as they were when the contact began.
struct ContactOther {
    DisplayObject* object = nullptr;
    std::string name;
    std::uintptr_t userData = 0;  ///< the owner's handle on the other object
};

/// The one physics world of the process. Content units are mapped to metres at 30 units a metre
/// with y pointing down, so a positive rotation and a positive torque both turn clockwise on screen.
///
/// Contact begins are collected while the world steps and are handed to the rules of both bodies
/// right after the step, when the world is unlocked, so rules may wake, activate, remove and add
/// bodies directly.
class Physics {
public:
    static constexpr float unitsPerMetre = 30;
    static constexpr float stepSeconds = 1.0f / 30.0f;

    Physics();
    ~Physics();
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    void start() { running_ = true; }
    void pause() { running_ = false; }
    bool isRunning() const { return running_; }
    /// Gravity in metres per second squared (y down).
    void setGravity(float x, float y);

    /// Attaches a body to the object at its current place and rotation, replacing any body it had.
    void addBody(DisplayObject& object, const BodyDef& def);
    /// Removes the object's body; harmless when it has none.
    void removeBody(DisplayObject& object);
    bool hasBody(const DisplayObject& object) const;

    void setSensor(DisplayObject& object, bool sensor);
    void setGravityScale(DisplayObject& object, float scale);
    float gravityScale(const DisplayObject& object) const;
    void setAwake(DisplayObject& object, bool awake);
    bool isAwake(const DisplayObject& object) const;
    void setActive(DisplayObject& object, bool active);
    bool isActive(const DisplayObject& object) const;
    bool isSensor(const DisplayObject& object) const;
    /// Applies a force in newtons at a point in content units, for the next step only.
    void applyForce(DisplayObject& object, float fx, float fy, float px, float py);
    /// Applies a torque in newton-metres for the next step only (positive: clockwise on screen).
    void applyTorque(DisplayObject& object, float torque);
    /// Moves the body to a place in content units, keeping its angle, and stops it.
    void moveTo(DisplayObject& object, float x, float y);
    /// Linear velocity in content units per second.
    Vec2 velocity(const DisplayObject& object) const;
    float angularVelocity(const DisplayObject& object) const;
    float mass(const DisplayObject& object) const;

    /// One step of 1/30 s when running: simulate, hand the contact begins to the rules, then move
    /// every display object to its body's place.
    void step();

private:
    struct World;
    struct PendingContact {
        DisplayObject* a;
        DisplayObject* b;
        ContactOther seenByA;  // b as it was when the contact began
        ContactOther seenByB;
    };
    friend struct World;
    void collect(DisplayObject* a, DisplayObject* b);
    void syncDisplay();

    std::unique_ptr<World> world_;
    bool running_ = false;
    std::unordered_map<const DisplayObject*, void*> bodies_;  // object -> b2Body
    std::vector<DisplayObject*> bodyOrder_;                   // creation order, for deterministic sync
    std::vector<PendingContact> pending_;
};

}  // namespace drift
