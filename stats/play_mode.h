#pragma once

namespace drift {

/// Every level visit, fail screen, celebration and statistics screen belongs to one play mode.
enum class PlayMode { Normal, Blind };

}  // namespace drift
