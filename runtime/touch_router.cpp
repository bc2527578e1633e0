/*
 * Offers each event of the current touch to the view's objects from last to first, then looks
 * separately for a tap target. The down event records the scene entry and the tap candidate; later
 * events count only for that same entry, and the lift clears both.
 */
#include "runtime/touch_router.h"

namespace drift {

namespace {
bool takes(const DisplayObject& object, float x, float y) {
    return object.visible && !object.removed && object.contains(x, y);
}
}  // namespace

TouchOutcome TouchRouter::deliver(View& view, uint64_t entry, const TouchEvent& event,
                                  const std::function<bool()>& accepting) {
    TouchOutcome outcome;
    if (event.phase == TouchPhase::Began) {
        touchDown_ = true;
        touchEntry_ = entry;
    } else if (!touchDown_ || touchEntry_ != entry) {
        // A touch that went down elsewhere: in an earlier scene, or while none took touches.
        if (event.phase == TouchPhase::Ended) forget();
        return outcome;
    }
    const auto& objects = view.objects();
    for (auto it = objects.rbegin(); it != objects.rend() && accepting(); ++it) {
        DisplayObject& object = **it;
        if (!object.onTouch || !takes(object, event.x, event.y)) continue;
        // The copy keeps the handler alive if the call replaces or clears object.onTouch.
        auto handler = object.onTouch;
        if (handler(event)) {
            outcome.target = object.name;
            break;
        }
    }

    DisplayObject* tapObject = nullptr;
    // This search ignores whether a touch handler took the event, so an object can get both its
    // touch and its tap.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        if ((*it)->onTap && takes(**it, event.x, event.y)) {
            tapObject = it->get();
            break;
        }
    if (event.phase == TouchPhase::Began) {
        // Moves leave the candidate alone: a finger that slides off the object and back before
        // lifting still taps.
        tapCandidate_ = tapObject;
        tapEntry_ = entry;
    } else if (event.phase == TouchPhase::Ended) {
        if (tapObject && tapObject == tapCandidate_ && tapEntry_ == entry && accepting()) {
            outcome.target = tapObject->name;
            outcome.tap = true;
            auto handler = tapObject->onTap;
            handler();
        }
        tapCandidate_ = nullptr;
        touchDown_ = false;
    }
    return outcome;
}

}  // namespace drift
