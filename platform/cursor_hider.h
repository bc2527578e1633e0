#pragma once
#include <cstdint>

namespace drift {

/// Decides when the mouse cursor shows. During play it would stand in the way of the content, so it
/// hides over the content area once the mouse has rested for a second (counted from the last
/// motion, or from the start of play); any motion shows it again at once, and outside play it
/// always shows. Times are wall-clock milliseconds from any fixed start; they may wrap around.
class CursorHider {
public:
    static constexpr uint32_t hideAfterMs = 1000;

    /// Whether the game is in play from nowMs on.
    void setInPlay(bool inPlay, uint32_t nowMs);
    /// The mouse moved at nowMs, to a place over the content area or not.
    void moved(uint32_t nowMs, bool overContent);
    /// Whether the cursor shows at nowMs.
    bool visible(uint32_t nowMs) const;

private:
    bool inPlay_ = false;
    bool overContent_ = true;
    uint32_t restingSinceMs_ = 0;
};

}  // namespace drift
