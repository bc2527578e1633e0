#pragma once
#include "stats/play_mode.h"
#include "stats/saved_statistics.h"
#include "stats/statistics_store.h"

namespace drift {

class Documents;

/// The one owner of the game's statistics for the whole run: a store for each play mode and the
/// attempt's working values, which both modes share. Every scene reaches it through its context.
class Statistics {
public:
    explicit Statistics(Documents& documents)
        : normal_(documents, PlayMode::Normal, attempt_), blind_(documents, PlayMode::Blind, attempt_) {}
    Statistics(const Statistics&) = delete;
    Statistics& operator=(const Statistics&) = delete;

    StatisticsStore& of(PlayMode mode) { return mode == PlayMode::Blind ? blind_ : normal_; }
    const StatisticsStore& of(PlayMode mode) const { return mode == PlayMode::Blind ? blind_ : normal_; }
    /// currentAttempt and currentPercent, shared by both modes; each level visit sets them anew.
    AttemptValues& attempt() { return attempt_; }
    const AttemptValues& attempt() const { return attempt_; }

private:
    AttemptValues attempt_;
    StatisticsStore normal_, blind_;
};

}  // namespace drift
