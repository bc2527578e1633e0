// One sine and cosine pair of an angle, as Box2D makes a rotation: the project's own functions
// against the C library's. Both are called through pointers, so neither is inlined or folded.
#include <benchmark/benchmark.h>

#include <dlfcn.h>

#include <vector>

#include "platform/det_math.h"

namespace drift {
namespace {

using SinCos = void (*)(float, float*, float*);

// Angles a body turns through in play, a few turns either way.
std::vector<float> angles() {
    std::vector<float> values(1024);
    for (size_t i = 0; i < values.size(); ++i) values[i] = -12.0f + 24.0f * static_cast<float>(i) / 1024.0f;
    return values;
}

void runPairs(benchmark::State& state, SinCos sinCos) {
    const std::vector<float> inputs = angles();
    size_t i = 0;
    for (auto _ : state) {
        float s, c;
        sinCos(inputs[i], &s, &c);
        benchmark::DoNotOptimize(s);
        benchmark::DoNotOptimize(c);
        i = (i + 1) & 1023;
    }
}

float (*librarySin)(float) = nullptr;
float (*libraryCos)(float) = nullptr;

void ownSeparately(float x, float* s, float* c) {
    *s = detSin(x);
    *c = detCos(x);
}
void librarySeparately(float x, float* s, float* c) {
    *s = librarySin(x);
    *c = libraryCos(x);
}

void BM_SinCosPairOwn(benchmark::State& state) {
    runPairs(state, &detSinCos);
}
BENCHMARK(BM_SinCosPairOwn);

void BM_SinfThenCosfOwn(benchmark::State& state) {
    runPairs(state, &ownSeparately);
}
BENCHMARK(BM_SinfThenCosfOwn);

void BM_SinCosPairCLibrary(benchmark::State& state) {
    // The next definition after the program is the C library's, whether or not the program
    // gives the project's functions the same names.
    auto sinCos = reinterpret_cast<SinCos>(dlsym(RTLD_NEXT, "sincosf"));
    if (!sinCos) {
        state.SkipWithError("no sincosf in the C library");
        return;
    }
    runPairs(state, sinCos);
}
BENCHMARK(BM_SinCosPairCLibrary);

void BM_SinfThenCosfCLibrary(benchmark::State& state) {
    librarySin = reinterpret_cast<float (*)(float)>(dlsym(RTLD_NEXT, "sinf"));
    libraryCos = reinterpret_cast<float (*)(float)>(dlsym(RTLD_NEXT, "cosf"));
    if (!librarySin || !libraryCos) {
        state.SkipWithError("no sinf or cosf in the C library");
        return;
    }
    runPairs(state, &librarySeparately);
}
BENCHMARK(BM_SinfThenCosfCLibrary);

}  // namespace
}  // namespace drift
