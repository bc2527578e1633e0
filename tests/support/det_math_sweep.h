#pragma once
// The sweep whose hash pins the bits of detSin and detCos: every build, native or web, must give
// the same hash.
#include <cstdint>
#include <cstring>

#include "platform/det_math.h"

namespace drift::testing {

/// FNV-1a over the bits of detSin(x) and detCos(x) for 2^22 inputs: 2^21 spread over every bit
/// pattern (the non-finite ones skipped), and every multiple of 2^-14 in [-64, 64), where the
/// game's angles live.
inline uint64_t detMathSweepHash() {
    uint64_t hash = 0xcbf29ce484222325u;
    auto mix = [&hash](float value) {
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        for (int i = 0; i < 4; ++i) {
            hash ^= (bits >> (8 * i)) & 0xffu;
            hash *= 0x100000001b3u;
        }
    };
    auto visit = [&mix](float x) {
        mix(detSin(x));
        mix(detCos(x));
    };
    for (uint32_t i = 0; i < (1u << 21); ++i) {
        const uint32_t bits = i * 0x9e3779b1u;
        if ((bits & 0x7f800000u) == 0x7f800000u) continue;
        float x;
        std::memcpy(&x, &bits, sizeof x);
        visit(x);
    }
    for (int32_t i = -(1 << 20); i < (1 << 20); ++i) visit(static_cast<float>(i) * 0x1p-14f);
    return hash;
}

}  // namespace drift::testing
