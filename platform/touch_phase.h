#pragma once

namespace drift {

/// Where a touch is in its life: down, moving, up.
enum class TouchPhase { Began, Moved, Ended };

}  // namespace drift
