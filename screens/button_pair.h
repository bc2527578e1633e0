#pragma once
#include <functional>
#include <string>

#include "runtime/display.h"

namespace drift {

/// A button that leads somewhere: a normal image carrying the handler and a pressed image of the
/// same size at the same place, drawn directly above it and created hidden.
struct ButtonPair {
    DisplayObject* normal = nullptr;
    DisplayObject* pressed = nullptr;

    /// Hides the pressed image again (every screen does this before it is shown).
    void reset() const { pressed->visible = false; }
};

enum class Activation {
    Tap,       ///< acts when a finger that went down on the button lifts on it
    AnyTouch,  ///< acts on every touch event that reaches the button, from the moment it comes down
};

struct ButtonImages {
    std::string normalName, normalFile;
    std::string pressedName, pressedFile;
};

/// Builds a button pair into the view. When activated it shows the pressed image, runs the
/// action (which requests the change of scene as its last step) and reports the event handled.
ButtonPair makeButtonPair(View& view, const ButtonImages& images, float width, float height, float x, float y,
                          Activation activation, std::function<void()> action);

}  // namespace drift
