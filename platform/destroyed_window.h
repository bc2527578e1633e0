#pragma once

struct SDL_Window;

namespace drift {

/// A window can be destroyed by another program, rather than closed through the window manager.
/// Every later request on it then fails, and on X11 the default handler of such errors ends the
/// process at once, with status 1 and without saving. Once the window is watched, errors about it
/// are taken instead as word that it is gone, so that the game quits the usual way.
void watchForDestruction(SDL_Window* window);

/// True once the watched window was destroyed from outside.
bool destroyedFromOutside();

}  // namespace drift
