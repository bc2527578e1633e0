/*
 * Stores object tags and finds them again from an object's user data, which holds the address of
 * the stored tags as an integer.
 */
#include "level/object_tags.h"

#include "runtime/display.h"

namespace drift {

void LevelTags::tag(DisplayObject& object, ObjectTags tags) {
    tags_.push_back(std::move(tags));
    object.userData = reinterpret_cast<std::uintptr_t>(&tags_.back());
}

const ObjectTags& LevelTags::of(std::uintptr_t userData) {
    static const ObjectTags none;
    // A non-zero value must come from tag() on a LevelTags that still exists.
    return userData ? *reinterpret_cast<const ObjectTags*>(userData) : none;
}

Drift driftOf(const std::optional<std::string>& direction) {
    if (!direction) return Drift::None;
    // The match is exact: "down" gives None, just as an absent direction does.
    return *direction == "Down" ? Drift::Down : *direction == "Up" ? Drift::Up : Drift::None;
}

}  // namespace drift
