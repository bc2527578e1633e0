/*
 * Builds a frame in layers: the view's items, the fade, the notice above it, then whatever the ad
 * client adds.
 */
#include "runtime/frame_builder.h"

#include "runtime/ad_client.h"
#include "runtime/display.h"
#include "runtime/letterbox.h"

namespace drift {

void buildFrame(FrameContent& frame, const View* view, float fadeDarkness, const AdClient* ads, const View* notice) {
    frame.width = Letterbox::contentWidth;
    frame.height = Letterbox::contentHeight;
    frame.items.clear();
    if (view) view->draw(frame.items);
    frame.fadeDarkness = fadeDarkness;
    frame.overFade.clear();
    if (notice) notice->draw(frame.overFade);
    // Reset even when there is no client, since a reused frame would otherwise keep the values of
    // its previous build.
    frame.cover = nullptr;
    frame.edgePicture = nullptr;
    frame.edgeWidth = frame.edgeHeight = 0;
    if (ads) ads->addTo(frame);
}

FrameContent frameOf(const View* view, float fadeDarkness, const AdClient* ads, const View* notice) {
    FrameContent frame;
    buildFrame(frame, view, fadeDarkness, ads, notice);
    return frame;
}

}  // namespace drift
