#pragma once
#include <string>

#include "runtime/display.h"

namespace drift {

struct Context;

/// The four controls of the side panels.
enum class Control { JumpLeft, JumpRight, MoveLeft, MoveRight };

/// Where a thumb touches a control's side panel: a jump low on its side, a move high. What stands
/// in for a finger (a key, a controller button, the autoplayer) touches the panel here.
struct PanelPoint {
    float x, y;
};

constexpr PanelPoint panelPoint(Control control) {
    constexpr float left = 22, right = 458, upper = 80, lower = 240;
    switch (control) {
        case Control::JumpLeft: return {left, lower};
        case Control::JumpRight: return {right, lower};
        case Control::MoveLeft: return {left, upper};
        case Control::MoveRight: return {right, upper};
    }
    return {left, lower};  // not reached: every control is named above
}

/// Gives the player block the control's one push: the force at the block's centre (newtons) and,
/// for a jump, the torque (newton-metres, positive clockwise), with the control's sound when sound
/// is on. The force acts for a single physics step.
void applyControl(Context& ctx, DisplayObject& block, Control control);

/// The touch handler of a side panel: it acts on the event with which a touch begins and reports
/// every event of the touch as handled, so nothing beneath the panel receives it.
void attachControl(Context& ctx, DisplayObject& panel, DisplayObject& block, Control control);

}  // namespace drift
