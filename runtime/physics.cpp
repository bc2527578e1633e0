/*
 * Ties display objects to bodies in the physics world. A map finds the body of an object, and a
 * list beside it keeps the bodies in the order they were added; both must change together. Each
 * body carries its object's address as user data, which is how a contact leads back to the two
 * objects. A step advances the world, runs the contact rules and then copies the poses back to the
 * display.
 */
#include "runtime/physics.h"

#include <algorithm>

namespace drift {

namespace {
// Copies the name and userData, so later changes to the object do not alter them; the object
// pointer itself still leads to the live object.
ContactOther snapshot(DisplayObject* object) {
    ContactOther other;
    other.object = object;
    other.name = object->name;
    other.userData = object->userData;
    return other;
}

DisplayObject* objectOf(uintptr_t userData) {
    return reinterpret_cast<DisplayObject*>(userData);
}
}  // namespace

BodyId Physics::bodyOf(const DisplayObject& object) const {
    auto it = bodies_.find(&object);
    return it == bodies_.end() ? BodyId::None : it->second;
}

void Physics::addBody(DisplayObject& object, const BodyDef& def) {
    // An object has at most one body: adding another replaces the first and moves the object to
    // the end of the order.
    removeBody(object);
    BodyPlace place;
    // The body is placed by its centre. A 480 x 320 object anchored at its top-left corner (0, 0)
    // gets its body at (240, 160).
    place.x = object.anchorTopLeft ? object.x + object.width / 2 : object.x;
    place.y = object.anchorTopLeft ? object.y + object.height / 2 : object.y;
    place.degrees = object.rotation;
    place.width = object.width;
    place.height = object.height;
    // The world keeps the object's address, so the object must stay at that address for as long as
    // the body exists.
    const BodyId body = world_.addBody(def, place, reinterpret_cast<uintptr_t>(&object));
    bodies_[&object] = body;
    bodyOrder_.emplace_back(&object, body);
}

void Physics::removeBody(DisplayObject& object) {
    auto it = bodies_.find(&object);
    if (it == bodies_.end()) return;
    world_.removeBody(it->second);
    bodies_.erase(it);
    // The entry is sure to be there, because addBody writes the map and the list together; erasing
    // at end() would be undefined.
    bodyOrder_.erase(
        std::find_if(bodyOrder_.begin(), bodyOrder_.end(),
                     [&](const std::pair<DisplayObject*, BodyId>& entry) { return entry.first == &object; }));
    // Contacts already collected keep their snapshots; the object itself stays alive in its view.
}

void Physics::setSensor(DisplayObject& object, bool sensor) {
    // Without a body the call does nothing, as with the other setters here.
    if (const BodyId body = bodyOf(object); body != BodyId::None) world_.setSensor(body, sensor);
}

bool Physics::isSensor(const DisplayObject& object) const {
    const BodyId body = bodyOf(object);
    return body != BodyId::None && world_.isSensor(body);
}

void Physics::setGravityScale(DisplayObject& object, float scale) {
    if (const BodyId body = bodyOf(object); body != BodyId::None) world_.setGravityScale(body, scale);
}

float Physics::gravityScale(const DisplayObject& object) const {
    const BodyId body = bodyOf(object);
    // An object without a body reads as 0, so the value alone does not tell whether there is one.
    return body != BodyId::None ? world_.gravityScale(body) : 0.0f;
}

void Physics::setAwake(DisplayObject& object, bool awake) {
    if (const BodyId body = bodyOf(object); body != BodyId::None) world_.setAwake(body, awake);
}

bool Physics::isAwake(const DisplayObject& object) const {
    const BodyId body = bodyOf(object);
    return body != BodyId::None && world_.isAwake(body);
}

void Physics::setActive(DisplayObject& object, bool active) {
    if (const BodyId body = bodyOf(object); body != BodyId::None) world_.setEnabled(body, active);
}

bool Physics::isActive(const DisplayObject& object) const {
    const BodyId body = bodyOf(object);
    return body != BodyId::None && world_.isEnabled(body);
}

void Physics::applyForce(DisplayObject& object, float fx, float fy, float px, float py) {
    if (const BodyId body = bodyOf(object); body != BodyId::None) world_.applyForce(body, fx, fy, px, py);
}

void Physics::applyTorque(DisplayObject& object, float torque) {
    if (const BodyId body = bodyOf(object); body != BodyId::None) world_.applyTorque(body, torque);
}

void Physics::moveTo(DisplayObject& object, float x, float y) {
    // The object is moved directly as well, since syncDisplay skips static bodies and otherwise
    // runs only at the end of a step.
    object.x = x;
    object.y = y;
    if (const BodyId body = bodyOf(object); body != BodyId::None) world_.moveTo(body, x, y);
}

Vec2 Physics::velocity(const DisplayObject& object) const {
    const BodyId body = bodyOf(object);
    return body != BodyId::None ? world_.velocity(body) : Vec2{};
}

float Physics::angularVelocity(const DisplayObject& object) const {
    const BodyId body = bodyOf(object);
    return body != BodyId::None ? world_.angularVelocity(body) : 0.0f;
}

float Physics::mass(const DisplayObject& object) const {
    const BodyId body = bodyOf(object);
    return body != BodyId::None ? world_.mass(body) : 0.0f;
}

void Physics::step() {
    // While stopped, the world does not advance, no rules run and the display keeps its places.
    if (!running_) return;
    begun_.clear();
    world_.step(begun_);
    // Each contact sees the other object as it was when the contact began: all are taken before
    // the first rule runs, since a rule may change what a later contact would see.
    std::vector<PendingContact> contacts;
    contacts.reserve(begun_.size());
    for (const ContactBegin& contact : begun_) {
        DisplayObject* a = objectOf(contact.a);
        DisplayObject* b = objectOf(contact.b);
        // The snapshots are crossed: a's rule is given b as the other object, and b's rule is
        // given a.
        contacts.push_back(PendingContact{a, b, snapshot(b), snapshot(a)});
    }
    // Rules may add bodies, remove them or collect nothing new here: the world is unlocked.
    for (PendingContact& contact : contacts) {
        if (contact.a->onCollision) {
            // The rule is copied before the call, because it may replace or clear onCollision on
            // its own object, which would destroy the function while it runs.
            auto rule = contact.a->onCollision;
            rule(*contact.a, contact.seenByA);
        }
        if (contact.b->onCollision) {
            auto rule = contact.b->onCollision;
            rule(*contact.b, contact.seenByB);
        }
    }
    // Comes after the rules, so during a rule an object moved by this step still shows its earlier
    // x, y and rotation. Bodies that a rule removed have left the list by now and are not read.
    syncDisplay();
}

void Physics::syncDisplay() {
    for (const auto& [object, body] : bodyOrder_) {
        // Objects with static bodies keep the place and rotation they were given.
        if (world_.isStatic(body)) continue;
        const BodyPose pose = world_.pose(body);
        object->x = pose.x;
        object->y = pose.y;
        object->rotation = pose.degrees;
    }
}

}  // namespace drift
