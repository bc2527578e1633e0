#pragma once
#include <string>
#include <vector>

namespace drift {

/// The spike wall whose rule recognises a trigger.
enum class Wall { Bottom, Top };

/// One stage of the level: the trigger object whose swallowing wakes a batch, and that batch.
struct TriggerRow {
    std::string trigger;                 ///< name (and identity) of the trigger object
    Wall wall;                           ///< the wall whose rule recognises it
    bool recordsAndArms;                 ///< stores the name in `myCollision` and arms 10 ms later
    std::vector<std::string> platforms;  ///< platforms and circles revealed (made solid and woken)
    std::vector<std::string> hazards;    ///< hazards woken, and made active by the arming step
    bool armsFinishLine;                 ///< the last stage also reveals and arms `finishLine`
    int progressSteps;                   ///< objects of the batch marked `isEven`
};

/// The 24 stages in chain order: every row's trigger belongs to the batch of an earlier row, the
/// first one's to the opening batch.
const std::vector<TriggerRow>& triggerTable();

/// The row whose trigger is `name` and that `wall` recognises; nullptr when there is none (a
/// trigger that passes through the other wall does nothing there).
const TriggerRow* findTrigger(const std::string& name, Wall wall);

/// The name of a level object: the kind's name followed by its number, the bare kind name for
/// number 1 (`blueWall`, `orangeTriangle`, `cheaterBlock`).
std::string levelObjectName(const std::string& kind, int number);

}  // namespace drift
