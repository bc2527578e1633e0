#pragma once
#include <functional>
#include <string>
#include <vector>

#include "runtime/ad_client.h"

namespace drift {

class VirtualClock;
class Timers;
class Trace;
class Physics;
class Audio;
class Documents;
class Statistics;
class Tweens;
class Director;
class GameState;
class Fonts;

/// The one object every scene gets instead of reaching for globals: the platform services, the
/// scene machinery and the process-wide state.
struct Context {
    VirtualClock& clock;
    Timers& timers;
    Trace& trace;
    Physics& physics;
    Audio& audio;
    Documents& documents;
    /// The statistics of both play modes, one owner for the whole run.
    Statistics& statistics;
    AdClient& ads;
    Tweens& tweens;
    Director& director;
    GameState& state;
    const Fonts& fonts;
    AdSettings adSettings;
    /// Height of the visible screen in content units (more than 320 on screens taller than 3:2).
    std::function<float()> visibleHeight;
};

}  // namespace drift
