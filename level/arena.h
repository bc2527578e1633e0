#pragma once
#include "runtime/display.h"
#include "runtime/physics.h"

namespace drift {

struct Context;

/// The fixed parts of the level's arena, shared with the practice arena.
struct SidePanels {
    DisplayObject* jumpLeft = nullptr;   ///< background, lower left
    DisplayObject* jumpRight = nullptr;  ///< background2, lower right
    DisplayObject* moveLeft = nullptr;   ///< background3, upper left
    DisplayObject* moveRight = nullptr;  ///< background4, upper right
};

struct SpikeWalls {
    DisplayObject* bottom = nullptr;       ///< spikeWall
    DisplayObject* top = nullptr;          ///< spikeWall2
    DisplayObject* bottomFlash = nullptr;  ///< spikeWall3
    DisplayObject* topFlash = nullptr;     ///< spikeWall4
};

/// The four side panels with their static solid bodies, in the order background, background2,
/// background3, background4. Their controls are attached once the player block exists.
SidePanels createSidePanels(Context& ctx, View& view);
/// Attaches the four controls to the panels; they push `block`.
void attachControls(Context& ctx, const SidePanels& panels, DisplayObject& block);
/// The two spike walls and their two flash images, with static sensor bodies and no rules yet.
SpikeWalls createSpikeWalls(Context& ctx, View& view);
/// The special sensor `spikeWall5` above the screen that swallows the lift pair; never drawn.
DisplayObject& createSpecialSensor(Context& ctx, View& view);
/// The player block `greenBlock` at (x, y): a dynamic solid square falling at three times gravity.
DisplayObject& createPlayerBlock(Context& ctx, View& view, float x, float y);
/// The body of a spike, 15 by 15 and pointing up at rotation 0: a triangle sensor, light and
/// bouncy.
BodyDef spikeBody(BodyType type);
/// Attaches (again) the player block's body: dynamic, solid, density 1, friction 10, bounce 0.
void attachPlayerBody(Context& ctx, DisplayObject& block);

}  // namespace drift
