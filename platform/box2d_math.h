#pragma once

// Included ahead of everything else in each of Box2D's sources and in every file of the game that
// can see Box2D's headers, when the game compiles Box2D itself: Box2D makes every rotation with
// sinf and cosf (b2Rot, inline in its headers), and these macros make those calls the game's own
// sine and cosine by name. The C library's sinf and cosf stay the C library's for everyone else in
// the process. The math headers come first, so their declarations are read before the macros
// exist; a later include of them does nothing.
#include <math.h>

#include <cmath>

#include "platform/det_math.h"

#define sinf(x) ::drift::detSin(x)
#define cosf(x) ::drift::detCos(x)
