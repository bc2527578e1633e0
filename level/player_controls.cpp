/*
 * Turns the start of a touch on a side panel into a single push on the player block. The panel's
 * handler calls applyControl, which looks up the control's force and torque, plays its sound and
 * hands the push to physics.
 */
#include "level/player_controls.h"

#include "scene/context.h"
#include "scene/game_state.h"
#include "runtime/audio.h"
#include "runtime/physics.h"

namespace drift {

namespace {
struct ControlPush {
    float forceX, forceY, torque;
    bool jump;
};

ControlPush pushOf(Control control) {
    switch (control) {
        case Control::JumpLeft: return {-50, -180, -2.4f, true};
        case Control::JumpRight: return {50, -180, 2.4f, true};
        case Control::MoveLeft: return {-101, 0, 0, false};
        case Control::MoveRight: return {101, 0, 0, false};
    }
    return {0, 0, 0, false};
}
}  // namespace

void applyControl(Context& ctx, DisplayObject& block, Control control) {
    const ControlPush push = pushOf(control);
    if (ctx.state.soundOn()) {
        if (push.jump) ctx.audio.play(ctx.state.jumpSound, "jumpSound");
        else ctx.audio.play(ctx.state.moveSound, "moveSound");
    }
    const float centreX = block.x;
    const float centreY = block.y;
    ctx.physics.applyForce(block, push.forceX, push.forceY, centreX, centreY);
    // Moves carry no torque, so only a jump turns the block: JumpLeft pushes it left and up and
    // turns it anticlockwise with -2.4.
    if (push.jump) ctx.physics.applyTorque(block, push.torque);
}

void attachControl(Context& ctx, DisplayObject& panel, DisplayObject& block, Control control) {
    Context* c = &ctx;
    DisplayObject* target = &block;
    // The handler captures plain pointers, so the context and the block must outlive it.
    panel.onTouch = [c, target, control](const TouchEvent& event) {
        if (event.phase == TouchPhase::Began) applyControl(*c, *target, control);
        return true;
    };
}

}  // namespace drift
