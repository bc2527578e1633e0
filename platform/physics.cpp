/*
 * Ties display objects to Box2D bodies and converts between content units with degrees and metres
 * with radians at this border. A step runs the simulation, during which the contact listener
 * queues each new contact with snapshots of both objects; the queue then goes to the objects'
 * onCollision rules, and last the bodies' places are written back to the objects. bodies_ finds a
 * body by its object's address and bodyOrder_ fixes the order of writing back, so the two change
 * together, and an object must keep its address while it has a body.
 */
#include "platform/physics.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "runtime/display.h"

namespace drift {

namespace {
constexpr float pi = 3.14159265358979323846f;
constexpr int velocityIterations = 8;
constexpr int positionIterations = 3;

float toMetres(float units) {
    return units / Physics::unitsPerMetre;
}
float toUnits(float metres) {
    return metres * Physics::unitsPerMetre;
}

// Copies name and userData now, so a rule that runs earlier and changes the object does not alter
// what a later rule sees; object itself stays a live pointer.
ContactOther snapshot(DisplayObject* object) {
    ContactOther other;
    other.object = object;
    other.name = object->name;
    other.userData = object->userData;
    return other;
}
}  // namespace

struct Physics::World : public b2ContactListener {
    explicit World(Physics& owner) : owner(owner), world(b2Vec2(0, 9.8f)) {
        world.SetContactListener(this);
        // Drifting objects accelerate very gently; Box2D's own sleeping would freeze them at the
        // start. Bodies sleep only when the game puts them to sleep.
        world.SetAllowSleeping(false);
    }
    // Box2D calls this from inside Step, while the world is locked and bodies can be neither
    // created nor destroyed, so it only queues the contact.
    void BeginContact(b2Contact* contact) override {
        auto* a = reinterpret_cast<DisplayObject*>(contact->GetFixtureA()->GetBody()->GetUserData().pointer);
        auto* b = reinterpret_cast<DisplayObject*>(contact->GetFixtureB()->GetBody()->GetUserData().pointer);
        if (a && b) owner.collect(a, b);
    }
    Physics& owner;
    b2World world;
};

namespace {
b2Body* bodyOf(const std::unordered_map<const DisplayObject*, void*>& bodies, const DisplayObject& object) {
    auto it = bodies.find(&object);
    return it == bodies.end() ? nullptr : static_cast<b2Body*>(it->second);
}
}  // namespace

Physics::Physics() : world_(std::make_unique<World>(*this)) {}

Physics::~Physics() {
    for (auto& [object, body] : bodies_) world_->world.DestroyBody(static_cast<b2Body*>(body));
}

void Physics::setGravity(float x, float y) {
    world_->world.SetGravity(b2Vec2(x, y));
}

void Physics::addBody(DisplayObject& object, const BodyDef& def) {
    // Dropping the old body first keeps one entry per object in bodyOrder_; an object added again
    // moves to the end of the order.
    removeBody(object);
    b2BodyDef bodyDef;
    bodyDef.type = def.type == BodyType::Static ? b2_staticBody : b2_dynamicBody;
    // A Box2D position is the body's origin, here the object's centre: with a top-left anchor, x
    // 90 and width 60 give 120 units, which is 4 m.
    const float cx = object.anchorTopLeft ? object.x + object.width / 2 : object.x;
    const float cy = object.anchorTopLeft ? object.y + object.height / 2 : object.y;
    const float px = toMetres(cx);
    const float py = toMetres(cy);
    const float angle = object.rotation * pi / 180.0f;
    bodyDef.position.Set(px, py);
    bodyDef.angle = angle;
    bodyDef.gravityScale = def.gravityScale;
    bodyDef.awake = def.awake;
    bodyDef.enabled = def.active;
    bodyDef.userData.pointer = reinterpret_cast<uintptr_t>(&object);
    b2Body* body = world_->world.CreateBody(&bodyDef);

    b2PolygonShape polygon;
    b2CircleShape circle;
    b2FixtureDef fixture;
    switch (def.shape) {
        case ShapeKind::Box: {
            // SetAsBox takes half extents: a width of 60 units gives 30, thus 1 m.
            const float halfWidth = toMetres(object.width / 2);
            const float halfHeight = toMetres(object.height / 2);
            polygon.SetAsBox(halfWidth, halfHeight);
            fixture.shape = &polygon;
            break;
        }
        case ShapeKind::Polygon: {
            std::vector<b2Vec2> points;
            for (const Vec2& v : def.vertices) points.emplace_back(toMetres(v.x), toMetres(v.y));
            polygon.Set(points.data(), static_cast<int32>(points.size()));
            fixture.shape = &polygon;
            break;
        }
        case ShapeKind::Circle:
            circle.m_radius = toMetres(def.radius);
            fixture.shape = &circle;
            break;
    }
    fixture.density = def.density;
    fixture.friction = def.friction;
    fixture.restitution = def.bounce;
    fixture.isSensor = def.sensor;
    // CreateFixture clones the shape, so the local polygon and circle may go out of scope
    // afterwards.
    body->CreateFixture(&fixture);
    bodies_[&object] = body;
    bodyOrder_.push_back(&object);
}

void Physics::removeBody(DisplayObject& object) {
    b2Body* body = bodyOf(bodies_, object);
    if (!body) return;
    world_->world.DestroyBody(body);
    bodies_.erase(&object);
    bodyOrder_.erase(std::remove(bodyOrder_.begin(), bodyOrder_.end(), &object), bodyOrder_.end());
    // Contacts already collected keep their snapshots; the object itself stays alive in its view.
}

bool Physics::hasBody(const DisplayObject& object) const {
    return bodyOf(bodies_, object) != nullptr;
}

// Changes each fixture, while isSensor reads the first alone; addBody makes just one, so they
// agree.
void Physics::setSensor(DisplayObject& object, bool sensor) {
    if (b2Body* body = bodyOf(bodies_, object))
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) f->SetSensor(sensor);
}

bool Physics::isSensor(const DisplayObject& object) const {
    b2Body* body = bodyOf(bodies_, object);
    return body && body->GetFixtureList() && body->GetFixtureList()->IsSensor();
}

void Physics::setGravityScale(DisplayObject& object, float scale) {
    if (b2Body* body = bodyOf(bodies_, object)) body->SetGravityScale(scale);
}

float Physics::gravityScale(const DisplayObject& object) const {
    b2Body* body = bodyOf(bodies_, object);
    return body ? body->GetGravityScale() : 0.0f;
}

void Physics::setAwake(DisplayObject& object, bool awake) {
    if (b2Body* body = bodyOf(bodies_, object)) body->SetAwake(awake);
}

bool Physics::isAwake(const DisplayObject& object) const {
    b2Body* body = bodyOf(bodies_, object);
    return body && body->IsAwake();
}

void Physics::setActive(DisplayObject& object, bool active) {
    if (b2Body* body = bodyOf(bodies_, object)) body->SetEnabled(active);
}

bool Physics::isActive(const DisplayObject& object) const {
    b2Body* body = bodyOf(bodies_, object);
    return body && body->IsEnabled();
}

void Physics::applyForce(DisplayObject& object, float fx, float fy, float px, float py) {
    if (b2Body* body = bodyOf(bodies_, object)) {
        const b2Vec2 point(toMetres(px), toMetres(py));
        // The last argument wakes a sleeping body, which would otherwise ignore the force; a point
        // off the centre of mass also adds torque.
        body->ApplyForce(b2Vec2(fx, fy), point, true);
    }
}

void Physics::applyTorque(DisplayObject& object, float torque) {
    if (b2Body* body = bodyOf(bodies_, object)) body->ApplyTorque(torque, true);
}

void Physics::moveTo(DisplayObject& object, float x, float y) {
    // The object's own place is set even without a body, so this works for plain display objects
    // too.
    object.x = x;
    object.y = y;
    if (b2Body* body = bodyOf(bodies_, object)) {
        const b2Vec2 position(toMetres(x), toMetres(y));
        body->SetTransform(position, body->GetAngle());
        body->SetLinearVelocity(b2Vec2(0, 0));
        body->SetAngularVelocity(0);
    }
}

Vec2 Physics::velocity(const DisplayObject& object) const {
    b2Body* body = bodyOf(bodies_, object);
    if (!body) return {};
    const b2Vec2 v = body->GetLinearVelocity();
    return {toUnits(v.x), toUnits(v.y)};
}

float Physics::angularVelocity(const DisplayObject& object) const {
    b2Body* body = bodyOf(bodies_, object);
    return body ? body->GetAngularVelocity() : 0.0f;
}

float Physics::mass(const DisplayObject& object) const {
    b2Body* body = bodyOf(bodies_, object);
    return body ? body->GetMass() : 0.0f;
}

void Physics::collect(DisplayObject* a, DisplayObject* b) {
    // The snapshots go in crosswise: a's rule is told about b, and b's about a.
    pending_.push_back(PendingContact{a, b, snapshot(b), snapshot(a)});
}

void Physics::step() {
    if (!running_) return;
    world_->world.Step(stepSeconds, velocityIterations, positionIterations);
    // Rules may add bodies, remove them or collect nothing new here: the world is unlocked.
    std::vector<PendingContact> contacts;
    // Swapping empties pending_ before any rule runs, so the loop walks a list of its own that no
    // rule can lengthen.
    contacts.swap(pending_);
    for (PendingContact& contact : contacts) {
        if (contact.a->onCollision) {
            // Calling a copy keeps the rule alive if it replaces or clears the object's
            // onCollision while it runs.
            auto rule = contact.a->onCollision;
            rule(*contact.a, contact.seenByA);
        }
        if (contact.b->onCollision) {
            auto rule = contact.b->onCollision;
            rule(*contact.b, contact.seenByB);
        }
    }
    // Comes after the rules, so that bodies they moved or removed are already accounted for.
    syncDisplay();
}

void Physics::syncDisplay() {
    for (DisplayObject* object : bodyOrder_) {
        b2Body* body = static_cast<b2Body*>(bodies_[object]);
        // The simulation never moves a static body, so its object keeps its own coordinates, which
        // may be top-left ones.
        if (body->GetType() == b2_staticBody) continue;
        const b2Vec2 p = body->GetPosition();
        object->x = toUnits(p.x);
        object->y = toUnits(p.y);
        // Radians back to degrees: pi / 2 gives 90.
        object->rotation = body->GetAngle() * 180.0f / pi;
    }
}

}  // namespace drift
