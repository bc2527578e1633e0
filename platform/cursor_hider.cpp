#include "platform/cursor_hider.h"

namespace drift {

void CursorHider::setInPlay(bool inPlay, uint32_t nowMs) {
    if (inPlay && !inPlay_) restingSinceMs_ = nowMs;
    inPlay_ = inPlay;
}

void CursorHider::moved(uint32_t nowMs, bool overContent) {
    restingSinceMs_ = nowMs;
    overContent_ = overContent;
}

bool CursorHider::visible(uint32_t nowMs) const {
    // Unsigned subtraction stays right across a wrap of the millisecond counter.
    return !inPlay_ || !overContent_ || nowMs - restingSinceMs_ < hideAfterMs;
}

}  // namespace drift
