#pragma once
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "level/level_data.h"

namespace drift {

class DisplayObject;

/// Which way an object drifts: the wall that swallows it.
enum class Drift { None, Down, Up };

/// What the level's contact rules know of an object beyond its name, kept by the level and reached
/// through the object's user data. Tags are set when the object is built and never change, so the
/// tags a contact reads are the tags the object had when the contact began.
struct ObjectTags {
    std::optional<std::string> identity;  ///< the record's myName: what triggers are recognised by
    Drift drift = Drift::None;
    bool progressStep = false;  ///< counts one percent when swallowed (the record's isEven)
    bool player = false;
    bool hazard = false;       ///< kills the player block on contact: its kind's hazard flag
    std::optional<Wall> wall;  ///< a spike wall itself (not its flash)
    bool liftPair = false;     ///< turned by the lift switch, swallowed by the special sensor
    bool hidden = false;       ///< never drawn, not even when its batch is revealed
};

/// The tags of one level's objects. Each object tagged carries a handle on its tags as its user
/// data; an object without tags reads as tags with nothing set.
class LevelTags {
public:
    /// Keeps the tags and hands the object a handle on them.
    void tag(DisplayObject& object, ObjectTags tags);
    /// The tags behind an object's user data.
    static const ObjectTags& of(std::uintptr_t userData);

private:
    std::deque<ObjectTags> tags_;  // a deque keeps every element in place as it grows
};

/// The drift direction of a record, as its field gives it.
Drift driftOf(const std::optional<std::string>& direction);

}  // namespace drift
