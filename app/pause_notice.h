#pragma once
#include <memory>

#include "scene/overlay.h"

namespace drift {

class Fonts;

/// The one pause, over a level, whatever paused it (Esc, P or a controller's Start, the window
/// minimised or left): "paused: tap or press a key to go on, Esc for the menu". The game stands
/// still under it. A touch that comes down only closes it and pushes nothing; what the keys do the
/// game decides (any key goes on, Esc leaves for the menu). Not part of any scene, and not traced,
/// so a run looks the same whether or not it was ever paused.
std::unique_ptr<Overlay> makePauseNotice(const Fonts& fonts);

/// "press Esc again to quit", over the menu after its first Esc. The menu goes on under it: a
/// touch reaches the menu as if it were not there (and the game closes the notice); the next Esc
/// quits.
std::unique_ptr<Overlay> makeQuitNotice(const Fonts& fonts);

/// The notices' texts, as the player reads them.
inline constexpr const char* pauseTitle = "paused:";
inline constexpr const char* pauseHelp = "tap or press a key to go on, Esc for the menu";
inline constexpr const char* quitText = "press Esc again to quit";

}  // namespace drift
