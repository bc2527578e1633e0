#pragma once
#include <cstdint>
#include <vector>

namespace drift {

class DisplayObject;
class Physics;

/// Animated changes of an object's position at constant speed, advanced once a frame. While an
/// object glides, its body (if any) is carried along and kept still, so it cannot drift away.
class Tweens {
public:
    explicit Tweens(Physics* physics) : physics_(physics) {}

    /// Moves the object from where it is to (x, y) over durationMs of virtual time.
    void moveTo(DisplayObject& object, float x, float y, int durationMs, int64_t nowMs);
    /// Advances every glide to nowMs; finished glides end exactly on their target.
    void advance(int64_t nowMs);
    /// Forgets every glide of objects that are about to be destroyed.
    void cancel(const DisplayObject& object);
    bool isGliding(const DisplayObject& object) const;
    /// True while any object glides.
    bool active() const { return !tweens_.empty(); }

private:
    struct Tween {
        DisplayObject* object;
        float fromX, fromY, toX, toY;
        int64_t startMs;
        int durationMs;
    };
    Physics* physics_;
    std::vector<Tween> tweens_;
};

}  // namespace drift
