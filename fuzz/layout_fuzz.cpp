// The layout file and the level's checker: any bytes either give records that the checker judges
// against the shipped level's kinds, triggers and roles, or are refused with a ParseError; nothing
// else escapes, crashes or runs away with memory.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "level/level_checker.h"
#include "level/level_loader.h"

namespace {
drift::LevelData& shipped() {
    static drift::LevelData level = drift::loadLevel(drift::shippedLevelDir(DRIFTBLOCK_SOURCE_DIR));
    return level;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    drift::LevelData level = shipped();
    try {
        level.records = drift::parseLayoutRecords(text, "fuzz.json");
    } catch (const drift::ParseError&) {
        return 0;
    }
    const std::vector<drift::LevelFinding> findings = drift::checkLevel(level);
    for (const drift::LevelRecord& record : level.records)
        if (const drift::LevelKind* kind = level.findKind(record.kind)) drift::layoutBox(record, kind->shape);
    (void)findings;
    (void)drift::recordLines(text);
    return 0;
}
