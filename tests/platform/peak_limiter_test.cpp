// The limiter at the end of the mix: under the ceiling nothing changes; over it the mix is
// brought down at once and just enough, and recovers smoothly afterwards.
#include "platform/peak_limiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace drift {
namespace {

constexpr int rate = 44100;

// A stereo mix of sines whose sum reaches `peak`, `seconds` long.
std::vector<float> mix(float peak, float seconds) {
    const int frames = static_cast<int>(seconds * rate);
    std::vector<float> out(static_cast<size_t>(frames) * 2);
    for (int i = 0; i < frames; ++i) {
        const float t = static_cast<float>(i) / rate;
        const float v = peak * 0.5f * (std::sin(2 * 3.14159265f * 220 * t) + std::sin(2 * 3.14159265f * 330 * t));
        out[2 * i] = v;
        out[2 * i + 1] = -0.5f * v;
    }
    return out;
}

float peakOf(const std::vector<float>& samples, size_t from = 0, size_t to = SIZE_MAX) {
    float peak = 0;
    for (size_t i = from; i < std::min(to, samples.size()); ++i) peak = std::max(peak, std::fabs(samples[i]));
    return peak;
}

TEST(PeakLimiter, AMixUnderTheCeilingPassesUnchanged) {
    std::vector<float> samples = mix(0.9f, 1.0f);
    const std::vector<float> before = samples;
    PeakLimiter limiter(rate);
    limiter.process(samples.data(), static_cast<int>(samples.size() / 2), 2);
    EXPECT_EQ(samples, before);
}

TEST(PeakLimiter, NoSampleOfALouderMixPassesTheCeiling) {
    for (float loudness : {1.0f, 1.5f, 2.0f, 4.0f}) {
        SCOPED_TRACE(loudness);
        std::vector<float> samples = mix(loudness, 1.0f);
        PeakLimiter limiter(rate);
        // In buffers of the mixer's size, as SDL_mixer hands them over.
        for (size_t at = 0; at < samples.size(); at += 512 * 2)
            limiter.process(samples.data() + at, static_cast<int>(std::min<size_t>(512, (samples.size() - at) / 2)), 2);
        EXPECT_LE(peakOf(samples), limiter.ceiling() * 1.0001f);
        EXPECT_GT(peakOf(samples), limiter.ceiling() * 0.99f) << "brought down just enough";
    }
}

TEST(PeakLimiter, BothChannelsShareOneGain) {
    std::vector<float> samples = mix(2.0f, 0.2f);
    const std::vector<float> before = samples;
    PeakLimiter limiter(rate);
    limiter.process(samples.data(), static_cast<int>(samples.size() / 2), 2);
    for (size_t i = 0; i < samples.size(); i += 2)
        if (before[i] != 0) {
            ASSERT_FLOAT_EQ(samples[i + 1] / samples[i], before[i + 1] / before[i]);
        }
}

TEST(PeakLimiter, RecoversSmoothlyAfterALoudPassage) {
    // A loud tenth of a second, then a quiet passage: the gain comes back up over the release
    // time, without a jump from one frame to the next.
    std::vector<float> samples = mix(3.0f, 0.1f);
    const size_t loudEnd = samples.size();
    const std::vector<float> quiet = mix(0.5f, 2.0f);
    samples.insert(samples.end(), quiet.begin(), quiet.end());
    PeakLimiter limiter(rate, 0.95f, 150);
    limiter.process(samples.data(), static_cast<int>(samples.size() / 2), 2);
    const size_t afterOneSecond = loudEnd + 2 * rate;
    const float quietPeak = peakOf(quiet);
    EXPECT_EQ(peakOf(samples, afterOneSecond), peakOf(quiet, 2 * rate)) << "full gain again a second later";
    EXPECT_LT(peakOf(samples, loudEnd, loudEnd + 2 * rate / 10), quietPeak * 0.9f) << "still recovering just after";
    float largestStep = 0;
    for (size_t i = loudEnd + 2; i < samples.size(); i += 2) {
        const float gain = samples[i] / quiet[i - loudEnd], previous = samples[i - 2] / quiet[i - 2 - loudEnd];
        if (std::fabs(quiet[i - loudEnd]) > 0.05f && std::fabs(quiet[i - 2 - loudEnd]) > 0.05f)
            largestStep = std::max(largestStep, std::fabs(gain - previous));
    }
    EXPECT_LT(largestStep, 0.01f) << "the gain changes smoothly from frame to frame";
}

}  // namespace
}  // namespace drift
