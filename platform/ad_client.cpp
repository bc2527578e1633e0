/*
 * Plays the part of an ad service on the game's own clock: requests are traced, and their outcomes
 * arrive later through timers as events for one handler. An outcome depends only on the ids being
 * non-empty, so init must come before load. A finished load sets a flag for its kind, show needs
 * that flag, and a shown interstitial ends by a touch or by advance, whichever comes first.
 */
#include "platform/ad_client.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/timers.h"
#include "platform/trace.h"
#include "platform/virtual_clock.h"

namespace drift {

namespace {
const char* kindName(AdKind kind) {
    return kind == AdKind::Banner ? "banner" : "interstitial";
}
}  // namespace

AdSettings loadAdSettings(const std::string& file, const AdSettings& defaults) {
    AdSettings settings = defaults;
    std::ifstream in(file);
    if (!in) return settings;
    // With exceptions off, malformed text gives a discarded value, which the object test below
    // turns into the defaults.
    const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    if (!json.is_object()) return settings;
    auto take = [&](const char* key, std::string& into) {
        auto it = json.find(key);
        // An absent key or a value of another type, such as a number, leaves that one default
        // standing.
        if (it != json.end() && it->is_string()) into = it->get<std::string>();
    };
    take("applicationId", settings.applicationId);
    take("interstitialUnitId", settings.interstitialUnitId);
    take("bannerUnitId", settings.bannerUnitId);
    return settings;
}

AdClient::AdClient(Timers& timers, const VirtualClock& clock, Trace* trace)
    : timers_(timers), clock_(clock), trace_(trace) {}

void AdClient::init(const std::string& applicationId, Handler handler) {
    if (trace_) trace_->emit("ad", {{"op", "init"}, {"kind", nullptr}});
    applicationId_ = applicationId;
    handler_ = std::move(handler);
    const bool ok = !applicationId.empty();
    // The callback holds this, so the client must still exist when the timer fires.
    timers_.start(clock_.nowMs(), initialiseDelayMs, [this, ok] {
        deliver(AdEvent{ok ? AdEvent::Phase::Initialised : AdEvent::Phase::Failed, std::nullopt});
    });
}

void AdClient::load(AdKind kind, const std::string& unitId) {
    if (trace_) trace_->emit("ad", {{"op", "load"}, {"kind", kindName(kind)}});
    // Judged at the call, not at delivery: a load made before init fails even when init follows
    // before the timer fires.
    const bool ok = !unitId.empty() && !applicationId_.empty();
    timers_.start(clock_.nowMs(), loadDelayMs, [this, kind, ok] {
        if (ok) (kind == AdKind::Banner ? bannerLoaded_ : interstitialLoaded_) = true;
        deliver(AdEvent{ok ? AdEvent::Phase::Loaded : AdEvent::Phase::Failed, kind});
    });
}

void AdClient::show(AdKind kind, float y) {
    if (trace_) {
        nlohmann::json fields = {{"op", "show"}, {"kind", kindName(kind)}};
        if (kind == AdKind::Banner) fields["y"] = y;
        trace_->emit("ad", fields);
    }
    if (kind == AdKind::Banner) {
        // A show that comes before the load's timer has fired is traced but changes nothing.
        if (!bannerLoaded_) return;
        bannerShown_ = true;
        bannerY_ = y;
    } else {
        if (!interstitialLoaded_) return;
        interstitialLoaded_ = false;  // an interstitial is shown once per load
        interstitialShown_ = true;
        interstitialSinceMs_ = clock_.nowMs();
    }
}

bool AdClient::closeInterstitialOnTouch() {
    if (!interstitialShown_) return false;
    interstitialShown_ = false;
    return true;
}

void AdClient::advance(int64_t nowMs) {
    if (interstitialShown_ && nowMs - interstitialSinceMs_ >= interstitialShowMs) interstitialShown_ = false;
}

void AdClient::deliver(AdEvent event) {
    if (handler_) {
        // A copy is called, so a handler that calls init, and so replaces handler_, does not
        // destroy the function that is running.
        Handler handler = handler_;
        handler(event);
    }
}

}  // namespace drift
