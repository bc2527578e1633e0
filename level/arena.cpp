/*
 * Builds the level's fixed surroundings and the player's block: each piece is an image made in the
 * View, then given a body through ctx.physics. The side panels are solid and double as the areas
 * the controls attach to, while the spike walls and the strip above the screen are sensors, which
 * detect overlap without stopping the block. attachControls needs both the panels and the block,
 * so it comes after their creation.
 */
#include "level/arena.h"

#include "scene/context.h"
#include "level/player_controls.h"
#include "runtime/physics.h"

namespace drift {

namespace {
BodyDef arenaBody(bool sensor) {
    BodyDef def;
    def.type = BodyType::Static;
    def.density = 30;
    def.friction = 0.1f;
    def.bounce = 0;
    def.sensor = sensor;
    return def;
}
}  // namespace

// Panels 90 wide centred on x 0 and 480 have inner edges at 45 and 435, leaving a 390 wide shaft
// that the spike walls span exactly.
SidePanels createSidePanels(Context& ctx, View& view) {
    struct Panel {
        const char* name;
        const char* image;
        float x, y, rotation;
    };
    const Panel panels[] = {
        {"background", "levelBackground2.png", 0, 355, 180},
        {"background2", "levelBackground2.png", 480, 355, 0},
        {"background3", "levelBackground.png", 0, -30, 180},
        {"background4", "levelBackground.png", 480, -30, 0},
    };
    DisplayObject* made[4] = {};
    for (int i = 0; i < 4; ++i) {
        DisplayObject& panel = view.newImage(panels[i].name, panels[i].image, 90, 380, panels[i].x, panels[i].y);
        panel.rotation = panels[i].rotation;
        ctx.physics.addBody(panel, arenaBody(false));
        made[i] = &panel;
    }
    // Passed by position, so reordering the rows above would give a panel another control.
    return SidePanels{made[0], made[1], made[2], made[3]};
}

void attachControls(Context& ctx, const SidePanels& panels, DisplayObject& block) {
    attachControl(ctx, *panels.jumpLeft, block, Control::JumpLeft);
    attachControl(ctx, *panels.jumpRight, block, Control::JumpRight);
    attachControl(ctx, *panels.moveLeft, block, Control::MoveLeft);
    attachControl(ctx, *panels.moveRight, block, Control::MoveRight);
}

// At 100 high, the bottom wall centred on 360 starts at y 310 and the top one ends at y 10. The
// flash walls start hidden but have sensor bodies too, overlapping the visible ones.
SpikeWalls createSpikeWalls(Context& ctx, View& view) {
    SpikeWalls walls;
    walls.bottom = &view.newImage("spikeWall", "spikeWall.png", 390, 100, 240, 360);
    walls.top = &view.newImage("spikeWall2", "spikeWall.png", 390, 100, 240, -40);
    walls.top->rotation = 180;
    walls.bottomFlash = &view.newImage("spikeWall3", "spikeWall2.png", 390, 100, 240, 360);
    walls.bottomFlash->visible = false;
    walls.topFlash = &view.newImage("spikeWall4", "spikeWall2.png", 390, 100, 240, -40);
    walls.topFlash->rotation = 180;
    walls.topFlash->visible = false;
    for (DisplayObject* wall : {walls.bottom, walls.top, walls.bottomFlash, walls.topFlash})
        ctx.physics.addBody(*wall, arenaBody(true));
    return walls;
}

// Covers y -230 to -210.
DisplayObject& createSpecialSensor(Context& ctx, View& view) {
    DisplayObject& sensor = view.newImage("spikeWall5", "spikeWall2.png", 390, 20, 240, -220);
    sensor.rotation = 180;
    sensor.visible = false;
    ctx.physics.addBody(sensor, arenaBody(true));
    return sensor;
}

BodyDef spikeBody(BodyType type) {
    BodyDef def;
    def.type = type;
    def.shape = ShapeKind::Polygon;
    // Offsets from the centre, y downwards: a 16 by 16 triangle pointing up.
    def.vertices = {{0, -8}, {8, 8}, {-8, 8}};
    def.density = 10;
    def.friction = 0.1f;
    def.bounce = 0.5f;
    def.sensor = true;
    return def;
}

void attachPlayerBody(Context& ctx, DisplayObject& block) {
    BodyDef def;
    def.type = BodyType::Dynamic;
    def.density = 1;
    def.friction = 10;
    def.bounce = 0;
    // Falls under three times the world's gravity.
    def.gravityScale = 3;
    ctx.physics.addBody(block, def);
}

DisplayObject& createPlayerBlock(Context& ctx, View& view, float x, float y) {
    DisplayObject& block = view.newImage("greenBlock", "greenBlock.png", 20, 20, x, y);
    attachPlayerBody(ctx, block);
    return block;
}

}  // namespace drift
