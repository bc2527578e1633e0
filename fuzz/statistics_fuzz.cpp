// The statistics store driven through a sequence of attempts and screen visits over fuzzed files:
// nothing crashes, and every file the store writes holds a number it can read back.
//
// Input: the nine files' first contents, each ended by a 0 byte, then one byte per step.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/documents.h"
#include "stats/leading_number.h"
#include "stats/statistics_files.h"
#include "stats/statistics_store.h"

namespace {

// Every file exists; the ones listed (or all of them) hold a finite number.
void checkFiles(const drift::Documents& documents, drift::PlayMode mode,
                std::initializer_list<drift::Statistic> numbers, bool allNumbers = false) {
    for (const drift::StatisticsFile& row : drift::statisticsFiles()) {
        const std::optional<std::string> text = documents.readText(drift::statisticsFileName(mode, row.statistic));
        if (!text) std::abort();
        bool listed = allNumbers;
        for (drift::Statistic s : numbers) listed = listed || s == row.statistic;
        if (listed && !drift::leadingNumber(*text)) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    drift::Documents documents("fuzz", nullptr, drift::Documents::Storage::Memory);
    const drift::PlayMode mode = !input.empty() && (input[0] & 1) ? drift::PlayMode::Blind : drift::PlayMode::Normal;
    if (!input.empty()) input.remove_prefix(1);
    for (const drift::StatisticsFile& row : drift::statisticsFiles()) {
        const std::size_t end = input.find('\0');
        if (end == std::string_view::npos) break;
        // A first byte of 0x01 leaves the file missing.
        if (!(end == 1 && input[0] == '\x01'))
            documents.replace(drift::statisticsFileName(mode, row.statistic), std::string(input.substr(0, end)));
        input.remove_prefix(end + 1);
    }

    // What each file held before the game touched it.
    std::vector<std::optional<std::string>> initial;
    for (const drift::StatisticsFile& row : drift::statisticsFiles())
        initial.push_back(documents.readText(drift::statisticsFileName(mode, row.statistic)));

    drift::AttemptValues attempt;
    drift::StatisticsStore store(documents, mode, attempt);
    bool inLevel = false;
    for (const char step : input) {
        switch (static_cast<unsigned char>(step) % 5) {
            case 0:
                store.startAttempt();
                inLevel = true;
                checkFiles(documents, mode,
                           {drift::Statistic::CurrentAttempt, drift::Statistic::TotalAttempt,
                            drift::Statistic::CurrentPercent});
                break;
            case 1:
                if (!inLevel) break;
                attempt.currentPercent += 1 + static_cast<unsigned char>(step) / 5;
                store.progress();
                break;
            case 2:
                if (!inLevel) break;
                store.completion();
                break;
            case 3:
                if (!inLevel) break;
                store.leaveLevel();
                inLevel = false;
                break;
            case 4:
                if (inLevel) break;
                if ((static_cast<unsigned char>(step) / 5) & 1) {
                    // Read as text, a file that holds no number stays as it is: only a missing
                    // one gets its 0.
                    store.statisticsScreenLoad(true);
                    checkFiles(documents, mode, {});
                } else {
                    store.statisticsScreenLoad(false);
                    checkFiles(documents, mode, {}, true);
                }
                break;
        }
    }
    // Whatever the store wrote is a number it reads back: never "inf", "nan" or a torn text.
    for (std::size_t i = 0; i < drift::statisticsFiles().size(); ++i) {
        const std::optional<std::string> text =
            documents.readText(drift::statisticsFileName(mode, drift::statisticsFiles()[i].statistic));
        if (text && text != initial[i] && !drift::leadingNumber(*text)) std::abort();
    }
    return 0;
}
