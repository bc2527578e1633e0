#pragma once
#include <optional>
#include <string>

namespace drift {

/// One level object as the layout file gives it: what the level scene builds the object from.
/// Sizes and places are in content units (centre of the object, y downwards), rotation in degrees
/// clockwise.
struct LevelRecord {
    std::string name, kind;  ///< kind: one of the level's kinds
    int width = 0, height = 0, x = 0, y = 0, rotation = 0;
    std::optional<std::string> direction;  ///< "Down", "Up" or absent (the lift pair)
    bool isEven = false;                   ///< a progress step
    std::optional<std::string> myName;     ///< identity the contact rules compare; equals name
    bool visible = true;                   ///< as created in the normal play mode
    double gravityScale = 0;
    std::optional<double> density;  ///< the body's own density; absent: the kind's
    bool waiting = false;           ///< state: waiting (true) or running
    std::string batch;              ///< "opening" or the name of the trigger that wakes it
};

}  // namespace drift
