#include "platform/peak_limiter.h"

#include <algorithm>
#include <cmath>

namespace drift {

PeakLimiter::PeakLimiter(int sampleRate, float ceiling, float releaseMs)
    : ceiling_(ceiling),
      releasePerFrame_(std::exp(-1000.0f / (std::max(releaseMs, 1.0f) * static_cast<float>(std::max(sampleRate, 1))))) {
}

void PeakLimiter::process(float* samples, int frames, int channels) {
    for (int frame = 0; frame < frames; ++frame) {
        float* at = samples + static_cast<long>(frame) * channels;
        float peak = 0;
        for (int c = 0; c < channels; ++c) peak = std::max(peak, std::fabs(at[c]));
        // The envelope never falls below the frame's own peak, so the gain below always brings
        // that peak to the ceiling or under it.
        envelope_ = std::max(peak, envelope_ * releasePerFrame_);
        if (envelope_ <= ceiling_) continue;
        const float gain = ceiling_ / envelope_;
        for (int c = 0; c < channels; ++c) at[c] *= gain;
    }
}

}  // namespace drift
