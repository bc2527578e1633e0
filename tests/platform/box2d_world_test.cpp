// The Box2D adapter on its own: bodies by handle, contacts by the user data of their bodies.
#include "platform/box2d_world.h"

#include <gtest/gtest.h>

#include <vector>

namespace drift {
namespace {

BodyDef box(BodyType type) {
    BodyDef def;
    def.type = type;
    return def;
}

// The angle keeps its default; a test that needs another sets it on the returned place.
BodyPlace at(float x, float y, float width, float height) {
    BodyPlace place;
    place.x = x;
    place.y = y;
    place.width = width;
    place.height = height;
    return place;
}

// Steps until a contact begins or a second has passed; the contacts seen.
std::vector<ContactBegin> stepUntilContact(Box2dWorld& world) {
    // Stays empty if 30 steps pass without a contact, which is what the tests for unreported
    // contacts look for.
    std::vector<ContactBegin> begun;
    for (int i = 0; i < 30 && begun.empty(); ++i) world.step(begun);
    return begun;
}

TEST(Box2dWorld, AFallingBodyMeetsTheFloorAndTheContactNamesBothByTheirUserData) {
    Box2dWorld world;
    // Both bodies are 20 high and their places 30 apart, so the block has a gap of 10 units to
    // fall through before it touches.
    const BodyId floor = world.addBody(box(BodyType::Static), at(240, 300, 480, 20), 11);
    const BodyId block = world.addBody(box(BodyType::Dynamic), at(240, 270, 20, 20), 22);
    const std::vector<ContactBegin> begun = stepUntilContact(world);
    ASSERT_EQ(begun.size(), 1u);
    // Which of the two bodies comes first in a contact is left open, so both orders pass.
    const bool ordered = begun[0].a == 11 && begun[0].b == 22;
    const bool swapped = begun[0].a == 22 && begun[0].b == 11;
    EXPECT_TRUE(ordered || swapped) << begun[0].a << " " << begun[0].b;
    EXPECT_TRUE(world.isStatic(floor));
    EXPECT_FALSE(world.isStatic(block));
    EXPECT_GT(world.pose(block).y, 270) << "y points down: gravity pulls the block down the screen";
    EXPECT_FLOAT_EQ(world.pose(floor).y, 300);
}

TEST(Box2dWorld, ABodyWithoutUserDataTakesPartInNoReportedContact) {
    Box2dWorld world;
    // User data 0 counts as none. The setup is otherwise that of the falling block above, where
    // the same fall does give a contact.
    world.addBody(box(BodyType::Static), at(240, 300, 480, 20), 0);
    world.addBody(box(BodyType::Dynamic), at(240, 270, 20, 20), 22);
    EXPECT_TRUE(stepUntilContact(world).empty());
}

TEST(Box2dWorld, ARemovedBodyIsMetByNothing) {
    Box2dWorld world;
    const BodyId floor = world.addBody(box(BodyType::Static), at(240, 300, 480, 20), 11);
    world.addBody(box(BodyType::Dynamic), at(240, 270, 20, 20), 22);
    // Removed before the first step, so no contact with the floor can have begun yet.
    world.removeBody(floor);
    EXPECT_TRUE(stepUntilContact(world).empty());
}

TEST(Box2dWorld, UnitsAndAnglesComeBackAsTheyWereGiven) {
    Box2dWorld world;
    BodyDef def = box(BodyType::Dynamic);
    def.gravityScale = 0;
    BodyPlace place = at(90, 60, 30, 60);
    place.degrees = 30;
    const BodyId body = world.addBody(def, place, 1);
    EXPECT_FLOAT_EQ(world.pose(body).x, 90);
    EXPECT_FLOAT_EQ(world.pose(body).y, 60);
    // Box2D keeps angles in radians, so the degrees come back through two conversions and are
    // compared with a tolerance.
    EXPECT_NEAR(world.pose(body).degrees, 30, 1e-4);
    // One square metre is 30 x 30 content units, so a 30 x 60 box of density 1 weighs 2 kg.
    EXPECT_FLOAT_EQ(world.mass(body), 2);
    world.moveTo(body, 150, 120);
    EXPECT_FLOAT_EQ(world.pose(body).x, 150);
    EXPECT_NEAR(world.pose(body).degrees, 30, 1e-4) << "a move keeps the angle";
    // A torque changes the angular velocity only when a step integrates it, so the velocity is
    // read after world.step().
    world.applyTorque(body, 5);
    std::vector<ContactBegin> begun;
    world.step(begun);
    EXPECT_GT(world.angularVelocity(body), 0) << "a positive torque turns clockwise on screen";
}

TEST(Box2dWorld, FlagsAreKeptPerBody) {
    Box2dWorld world;
    BodyDef def = box(BodyType::Dynamic);
    // Each value goes in through the definition, is read back, and is then replaced through its
    // setter, so both ways in are covered. No step runs in between that could change the flags.
    def.sensor = true;
    def.awake = false;
    def.active = false;
    def.gravityScale = 0.5f;
    const BodyId body = world.addBody(def, at(0, 0, 10, 10), 1);
    EXPECT_TRUE(world.isSensor(body));
    EXPECT_FALSE(world.isAwake(body));
    EXPECT_FALSE(world.isEnabled(body));
    EXPECT_FLOAT_EQ(world.gravityScale(body), 0.5f);
    world.setSensor(body, false);
    world.setAwake(body, true);
    world.setEnabled(body, true);
    world.setGravityScale(body, -0.1f);
    EXPECT_FALSE(world.isSensor(body));
    EXPECT_TRUE(world.isAwake(body));
    EXPECT_TRUE(world.isEnabled(body));
    EXPECT_FLOAT_EQ(world.gravityScale(body), -0.1f);
}

}  // namespace
}  // namespace drift
