// Sine and cosine that give the same bits everywhere. C libraries differ in the last bit of sinf
// and cosf on a small share of inputs, and glibc even picks a different variant at run
// time on CPUs with fused multiply-add; Box2D turns every body's angle into a rotation with these
// functions on every step, so one bit apart is enough for two builds to play different games.
//
// Everything here is plain IEEE double and integer arithmetic in a fixed order. This file is
// compiled with -ffp-contract=off and without built-in math, and it includes no math header, so
// no compiler can fuse, reorder or fold any of it, nor turn a call into a library call.
#include "platform/det_math.h"

#include <cstdint>
#include <cstring>

namespace drift {
namespace {

// pi/2 split into three parts: the first two have 33 significant bits, so k times either is exact
// for |k| < 2^20; the third carries the rest.
constexpr double piOver2Part1 = 0x1.921fb544p+0;
constexpr double piOver2Part2 = 0x1.0b4611a6p-34;
constexpr double piOver2Part3 = 0x1.3198a2e037073p-69;
constexpr double piOver2 = 0x1.921fb54442d18p+0;
constexpr double twoOverPi = 0x1.45f306dc9c883p-1;
constexpr double piOver4 = 0x1.921fb54442d18p-1;
constexpr double roundingShift = 0x1.8p52;

// Below this |x| the quadrant fits in 20 bits and the three-part reduction above is exact enough.
constexpr float smallArgument = 0x1p20f;

// The first 320 bits of the fraction of 2/pi, most significant first: enough for the largest float.
constexpr uint32_t twoOverPiBits[] = {0xa2f9836e, 0x4e441529, 0xfc2757d1, 0xf534ddc0, 0xdb629599,
                                      0x3c439041, 0xfe5163ab, 0xdebbc561, 0xb7246e3a, 0x424dd2e0};

// x = quadrant * pi/2 + r, with |r| at most a hair above pi/4.
struct Reduced {
    double r;
    unsigned quadrant;
};

double powerOfTwo(int exponent) {
    const uint64_t bits = static_cast<uint64_t>(exponent + 1023) << 52;
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// A 160-bit unsigned integer in five 32-bit limbs, least significant first.
struct Wide {
    uint32_t limb[5] = {0, 0, 0, 0, 0};

    bool bit(int n) const { return (limb[n / 32] >> (n % 32)) & 1u; }
    void addBit(int n) {
        uint64_t carry = uint64_t{1} << (n % 32);
        for (int i = n / 32; i < 5 && carry; ++i) {
            const uint64_t sum = uint64_t{limb[i]} + carry;
            limb[i] = static_cast<uint32_t>(sum);
            carry = sum >> 32;
        }
    }
    void keepBelow(int n) {
        for (int i = 0; i < 5; ++i) {
            const int low = i * 32;
            if (low >= n) limb[i] = 0;
            else if (n - low < 32) limb[i] &= (uint32_t{1} << (n - low)) - 1;
        }
    }
    // this = 2^n - this, for this < 2^n.
    void complementBelow(int n) {
        Wide power;
        power.addBit(n);
        int64_t borrow = 0;
        for (int i = 0; i < 5; ++i) {
            const int64_t difference = int64_t{power.limb[i]} - int64_t{limb[i]} - borrow;
            borrow = difference < 0 ? 1 : 0;
            limb[i] = static_cast<uint32_t>(difference + (borrow << 32));
        }
    }
    // The value times 2^-shift, rounded once per limb from the top down.
    double scaled(int shift) const {
        double sum = 0;
        for (int i = 4; i >= 0; --i) sum += static_cast<double>(limb[i]) * powerOfTwo(32 * i - shift);
        return sum;
    }
};

// Exact reduction for |x| >= 2^20: x = m * 2^e with a 24-bit integer m, and x * 2/pi modulo 4 needs
// only the bits of 2/pi from weight 2^(2-e) down, since every earlier bit adds a multiple of 4.
// 128 of them are multiplied by m exactly; even the float closest to a multiple of pi/2 keeps more
// than 60 good bits of its remainder.
Reduced reduceLarge(uint32_t magnitudeBits) {
    const uint64_t mantissa = (magnitudeBits & 0x7fffffu) | 0x800000u;
    const int exponent = static_cast<int>(magnitudeBits >> 23) - 150;
    const int skipped = exponent > 2 ? exponent - 2 : 0;
    const int word = skipped / 32, offset = skipped % 32;
    uint32_t window[4];  // bits skipped+1 .. skipped+128 of 2/pi, most significant first
    for (int i = 0; i < 4; ++i) {
        const uint32_t high = twoOverPiBits[word + i];
        const uint32_t low = twoOverPiBits[word + i + 1];
        window[i] = offset == 0 ? high : (high << offset) | (low >> (32 - offset));
    }
    Wide product;
    uint64_t carry = 0;
    for (int i = 3; i >= 0; --i) {
        const uint64_t term = mantissa * window[i] + carry;
        product.limb[3 - i] = static_cast<uint32_t>(term);
        carry = term >> 32;
    }
    product.limb[4] = static_cast<uint32_t>(carry);

    // x * 2/pi = product * 2^-point (mod 4); round it to the nearest quadrant.
    const int point = 128 - (exponent - skipped);
    product.addBit(point - 1);
    const unsigned quadrant = (product.bit(point) ? 1u : 0u) | (product.bit(point + 1) ? 2u : 0u);
    product.keepBelow(point);
    // What is left is fraction + 1/2 in units of 2^-point.
    double fraction;
    if (product.bit(point - 1)) {
        product.keepBelow(point - 1);
        fraction = product.scaled(point);
    } else {
        product.complementBelow(point - 1);
        fraction = -product.scaled(point);
    }
    return {fraction * piOver2, quadrant};
}

// Caller guarantees x is finite.
Reduced reduce(float x) {
    uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    const uint32_t magnitudeBits = bits & 0x7fffffffu;
    float magnitude;
    std::memcpy(&magnitude, &magnitudeBits, sizeof magnitude);
    const double xd = x;
    if (magnitude <= piOver4) return {xd, 0};
    if (magnitude < smallArgument) {
        // Adding 1.5 * 2^52 rounds to the nearest integer, which lands in the low bits.
        const double shifted = xd * twoOverPi + roundingShift;
        uint64_t shiftedBits;
        std::memcpy(&shiftedBits, &shifted, sizeof shiftedBits);
        const double k = shifted - roundingShift;
        const double r = ((xd - k * piOver2Part1) - k * piOver2Part2) - k * piOver2Part3;
        return {r, static_cast<unsigned>(shiftedBits & 3u)};
    }
    const Reduced positive = reduceLarge(magnitudeBits);
    if (bits >> 31) return {-positive.r, (4u - positive.quadrant) & 3u};
    return positive;
}

// Taylor series on |r| <= pi/4 + a hair: the first term left out is below 2^-44 of the result. The
// polynomials in z = r^2 are evaluated in pairs of terms (Estrin's scheme), which halves the chain
// of dependent operations against Horner's; the order is still fixed.
double sinKernel(double r) {
    const double z = r * r, z2 = z * z, z4 = z2 * z2;
    const double low = (-1.0 / 6 + z * (1.0 / 120)) + z2 * (-1.0 / 5040 + z * (1.0 / 362880));
    const double high = -1.0 / 39916800 + z * (1.0 / 6227020800.0);
    return r + (r * z) * (low + z4 * high);
}

double cosKernel(double r) {
    const double z = r * r, z2 = z * z, z4 = z2 * z2;
    const double low = (-1.0 / 2 + z * (1.0 / 24)) + z2 * (-1.0 / 720 + z * (1.0 / 40320));
    const double high = (-1.0 / 3628800 + z * (1.0 / 479001600.0)) + z2 * (-1.0 / 87178291200.0);
    return 1.0 + z * (low + z4 * high);
}

bool isFinite(float x) {
    uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return (bits & 0x7f800000u) != 0x7f800000u;
}

float quietNaN() {
    const uint32_t bits = 0x7fc00000u;
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// sin(quadrant * pi/2 + r)
double sineAt(unsigned quadrant, double r) {
    switch (quadrant & 3u) {
        case 0: return sinKernel(r);
        case 1: return cosKernel(r);
        case 2: return -sinKernel(r);
        default: return -cosKernel(r);
    }
}

}  // namespace

float detSin(float x) {
    if (!isFinite(x)) return quietNaN();
    if (x == 0) return x;  // keeps the sign of zero
    const Reduced reduced = reduce(x);
    return static_cast<float>(sineAt(reduced.quadrant, reduced.r));
}

float detCos(float x) {
    if (!isFinite(x)) return quietNaN();
    const Reduced reduced = reduce(x);
    return static_cast<float>(sineAt(reduced.quadrant + 1, reduced.r));  // cos x = sin(x + pi/2)
}

void detSinCos(float x, float* sine, float* cosine) {
    if (!isFinite(x)) {
        *sine = *cosine = quietNaN();
        return;
    }
    const Reduced reduced = reduce(x);
    const double s = sinKernel(reduced.r), c = cosKernel(reduced.r);
    const double byQuadrant[4] = {s, c, -s, -c};
    *sine = x == 0 ? x : static_cast<float>(byQuadrant[reduced.quadrant & 3u]);
    *cosine = static_cast<float>(byQuadrant[(reduced.quadrant + 1) & 3u]);
}

}  // namespace drift
