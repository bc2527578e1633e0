#pragma once

namespace drift {

/// Sine of x (radians), the same bits on every compiler, CPU and C library: the argument is
/// reduced exactly with double and integer arithmetic and a fixed polynomial is evaluated in
/// double, in a fixed order, without fused multiply-adds. Within 0.51 ulp of the true value for
/// every finite x. Infinity and NaN give the one quiet NaN 0x7fc00000.
float detSin(float x);
/// Cosine of x (radians), with the same guarantees as detSin.
float detCos(float x);
/// Both at once, with one reduction; exactly detSin(x) and detCos(x).
void detSinCos(float x, float* sine, float* cosine);

}  // namespace drift

// The same functions also stand in for the C library's sinf, cosf and sincosf in every program of
// the project, so that Box2D's rotations (which call those three) get these bits too: statically
// linked code binds to them at link time, and a shared libbox2d binds to the program's definitions
// before libm's. They are declared by <cmath>; nothing needs to call them by these names.
