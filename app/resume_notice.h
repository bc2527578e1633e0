#pragma once
#include <memory>

#include "scene/overlay.h"

namespace drift {

class TextMeasurer;

/// "tap to resume", over a level when the window comes back: the game stands still under it until
/// the next touch or key, which only closes it and pushes nothing. Not part of any scene, and not
/// traced, so a run looks the same whether or not its window was ever left.
std::unique_ptr<Overlay> makeResumeNotice(const TextMeasurer& fonts);

}  // namespace drift
