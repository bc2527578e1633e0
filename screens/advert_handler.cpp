#include "screens/advert_handler.h"

#include "scene/context.h"
#include "scene/game_state.h"

namespace drift {

AdClient::Handler makeAdvertHandler(Context& ctx) {
    return [&ctx](const AdEvent& event) {
        if (event.phase == AdEvent::Phase::Initialised) {
            ctx.ads.load(AdKind::Interstitial, ctx.adSettings.interstitialUnitId);
            ctx.ads.load(AdKind::Banner, ctx.adSettings.bannerUnitId);
        } else if (event.phase == AdEvent::Phase::Loaded) {
            // Whatever kind loaded, the banner is placed again so its lower edge sits on the
            // bottom edge of the visible screen.
            const float bannerHeight = ctx.ads.height();
            ctx.ads.show(AdKind::Banner, ctx.visibleHeight() - bannerHeight);
        }
        if (ctx.state.mostrarInterstitial() == "si") {
            ctx.ads.show(AdKind::Interstitial);
            ctx.state.setMostrarInterstitial("no");
        }
    };
}

}  // namespace drift
