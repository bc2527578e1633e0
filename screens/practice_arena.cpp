/*
 * Runs a small fixed arena in which touching a hazard or a spike wall costs nothing but a trip
 * back to the start. Contacts pass through hitsBlock, which admits only the player block and only
 * while it is not gliding, then to explodeAndReturn, which plays the sound and starts the glide
 * home. The physics world is started and paused in load, filled in create and set going in
 * showAfter, so nothing falls during the fade-in.
 */
#include "screens/practice_arena.h"

#include "scene/director.h"
#include "scene/game_state.h"
#include "level/arena.h"
#include "runtime/audio.h"
#include "runtime/physics.h"
#include "runtime/tweens.h"
#include "runtime/virtual_clock.h"
#include "screens/button_pair.h"

namespace drift {

namespace {

// Serves both as the place where the block is created and as the target of the glide. It lies just
// above blueWall, whose top edge is at 265 - 25 / 2 = 252.5.
constexpr float startX = 240, startY = 240;
constexpr int glideMs = 500;
const Color white{1, 1, 1};
const Color hintColour{0, 0.7f, 0.9f};

class PracticeScene : public Scene {
public:
    explicit PracticeScene(Context& ctx) : Scene(ctx, Route::Practice) {}

    void load() override {
        ctx.physics.start();
        ctx.physics.pause();
    }

    void create() override {
        GameState& state = ctx.state;
        // The sounds are kept in the shared state, from which explodeAndReturn takes the
        // explosion.
        state.jumpSound = ctx.audio.loadSound("Audio/jump.mp3");
        state.moveSound = ctx.audio.loadSound("Audio/move.ogg");
        state.explosionSound = ctx.audio.loadSound("Audio/explosion.wav");

        View& v = view();
        v.newText("heading", "Practice Controls Here!", 19, white, 240, 20);
        v.newText("moveLeft", "<-- Move Left", 13, hintColour, 85, 70);
        v.newText("jumpLeft", "<-- Jump Left", 13, hintColour, 85, 240);
        v.newText("moveRight", "Move Right -->", 13, hintColour, 390, 70);
        v.newText("jumpRight", "Jump Right -->", 13, hintColour, 390, 240);
        Context* c = &ctx;
        // The returned pair is not kept: the pressed image is created hidden and the scene is
        // built anew on every entry, so there is nothing to reset.
        makeButtonPair(v, {"mainBtn", "mainStat.png", "main22Btn", "mainStat2.png"}, 50, 50, 240, 60,
                       Activation::AnyTouch, [c] { c->director.gotoScene(Route::Menu); });
        const SidePanels panels = createSidePanels(ctx, v);

        struct Platform {
            const char* name;
            float width, x, y;
        };
        const Platform platforms[] = {
            {"blueWall", 150, 240, 265}, {"blueWall2", 60, 370, 200}, {"blueWall3", 60, 110, 200},
            {"blueWall4", 50, 150, 100}, {"blueWall5", 35, 70, 150},  {"blueWall6", 100, 240, 150},
            {"blueWall7", 50, 330, 100}, {"blueWall8", 35, 410, 150},
        };
        // Platforms get no collision handler, so the block can land on them without exploding.
        for (const Platform& p : platforms) {
            DisplayObject& platform = v.newImage(p.name, "blueWall.png", p.width, 25, p.x, p.y);
            BodyDef def;
            def.type = BodyType::Static;
            def.density = 200;
            def.friction = 10;
            ctx.physics.addBody(platform, def);
        }

        struct Hazard {
            const char* name;
            const char* image;
            float width, height, x, y, rotation;
            bool spike;
        };
        // The last entry is no spike but a plain block under blueWall6: it spans y 167.5 to 192.5,
        // while that platform ends at 162.5.
        const Hazard hazards[] = {
            {"orangeTriangle", "blueTriangle.png", 15, 15, 240, 95, 180, true},
            {"orangeTriangle2", "blueTriangle.png", 15, 15, 82, 175, 90, true},
            {"orangeTriangle3", "blueTriangle.png", 15, 15, 395, 175, 270, true},
            {"cheaterBlock66", "cheaterBlock.png", 70, 25, 240, 180, 180, false},
        };
        // Collected here so that the handlers can be attached at the end of create, when block_
        // has been set.
        std::vector<DisplayObject*> hazardObjects;
        for (const Hazard& h : hazards) {
            DisplayObject& hazard = v.newImage(h.name, h.image, h.width, h.height, h.x, h.y);
            hazard.rotation = h.rotation;
            BodyDef def;
            // Spikes take the shared spike body, while the plain block is a sensor with its own
            // values. Both kinds get the same handler below, so either one sets off the explosion.
            if (h.spike) {
                def = spikeBody(BodyType::Static);
            } else {
                def.type = BodyType::Static;
                def.sensor = true;
                def.density = 200;
                def.friction = 10;
            }
            ctx.physics.addBody(hazard, def);
            hazardObjects.push_back(&hazard);
        }

        walls_ = createSpikeWalls(ctx, v);
        // Must come before attachControls, which is handed the block along with the panels made
        // earlier.
        block_ = &createPlayerBlock(ctx, v, startX, startY);
        attachControls(ctx, panels, *block_);

        // The two walls differ only in the flash they light; the rest of the response is shared.
        walls_.bottom->onCollision = [this](DisplayObject&, const ContactOther& other) {
            if (hitsBlock(other)) wallExplosion(walls_.bottomFlash);
        };
        walls_.top->onCollision = [this](DisplayObject&, const ContactOther& other) {
            if (hitsBlock(other)) wallExplosion(walls_.topFlash);
        };
        for (DisplayObject* hazard : hazardObjects)
            hazard->onCollision = [this](DisplayObject&, const ContactOther& other) {
                if (hitsBlock(other)) explodeAndReturn();
            };
    }

    void showAfter() override {
        ctx.physics.start();
        ctx.physics.setGravity(0, 9.8f);
    }

    bool panelsAreControls() const override { return true; }

private:
    // While the block glides home it cannot explode again: the glide carries it out of the
    // hazard it hit, and a second explosion would only restart the same glide.
    bool hitsBlock(const ContactOther& other) const { return other.object == block_ && !ctx.tweens.isGliding(*block_); }

    // The timer can hide both flashes without checking which was lit: it fires after 10 ms, while
    // the glide lasts 500 ms and hitsBlock turns away further hits until it ends. Leaving the
    // scene earlier cancels the timer.
    void wallExplosion(DisplayObject* flash) {
        flash->visible = true;
        explodeAndReturn();
        after(10, [this] {
            walls_.bottomFlash->visible = false;
            walls_.topFlash->visible = false;
        });
    }

    void explodeAndReturn() {
        if (ctx.state.soundOn()) ctx.audio.play(ctx.state.explosionSound, "explosionSound");
        attachPlayerBody(ctx, *block_);
        // Starts at the current virtual time, the same clock that after uses for its delays. From
        // here until the glide ends, hitsBlock returns false.
        ctx.tweens.moveTo(*block_, startX, startY, glideMs, ctx.clock.nowMs());
    }

    SpikeWalls walls_;
    DisplayObject* block_ = nullptr;
};

}  // namespace

std::unique_ptr<Scene> makePracticeScene(Context& ctx) {
    return std::make_unique<PracticeScene>(ctx);
}

}  // namespace drift
