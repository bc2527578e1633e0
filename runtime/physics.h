#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/box2d_world.h"
#include "runtime/display.h"

namespace drift {

/// The other body of a contact, with its fields as they were when the contact began.
struct ContactOther {
    DisplayObject* object = nullptr;
    std::string name;
    std::uintptr_t userData = 0;  ///< the owner's handle on the other object
};

/// The physics of display objects: each object may have one body in the world, placed where the
/// object stands, and after every step each object that moves stands where its body went. The
/// bodies carry their objects as user data, so a contact names the two objects it joins.
///
/// Contact begins are collected while the world steps and are handed to the rules of both objects
/// right after the step, when the world is unlocked, so rules may wake, activate, remove and add
/// bodies directly.
class Physics : public ObjectReleaser {
public:
    Physics() = default;
    ~Physics() override = default;
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    void start() { running_ = true; }
    void pause() { running_ = false; }
    bool isRunning() const { return running_; }
    /// Gravity in metres per second squared (y down).
    void setGravity(float x, float y) { world_.setGravity(x, y); }

    /// Attaches a body to the object at its current place and rotation, replacing any body it had.
    void addBody(DisplayObject& object, const BodyDef& def);
    /// Removes the object's body; harmless when it has none.
    void removeBody(DisplayObject& object);
    bool hasBody(const DisplayObject& object) const { return bodies_.count(&object) != 0; }
    /// A view lets go of the object: its body goes.
    void release(DisplayObject& object) override { removeBody(object); }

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
    /// Moves the object and its body to a place in content units, keeping its angle, and stops it.
    void moveTo(DisplayObject& object, float x, float y);
    /// Linear velocity in content units per second.
    Vec2 velocity(const DisplayObject& object) const;
    float angularVelocity(const DisplayObject& object) const;
    float mass(const DisplayObject& object) const;

    /// One step of 1/30 s when running: simulate, hand the contact begins to the rules, then move
    /// every display object to its body's place.
    void step();

private:
    struct PendingContact {
        DisplayObject* a;
        DisplayObject* b;
        ContactOther seenByA;  // b as it was when the contact began
        ContactOther seenByB;
    };
    /// The object's body, or None.
    BodyId bodyOf(const DisplayObject& object) const;
    void syncDisplay();

    Box2dWorld world_;
    bool running_ = false;
    std::unordered_map<const DisplayObject*, BodyId> bodies_;
    std::vector<std::pair<DisplayObject*, BodyId>> bodyOrder_;  // creation order, for deterministic sync
    std::vector<ContactBegin> begun_;                           // kept to reuse its room
};

}  // namespace drift
