// The game's sine and cosine under the C library's names, for a build whose Box2D was compiled
// elsewhere and calls sinf, cosf and sincosf (the installed libbox2d, the web build's): statically
// linked code binds to these at link time, and a shared libbox2d binds to the program's definitions
// before libm's. They then stand in for the C library's everywhere in the process, which holds
// because they are within 0.51 ulp of the true value. A build that compiles Box2D itself leaves
// this file out and calls the game's functions by name instead (platform/box2d_math.h).
#include "platform/det_math.h"

extern "C" {
float sinf(float x) {
    return drift::detSin(x);
}
float cosf(float x) {
    return drift::detCos(x);
}
void sincosf(float x, float* sine, float* cosine) {
    drift::detSinCos(x, sine, cosine);
}
}
