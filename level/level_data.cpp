/*
 * Looks up kinds and triggers by linear search, where the first match wins and null means there is
 * none.
 */
#include "level/level_data.h"

namespace drift {

const LevelKind* LevelData::findKind(const std::string& kind) const {
    for (const LevelKind& k : kinds)
        if (k.kind == kind) return &k;
    return nullptr;
}

const TriggerRow* LevelData::findTrigger(const std::string& identity, Wall wall) const {
    for (const TriggerRow& row : triggers)
        if (row.trigger == identity && row.wall == wall) return &row;
    return nullptr;
}

// If a trigger has rows for both walls, the bottom one is returned.
const TriggerRow* LevelData::findTrigger(const std::string& identity) const {
    if (const TriggerRow* row = findTrigger(identity, Wall::Bottom)) return row;
    return findTrigger(identity, Wall::Top);
}

float LevelData::density(const LevelRecord& record) const {
    if (record.density) return static_cast<float>(*record.density);
    const LevelKind* kind = findKind(record.kind);
    // An unknown kind gives density 1.
    return kind ? kind->density : 1.0f;
}

}  // namespace drift
