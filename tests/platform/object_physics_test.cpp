// Display objects bound to bodies: objects stand where their bodies went, contacts reach both
// objects' rules with the other as it was when the contact began, and a view that lets an object
// go takes its body out of the world.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/display.h"
#include "runtime/physics.h"

namespace drift {
namespace {

class ObjectPhysics : public ::testing::Test {
protected:
    void SetUp() override {
        floor = &view.newShape("floor", 480, 20, 240, 300);
        block = &view.newImage("block", "block.png", 20, 20, 240, 200);
        BodyDef still;
        still.type = BodyType::Static;
        physics.addBody(*floor, still);
        physics.addBody(*block, BodyDef{});
        physics.start();
    }

    // Steps until the block has met something, at most two seconds.
    void stepUntilMet() {
        for (int i = 0; i < 60 && met.empty(); ++i) physics.step();
    }

    Physics physics;
    View view{"test", nullptr, &physics, nullptr};
    DisplayObject* floor = nullptr;
    DisplayObject* block = nullptr;
    std::vector<std::string> met;
};

TEST_F(ObjectPhysics, AnObjectFollowsItsBodyAndAStaticOneStays) {
    physics.step();
    EXPECT_GT(block->y, 200);
    EXPECT_FLOAT_EQ(floor->y, 300);
}

TEST_F(ObjectPhysics, APausedWorldMovesNothing) {
    physics.pause();
    physics.step();
    EXPECT_FLOAT_EQ(block->y, 200);
}

TEST_F(ObjectPhysics, BothRulesOfAContactRunAndSeeTheOtherAsItWasWhenTheContactBegan) {
    // Each rule renames its own object, which the other rule must not see.
    block->onCollision = [&](DisplayObject& self, const ContactOther& other) {
        EXPECT_EQ(&self, block);
        EXPECT_EQ(other.object, floor);
        met.push_back("block met " + other.name);
        self.name = "renamed block";
    };
    floor->onCollision = [&](DisplayObject& self, const ContactOther& other) {
        EXPECT_EQ(other.object, block);
        met.push_back("floor met " + other.name);
        self.name = "renamed floor";
    };
    stepUntilMet();
    ASSERT_EQ(met.size(), 2u);
    std::sort(met.begin(), met.end());
    EXPECT_EQ(met[0], "block met floor");
    EXPECT_EQ(met[1], "floor met block");
}

TEST_F(ObjectPhysics, ARemovedObjectLosesItsBodyAndMeetsNothing) {
    block->onCollision = [&](DisplayObject&, const ContactOther& other) { met.push_back(other.name); };
    view.remove(*floor);
    EXPECT_FALSE(physics.hasBody(*floor));
    EXPECT_TRUE(physics.hasBody(*block));
    stepUntilMet();
    EXPECT_TRUE(met.empty());
}

TEST(ObjectPhysicsView, ADestroyedViewTakesEveryBodyOfItsObjectsAlong) {
    // A body left behind would still fall onto the floor of the view that comes after.
    Physics physics;
    {
        View view{"test", nullptr, &physics, nullptr};
        physics.addBody(view.newShape("a", 10, 10, 240, 200), BodyDef{});
        physics.addBody(view.newShape("b", 10, 10, 300, 200), BodyDef{});
    }
    View next{"next", nullptr, &physics, nullptr};
    DisplayObject& floor = next.newShape("floor", 480, 20, 240, 300);
    BodyDef still;
    still.type = BodyType::Static;
    physics.addBody(floor, still);
    int met = 0;
    floor.onCollision = [&](DisplayObject&, const ContactOther&) { ++met; };
    physics.start();
    for (int i = 0; i < 60; ++i) physics.step();
    EXPECT_EQ(met, 0);
}

}  // namespace
}  // namespace drift
