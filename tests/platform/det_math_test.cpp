// The project's own sine and cosine: their bits are pinned by a hash that every build must give,
// they are accurate against double precision, and Box2D's rotations really are made with them
// (not with the C library's, whose last bit depends on the library and even on the CPU).
#include <gtest/gtest.h>

#include <box2d/box2d.h>
#include <dlfcn.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "platform/det_math.h"
#include "tests/support/det_math_sweep.h"

namespace drift::testing {
namespace {

uint32_t bitsOf(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

float floatOf(uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Error of a float result in units of the last place of the float format at the true value.
double ulpError(float result, double truth) {
    int exponent;
    std::frexp(truth, &exponent);
    const double ulp = std::ldexp(1.0, std::max(exponent - 24, -149));
    return std::fabs(static_cast<double>(result) - truth) / ulp;
}

TEST(DetMath, SweepHashIsTheSameOnEveryBuild) {
    // Native GCC, native Clang and the WebAssembly build all give this value.
    EXPECT_EQ(detMathSweepHash(), 0x012d76921e9ae962u);
}

TEST(DetMath, StaysWithinHalfAnUlpAndAHairOfTheTrueValue) {
    // Spread over every finite float of both signs, plus every float near the game's angles.
    double worstSin = 0, worstCos = 0;
    float worstSinAt = 0, worstCosAt = 0;
    auto check = [&](float x) {
        const double sinError = ulpError(detSin(x), std::sin(static_cast<double>(x)));
        const double cosError = ulpError(detCos(x), std::cos(static_cast<double>(x)));
        if (sinError > worstSin) worstSin = sinError, worstSinAt = x;
        if (cosError > worstCos) worstCos = cosError, worstCosAt = x;
    };
    for (uint32_t bits = 0; bits < 0x7f800000u; bits += 2039) {
        check(floatOf(bits));
        check(floatOf(bits | 0x80000000u));
    }
    for (uint32_t bits = bitsOf(0.5f); bits < bitsOf(8.0f); bits += 61) check(floatOf(bits));
    // Measured over every 97th float: 0.500000019 ulp.
    EXPECT_LT(worstSin, 0.5001) << "at " << worstSinAt;
    EXPECT_LT(worstCos, 0.5001) << "at " << worstCosAt;
}

TEST(DetMath, SpecialValues) {
    EXPECT_EQ(bitsOf(detSin(0.0f)), bitsOf(0.0f));
    EXPECT_EQ(bitsOf(detSin(-0.0f)), bitsOf(-0.0f));
    EXPECT_EQ(detCos(0.0f), 1.0f);
    EXPECT_EQ(detCos(-0.0f), 1.0f);
    const float tiny = std::numeric_limits<float>::denorm_min();
    EXPECT_EQ(detSin(tiny), tiny);
    EXPECT_EQ(detSin(-1e-20f), -1e-20f);
    const float nonFinite[] = {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                               std::numeric_limits<float>::quiet_NaN(), floatOf(0xffc12345u)};
    for (float x : nonFinite) {
        EXPECT_EQ(bitsOf(detSin(x)), 0x7fc00000u) << x;
        EXPECT_EQ(bitsOf(detCos(x)), 0x7fc00000u) << x;
    }
    const float largest = std::numeric_limits<float>::max();
    EXPECT_NEAR(detSin(largest), std::sin(static_cast<double>(largest)), 1e-7);
    EXPECT_NEAR(detCos(largest), std::cos(static_cast<double>(largest)), 1e-7);
}

TEST(DetMath, SinCosIsSinAndCos) {
    const float inputs[] = {0.0f,       -0.0f,           0.5f,       0.7853981f, 0.7853982f,
                            1.5707964f, -2.5f,           3.1415927f, 100.0f,     -12345.678f,
                            0x1p20f,    -0x1.fffffep19f, 3e9f,       -1e30f,     floatOf(0x7f7fffffu)};
    for (float x : inputs) {
        float s = 1, c = 1;
        detSinCos(x, &s, &c);
        EXPECT_EQ(bitsOf(s), bitsOf(detSin(x))) << x;
        EXPECT_EQ(bitsOf(c), bitsOf(detCos(x))) << x;
    }
}

// Inputs where C libraries disagree, with the correctly rounded result: first every input below
// 128 where glibc's two sinf/cosf variants (picked at run time by whether the CPU fuses
// multiply-adds) disagree with each other, so that on any x86-64 machine one of the two misses
// each; then a few where musl, the web build's C library, misses. A rotation made with the C
// library's functions instead of ours fails here.
struct VariantCase {
    bool sine;
    float x;
    float rounded;
};
const VariantCase variantCases[] = {
    {false, 0x1.019c5p+6f, 0x1.fbace4p-22f},   {false, 0x1.05d696p+5f, 0x1.0439c4p-2f},
    {false, 0x1.0e1c8p+6f, -0x1.0cd986p-6f},   {false, 0x1.1475b6p+4f, -0x1.69eeep-16f},
    {false, 0x1.1475b8p+4f, -0x1.49eeep-16f},  {false, 0x1.1475bap+4f, -0x1.29eeep-16f},
    {false, 0x1.1475bcp+4f, -0x1.09eeep-16f},  {false, 0x1.78edb2p+4f, -0x1.007ed4p-8f},
    {false, 0x1.8abf54p+6f, -0x1.1469a2p-2f},  {false, 0x1.b1a47cp+6f, -0x1.a4bd4ep-6f},
    {false, 0x1.d0f4aap+5f, -0x1.a44af6p-21f}, {true, 0x1.46b80ep+6f, -0x1.b54768p-10f},
    {true, 0x1.46ba88p+6f, 0x1.89711p-11f},    {true, 0x1.52e6cp+6f, 0x1.8f6112p-4f},
    {true, 0x1.9eb0a8p+6f, 0x1.5dcc9ep-15f},   {true, 0x1.ab6152p+5f, -0x1.fa115p-7f},
    {true, 0x1.d0f4aap+6f, -0x1.a44af6p-20f},  {true, 0x1.005cc6p+0f, 0x1.af396cp-1f},
    {true, 0x1.a7f44ap+1f, -0x1.5b987p-3f},    {true, 0x1.b66bf2p+1f, -0x1.1e8192p-2f},
    {false, 0x1.8061b4p+1f, -0x1.fb16dep-1f},  {false, 0x1.80aa46p+1f, -0x1.fb3ea8p-1f},
    {false, 0x1.80e30ap+1f, -0x1.fb5d56p-1f},
};

TEST(DetMath, GivesTheCorrectlyRoundedValueWhereCLibrariesDisagree) {
    for (const VariantCase& c : variantCases) {
        for (const float sign : {1.0f, -1.0f}) {
            const float x = sign * c.x;
            const float expected = c.sine ? sign * c.rounded : c.rounded;
            EXPECT_EQ(bitsOf(c.sine ? detSin(x) : detCos(x)), bitsOf(expected)) << std::hexfloat << x;
        }
    }
}

TEST(DetMath, Box2DRotationsAreMadeWithIt) {
    // The body's constructor inside Box2D turns the angle into a rotation (a libbox2d compiled
    // elsewhere with sincosf), and SetTransform does it again; both must give our bits.
    b2World world(b2Vec2(0, 0));
    for (const VariantCase& c : variantCases) {
        for (const float x : {c.x, -c.x}) {
            b2BodyDef def;
            def.angle = x;
            b2Body* body = world.CreateBody(&def);
            EXPECT_EQ(bitsOf(body->GetTransform().q.s), bitsOf(detSin(x))) << std::hexfloat << x;
            EXPECT_EQ(bitsOf(body->GetTransform().q.c), bitsOf(detCos(x))) << std::hexfloat << x;
            body->SetTransform(b2Vec2(1, 2), 0.5f);
            body->SetTransform(b2Vec2(1, 2), x);
            EXPECT_EQ(bitsOf(body->GetTransform().q.s), bitsOf(detSin(x))) << std::hexfloat << x;
            EXPECT_EQ(bitsOf(body->GetTransform().q.c), bitsOf(detCos(x))) << std::hexfloat << x;
            world.DestroyBody(body);
        }
    }
}

// Whether this program compiled Box2D itself (which then calls the game's functions by name) or
// links one compiled elsewhere (which calls the C library's names, so the program defines them).
constexpr bool box2dBuiltIn = DRIFTBLOCK_BOX2D_BUILT_IN;

// The file that holds the code at an address, as the dynamic linker says.
std::string objectHolding(const void* address) {
    Dl_info info{};
    return dladdr(address, &info) != 0 && info.dli_fname != nullptr ? info.dli_fname : "";
}

TEST(DetMath, TheCLibraryNamesAreOursOnlyForABox2DCompiledElsewhere) {
    // Taken through pointers so that no compiler can fold the calls.
    float (*volatile sine)(float) = &sinf;
    float (*volatile cosine)(float) = &cosf;
    void (*volatile both)(float, float*, float*) = &sincosf;
    if (box2dBuiltIn) {
        // Nothing of the game replaces the C library's functions for the rest of the process.
        // (sincosf comes and goes with these two, and a sanitizer's runtime in the program
        // intercepts it, so its address says nothing here.)
        const std::string ours = objectHolding(reinterpret_cast<const void*>(&detSin));
        ASSERT_FALSE(ours.empty());
        EXPECT_NE(objectHolding(reinterpret_cast<const void*>(sine)), ours);
        EXPECT_NE(objectHolding(reinterpret_cast<const void*>(cosine)), ours);
        return;
    }
    for (const VariantCase& c : variantCases) {
        EXPECT_EQ(bitsOf(sine(c.x)), bitsOf(detSin(c.x))) << std::hexfloat << c.x;
        EXPECT_EQ(bitsOf(cosine(c.x)), bitsOf(detCos(c.x))) << std::hexfloat << c.x;
        float s = 0, co = 0;
        both(c.x, &s, &co);
        EXPECT_EQ(bitsOf(s), bitsOf(detSin(c.x))) << std::hexfloat << c.x;
        EXPECT_EQ(bitsOf(co), bitsOf(detCos(c.x))) << std::hexfloat << c.x;
    }
}

}  // namespace
}  // namespace drift::testing
