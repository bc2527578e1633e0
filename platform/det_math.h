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

// Box2D's rotations must get these bits too. A build that compiles Box2D itself has it call them by
// name (platform/box2d_math.h); a build that links a Box2D compiled elsewhere gives them the C
// library's names as well (platform/det_math_c_names.cpp).
