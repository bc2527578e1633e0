/*
 * Moves objects along straight lines by working out each position afresh from start, target and
 * elapsed time, so uneven calls to advance() add up no error.
 */
#include "runtime/tweens.h"

#include <algorithm>

#include "runtime/display.h"
#include "runtime/physics.h"

namespace drift {

void Tweens::moveTo(DisplayObject& object, float x, float y, int durationMs, int64_t nowMs) {
    // Keeps at most one glide per object; the new one starts from wherever the old one had brought
    // it.
    cancel(object);
    // At least 1 ms, because advance() divides by the duration.
    tweens_.push_back(Tween{&object, object.x, object.y, x, y, nowMs, std::max(durationMs, 1)});
}

void Tweens::advance(int64_t nowMs) {
    for (auto it = tweens_.begin(); it != tweens_.end();) {
        Tween& tween = *it;
        // A 500 ms glide from x = 100 to 200, seen 250 ms after its start, has progress 0.5 and
        // gives x = 150.
        const float progress = std::min(1.0f, static_cast<float>(nowMs - tween.startMs) / tween.durationMs);
        const float x = tween.fromX + (tween.toX - tween.fromX) * progress;
        const float y = tween.fromY + (tween.toY - tween.fromY) * progress;
        if (physics_ && physics_->hasBody(*tween.object)) physics_->moveTo(*tween.object, x, y);
        else {
            tween.object->x = x;
            tween.object->y = y;
        }
        if (progress >= 1.0f) it = tweens_.erase(it);
        else ++it;
    }
}

void Tweens::cancel(const DisplayObject& object) {
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [&](const Tween& t) { return t.object == &object; }),
                  tweens_.end());
}

bool Tweens::isGliding(const DisplayObject& object) const {
    return std::any_of(tweens_.begin(), tweens_.end(), [&](const Tween& t) { return t.object == &object; });
}

}  // namespace drift
