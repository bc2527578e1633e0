// The layout file and its checker: any bytes either give records that the checker judges, or are
// refused with a LayoutError; nothing else escapes, crashes or runs away with memory.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "level/layout_checker.h"
#include "level/layout_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const std::vector<drift::LevelRecord> records = drift::parseLayoutRecords(text, "fuzz.json");
        const std::vector<std::string> violations = drift::checkLayout(records);
        for (const drift::LevelRecord& record : records) drift::layoutBox(record);
        (void)violations;
    } catch (const drift::LayoutError&) {
    }
    return 0;
}
