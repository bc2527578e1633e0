/*
 * Simulates advert traffic with timers and flags. Settings text becomes three ids laid over
 * defaults; init and load judge those ids at the call and report the outcome later through one
 * handler. A successful load sets a flag that show needs before it puts an advert up, and addTo
 * copies what is up into a frame. An interstitial comes down by touch or by advance, while a
 * banner stays up once shown.
 */
#include "runtime/ad_client.h"

#include <algorithm>
#include <cstddef>

#include <nlohmann/json.hpp>

#include "platform/draw_list.h"
#include "runtime/letterbox.h"
#include "runtime/timers.h"
#include "runtime/trace.h"
#include "runtime/virtual_clock.h"
#include "platform/parse_error.h"
#include "platform/warnings.h"
#include "platform/whole_file.h"

namespace drift {

namespace {
// Our own adverts, from the asset directory.
const std::string bannerFile = "adBanner.png";
const std::string interstitialFile = "adInterstitial.png";
static_assert(AdClient::bannerHeight <= Letterbox::bannerBand,
              "the letterbox keeps room below the content for the banner");

const char* kindName(AdKind kind) {
    return kind == AdKind::Banner ? "banner" : "interstitial";
}
}  // namespace

AdSettings parseAdSettings(const std::string& text, const std::string& name, const AdSettings& defaults) {
    auto broken = [&](const std::string& where, const std::string& what) {
        return ParseError(name + where + ": " + what + "; the advert settings there are not used");
    };
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // The byte counts from 1 and names the character the parser stopped at.
        const std::size_t before = std::min<std::size_t>(e.byte > 0 ? e.byte - 1 : 0, text.size());
        const auto line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(before), '\n');
        throw broken(":" + std::to_string(line), "invalid JSON at byte " + std::to_string(e.byte));
    } catch (const nlohmann::json::exception&) {
        // A number too large for a double, such as 1e999, raises out_of_range instead of
        // parse_error; it carries no byte, so no line is given.
        throw broken("", "invalid JSON");
    }
    if (!json.is_object()) throw broken("", std::string("must hold a JSON object, not ") + json.type_name());
    AdSettings settings = defaults;
    auto take = [&](const char* key, std::string& into) {
        auto it = json.find(key);
        if (it == json.end()) return;
        // An empty string is still a string and replaces the default; a missing key keeps it.
        if (it->is_string()) into = it->get<std::string>();
        else warn(name + ": \"" + key + "\" must be a string; it is left out");
    };
    take("applicationId", settings.applicationId);
    take("interstitialUnitId", settings.interstitialUnitId);
    take("bannerUnitId", settings.bannerUnitId);
    return settings;
}

AdSettings loadAdSettings(const std::string& file, const AdSettings& defaults) {
    const WholeFile whole = readWholeFile(file, maxAdSettingsBytes);
    if (whole.status == WholeFile::Status::Missing) return defaults;
    if (whole.status == WholeFile::Status::Failed) {
        warn("cannot read the advert settings " + file + " (" + whole.error + "); they are not used");
        return defaults;
    }
    try {
        return parseAdSettings(whole.text, file, defaults);
    } catch (const ParseError& e) {
        warn(e.what());
        return defaults;
    }
}

AdClient::AdClient(Timers& timers, const VirtualClock& clock, Trace* trace)
    : timers_(timers), clock_(clock), trace_(trace) {}

void AdClient::init(const std::string& applicationId, Handler handler) {
    if (trace_) trace_->emit("ad", {{"op", "init"}, {"kind", nullptr}});
    applicationId_ = applicationId;
    handler_ = std::move(handler);
    const bool ok = !applicationId.empty();
    // The callback uses this client, which must still exist when the timer fires.
    timers_.start(clock_.nowMs(), initialiseDelayMs, [this, ok] {
        deliver(AdEvent{ok ? AdEvent::Phase::Initialised : AdEvent::Phase::Failed, std::nullopt});
    });
}

void AdClient::load(AdKind kind, const std::string& unitId) {
    if (trace_) trace_->emit("ad", {{"op", "load"}, {"kind", kindName(kind)}});
    // Decided now, not when the timer fires: a load before init reports Failed even if init
    // follows at once. Initialised need not have arrived, though; with both called at 1000 ms, it
    // is due at 1100 and Loaded at 1300.
    const bool ok = !unitId.empty() && !applicationId_.empty();
    timers_.start(clock_.nowMs(), loadDelayMs, [this, kind, ok] {
        // Set before the event goes out, so the handler can call show straight away. A failed load
        // leaves an earlier success standing.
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
        // The loaded flag is kept, so a later show can move the banner without another load.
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
    // Shown at 2000 ms, it stays at 6999 and closes on the first call at 7000 or later.
    if (interstitialShown_ && nowMs - interstitialSinceMs_ >= interstitialShowMs) interstitialShown_ = false;
}

void AdClient::addTo(FrameContent& frame) const {
    // The frame receives a pointer to a file-scope string, which outlives any frame.
    if (interstitialShown_) frame.cover = &interstitialFile;
    if (bannerShown_) {
        frame.edgePicture = &bannerFile;
        frame.edgeWidth = bannerWidth;
        frame.edgeHeight = bannerHeight;
    }
}

void AdClient::deliver(AdEvent event) {
    if (handler_) {
        // Runs a copy, because the handler may call init, which replaces handler_ while it is
        // still executing.
        Handler handler = handler_;
        handler(event);
    }
}

}  // namespace drift
