// Box2D times every step of the world for its profile, which the game never reads: two clock
// reads for each phase of a step, a tenth of a headless replay's time and more of the
// autoplayer's search. Every program that links the game gives Box2D a timer that reads no clock
// instead. Box2D calls its timer through the dynamic linker (or takes it from its archive only
// when nothing defines it first), so these definitions stand in for the library's own; nothing
// the physics computes depends on them.
#include <box2d/b2_timer.h>

b2Timer::b2Timer() : m_start_sec(0), m_start_usec(0) {}

void b2Timer::Reset() {}

float b2Timer::GetMilliseconds() const {
    return 0.0f;
}
