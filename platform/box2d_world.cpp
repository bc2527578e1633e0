/*
 * Wraps a Box2D world so that callers work in content units and degrees while Box2D works in
 * metres and radians. A body id is the body's own pointer, so methods reach the body without a
 * lookup. During a step the listener only collects contact begins, and step() hands them over
 * afterwards, because Box2D does not allow bodies to be made or destroyed while it is stepping.
 */
#include "platform/box2d_world.h"

#include <box2d/box2d.h>

namespace drift {

namespace {
constexpr float pi = 3.14159265358979323846f;
constexpr int velocityIterations = 8;
constexpr int positionIterations = 3;

float toMetres(float units) {
    return units / Box2dWorld::unitsPerMetre;
}
float toUnits(float metres) {
    return metres * Box2dWorld::unitsPerMetre;
}

// Nothing is checked here: None, or the id of a removed body, gives a pointer that must not be
// used.
b2Body* bodyOf(BodyId id) {
    return reinterpret_cast<b2Body*>(static_cast<uintptr_t>(id));
}
}  // namespace

// The world and its listener are one object, so the pointer that Box2D keeps to the listener stays
// valid as long as the world does.
struct Box2dWorld::World : public b2ContactListener {
    World() : world(b2Vec2(0, 9.8f)) {
        world.SetContactListener(this);
        // Drifting objects accelerate very gently; Box2D's own sleeping would freeze them at the
        // start. Bodies sleep only when they are put to sleep.
        world.SetAllowSleeping(false);
    }
    void BeginContact(b2Contact* contact) override {
        const uintptr_t a = contact->GetFixtureA()->GetBody()->GetUserData().pointer;
        const uintptr_t b = contact->GetFixtureB()->GetBody()->GetUserData().pointer;
        // A body with user data 0 cannot be named to the caller, so its contacts are left out.
        if (a && b) pending.push_back(ContactBegin{a, b});
    }
    b2World world;
    std::vector<ContactBegin> pending;
};

Box2dWorld::Box2dWorld() : world_(std::make_unique<World>()) {}

// Defined here because unique_ptr needs the complete World to delete it.
Box2dWorld::~Box2dWorld() = default;

void Box2dWorld::setGravity(float x, float y) {
    world_->world.SetGravity(b2Vec2(x, y));
}

BodyId Box2dWorld::addBody(const BodyDef& def, const BodyPlace& place, uintptr_t userData) {
    b2BodyDef bodyDef;
    bodyDef.type = def.type == BodyType::Static ? b2_staticBody : b2_dynamicBody;
    bodyDef.position.Set(toMetres(place.x), toMetres(place.y));
    // With y pointing down, a positive angle already looks clockwise, so the sign stays: 90
    // degrees become about 1.571 radians.
    bodyDef.angle = place.degrees * pi / 180.0f;
    bodyDef.gravityScale = def.gravityScale;
    bodyDef.awake = def.awake;
    bodyDef.enabled = def.active;
    bodyDef.userData.pointer = userData;
    b2Body* body = world_->world.CreateBody(&bodyDef);

    // The fixture definition only points at its shape, so both shapes are declared outside the
    // switch to live until CreateFixture, which makes its own copy.
    b2PolygonShape polygon;
    b2CircleShape circle;
    b2FixtureDef fixture;
    switch (def.shape) {
        case ShapeKind::Box:
            // SetAsBox takes half sizes: a width of 60 units reaches 1 m to either side of the
            // centre.
            polygon.SetAsBox(toMetres(place.width / 2), toMetres(place.height / 2));
            fixture.shape = &polygon;
            break;
        case ShapeKind::Polygon: {
            std::vector<b2Vec2> points;
            points.reserve(def.vertices.size());
            for (const Vec2& v : def.vertices) points.emplace_back(toMetres(v.x), toMetres(v.y));
            // Set() builds the convex hull of the points; it needs at least three and takes at
            // most b2_maxPolygonVertices.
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
    body->CreateFixture(&fixture);
    return static_cast<BodyId>(reinterpret_cast<uintptr_t>(body));
}

void Box2dWorld::removeBody(BodyId body) {
    // Contacts already collected keep the user data they named.
    world_->world.DestroyBody(bodyOf(body));
}

void Box2dWorld::setSensor(BodyId body, bool sensor) {
    for (b2Fixture* f = bodyOf(body)->GetFixtureList(); f; f = f->GetNext()) f->SetSensor(sensor);
}

bool Box2dWorld::isSensor(BodyId body) const {
    const b2Fixture* fixture = bodyOf(body)->GetFixtureList();
    // The first fixture speaks for the body: addBody makes just one, and setSensor treats them all
    // alike.
    return fixture && fixture->IsSensor();
}

void Box2dWorld::setGravityScale(BodyId body, float scale) {
    bodyOf(body)->SetGravityScale(scale);
}

float Box2dWorld::gravityScale(BodyId body) const {
    return bodyOf(body)->GetGravityScale();
}

void Box2dWorld::setAwake(BodyId body, bool awake) {
    // Putting a dynamic body to sleep also clears its velocities and any force or torque waiting
    // for the next step.
    bodyOf(body)->SetAwake(awake);
}

bool Box2dWorld::isAwake(BodyId body) const {
    return bodyOf(body)->IsAwake();
}

void Box2dWorld::setEnabled(BodyId body, bool enabled) {
    // Disabling a body ends its contacts, so one that still overlaps another when enabled again is
    // reported as a new contact.
    bodyOf(body)->SetEnabled(enabled);
}

bool Box2dWorld::isEnabled(BodyId body) const {
    return bodyOf(body)->IsEnabled();
}

bool Box2dWorld::isStatic(BodyId body) const {
    return bodyOf(body)->GetType() == b2_staticBody;
}

void Box2dWorld::applyForce(BodyId body, float fx, float fy, float px, float py) {
    const b2Vec2 point(toMetres(px), toMetres(py));
    // The last argument wakes a sleeping body, which would otherwise ignore the force.
    bodyOf(body)->ApplyForce(b2Vec2(fx, fy), point, true);
}

void Box2dWorld::applyTorque(BodyId body, float torque) {
    bodyOf(body)->ApplyTorque(torque, true);
}

void Box2dWorld::moveTo(BodyId id, float x, float y) {
    b2Body* body = bodyOf(id);
    const b2Vec2 position(toMetres(x), toMetres(y));
    // The body jumps to the place without sweeping the path between, so it touches nothing on the
    // way.
    body->SetTransform(position, body->GetAngle());
    body->SetLinearVelocity(b2Vec2(0, 0));
    body->SetAngularVelocity(0);
}

BodyPose Box2dWorld::pose(BodyId id) const {
    const b2Body* body = bodyOf(id);
    const b2Vec2 p = body->GetPosition();
    // Box2D does not wrap angles, so a body that has turned two and a half times clockwise from 0
    // reads 900 degrees.
    return BodyPose{toUnits(p.x), toUnits(p.y), body->GetAngle() * 180.0f / pi};
}

Vec2 Box2dWorld::velocity(BodyId body) const {
    const b2Vec2 v = bodyOf(body)->GetLinearVelocity();
    return {toUnits(v.x), toUnits(v.y)};
}

float Box2dWorld::angularVelocity(BodyId body) const {
    return bodyOf(body)->GetAngularVelocity();
}

float Box2dWorld::mass(BodyId body) const {
    return bodyOf(body)->GetMass();
}

void Box2dWorld::step(std::vector<ContactBegin>& begun) {
    // Box2D clears forces after the step, so each push lasts 1/30 s: 50 N on a free body of 1 kg
    // adds about 1.67 m/s, or 50 units a second.
    world_->world.Step(stepSeconds, velocityIterations, positionIterations);
    // Appended, so whatever the caller left in begun stays ahead of the new contacts.
    begun.insert(begun.end(), world_->pending.begin(), world_->pending.end());
    world_->pending.clear();
}

}  // namespace drift
