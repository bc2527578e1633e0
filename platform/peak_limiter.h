#pragma once

namespace drift {

/// Keeps a mix of floating-point samples inside full scale without clipping: where the mix would
/// rise above the ceiling, its gain comes down at once, just enough, and recovers smoothly over
/// the release time once the peak has passed. A mix that stays under the ceiling passes unchanged.
/// All channels of a frame share one gain, so the stereo picture does not shift.
class PeakLimiter {
public:
    /// sampleRate in frames per second; ceiling as a fraction of full scale; releaseMs for the gain
    /// to recover by a factor of e once the peak has passed.
    explicit PeakLimiter(int sampleRate, float ceiling = 0.95f, float releaseMs = 150);

    /// Limits `frames` interleaved frames of `channels` samples each, in place.
    void process(float* samples, int frames, int channels);

    float ceiling() const { return ceiling_; }

private:
    float ceiling_;
    float releasePerFrame_;  ///< the envelope's decay from one frame to the next
    float envelope_ = 0;     ///< peak level followed with instant rise and slow fall
};

}  // namespace drift
