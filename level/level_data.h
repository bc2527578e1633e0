#pragma once
#include <optional>
#include <string>
#include <vector>

#include "level/level_record.h"
#include "scene/routes.h"
#include "runtime/physics.h"

namespace drift {

/// The files of a level folder.
inline constexpr const char* levelFileName = "level.json";        ///< player, finish line, roles, exits
inline constexpr const char* layoutFileName = "layout.json";      ///< the records, in creation order
inline constexpr const char* kindsFileName = "kinds.json";        ///< the kinds and their parameters
inline constexpr const char* triggersFileName = "triggers.json";  ///< the trigger chain

/// One kind of level object with the parameters every object of the kind shares (kinds.json).
struct LevelKind {
    std::string kind;
    std::string image;  ///< file under assets/, or the full path of one in the level's folder
    ShapeKind shape = ShapeKind::Box;
    std::vector<Vec2> vertices;        ///< Polygon: content units about the centre, before rotation
    std::optional<int> width, height;  ///< a size every object of the kind has (a polygon's is fixed)
    float density = 1;                 ///< unless the record gives its own
    float friction = 0;
    float bounce = 0;
    bool hazard = false;  ///< kills the player block; always a sensor, inactive while waiting
};

/// The spike wall that recognises a trigger.
enum class Wall { Bottom, Top };

/// One stage of the level (triggers.json): the trigger whose swallowing wakes the batch named
/// after it. Which objects the batch holds is said by the records' `batch` field.
struct TriggerRow {
    std::string trigger;          ///< identity (myName) of the trigger object, and the batch's name
    Wall wall = Wall::Bottom;     ///< the wall whose rule recognises it
    bool recordsAndArms = false;  ///< stores the trigger in `myCollision` and arms 10 ms later
    bool armsFinishLine = false;  ///< also reveals and arms the finish line
};

/// The records that the rules treat apart, by name (level.json's "roles").
struct LevelRoles {
    /// The lift: touching the switch turns the gravity scale of the pair; the special sensor
    /// swallows the pair. Absent in a level without one.
    struct Lift {
        std::string switchName;
        std::vector<std::string> pair;
        float risingGravityScale = 0;
    };
    std::optional<Lift> lift;
    std::vector<std::string> hidden;  ///< never drawn, not even when their batch is revealed
};

/// Where an attempt of one play mode goes when it ends (level.json's "exits", which name the
/// routes as the route table does).
struct LevelExits {
    Route died = Route::Menu;
    Route completed = Route::Menu;
};

/// A level as its folder gives it: records in creation order, kinds, triggers, roles, exits and the
/// places of the parts the arena adds for it.
struct LevelData {
    std::string folder;
    std::vector<LevelRecord> records;
    std::vector<LevelKind> kinds;
    std::vector<TriggerRow> triggers;  ///< in chain order
    LevelRoles roles;
    LevelExits normalExits, blindExits;
    Vec2 playerStart;
    Vec2 finishLine;
    float finishLineGravityScale = 0;

    /// The kind of that name; null for an unknown one.
    const LevelKind* findKind(const std::string& kind) const;
    /// The row whose trigger is `identity` and that `wall` recognises; null when there is none (a
    /// trigger that passes through the other wall does nothing there).
    const TriggerRow* findTrigger(const std::string& identity, Wall wall) const;
    /// The row of that trigger at either wall; null when there is none.
    const TriggerRow* findTrigger(const std::string& identity) const;
    /// The density of the object a record makes: its own, or its kind's.
    float density(const LevelRecord& record) const;
};

}  // namespace drift
