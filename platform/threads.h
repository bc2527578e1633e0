#pragma once

namespace drift {

/// Whether this build may start threads of its own. On the desktop it may, and saves and the
/// opening of the sound device go to threads beside the frames. A browser page gives the game one
/// thread, the page's, and needs no others: its files are in memory (the page stores them in the
/// background) and its sound device opens at once, so both are done on the game's thread there.
bool threadsAvailable();

}  // namespace drift
