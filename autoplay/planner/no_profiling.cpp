// Box2D times every step of the world for its profile, which the game never reads: two clock
// reads for each of a step's phases, a tenth of the search's time here. The search program gives
// Box2D a timer that reads no clock. Box2D calls its timer through the dynamic linker, so these
// definitions stand in for the library's own in this program only; nothing the physics computes
// depends on them.
#include <box2d/b2_timer.h>

b2Timer::b2Timer() : m_start_sec(0), m_start_usec(0) {}

void b2Timer::Reset() {}

float b2Timer::GetMilliseconds() const {
    return 0.0f;
}
