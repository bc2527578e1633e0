#pragma once
#include "platform/draw_list.h"

namespace drift {

class AdClient;
class View;

/// Fills the frame with what shows now, in the 480 x 320 content area: the view's images and texts
/// (nothing without a view), the fade's darkness over them, the notice's (an overlay's view) over
/// the fade, and the adverts (none without a client). The frame borrows the views' and the adverts' strings, so
/// it is built anew for each frame drawn; building into the same frame again reuses its room.
void buildFrame(FrameContent& frame, const View* view, float fadeDarkness, const AdClient* ads,
                const View* notice = nullptr);

/// The same, as a new frame.
FrameContent frameOf(const View* view, float fadeDarkness = 0, const AdClient* ads = nullptr,
                     const View* notice = nullptr);

}  // namespace drift
