#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace drift {

class Timers;
class VirtualClock;
class Trace;
struct FrameContent;

enum class AdKind { Banner, Interstitial };

/// What the advert client reports to its handler.
struct AdEvent {
    enum class Phase { Initialised, Loaded, Failed } phase;
    std::optional<AdKind> kind;
};

/// The three advertising settings. They come from a settings file, never from code.
struct AdSettings {
    std::string applicationId;
    std::string interstitialUnitId;
    std::string bannerUnitId;
};

/// The largest settings file read, in bytes: the three settings take well under a kilobyte.
inline constexpr std::size_t maxAdSettingsBytes = 64 * 1024;

/// Reads the settings from `file` (JSON with the keys "applicationId", "interstitialUnitId" and
/// "bannerUnitId") over `defaults`, as parseAdSettings does. Only a regular file of at most
/// maxAdSettingsBytes is read, so a directory, FIFO or device in its place can neither stop nor
/// hang start-up. Adverts are no reason to stop the game: a missing file is no problem, and a file
/// that cannot be read or used is said through warn(), naming the file and why, and left out.
AdSettings loadAdSettings(const std::string& file, const AdSettings& defaults);

/// The settings held by the text of a settings file: each of the three keys that holds a string
/// replaces the value of `defaults`; a key that holds anything else is left out and said through
/// warn(). `name` stands for the file in messages.
/// @throws ParseError, naming the file (and the line, for a JSON syntax error), for a text that is
/// no JSON object; none of its settings are used then.
AdSettings parseAdSettings(const std::string& text, const std::string& name, const AdSettings& defaults);

/// A local stand-in for an advertising service (there is no network here): it "fetches" our own
/// banner and interstitial images, and delivers its events to the handler through timers on the
/// game's one thread, a little later, as a real client would.
class AdClient {
public:
    using Handler = std::function<void(const AdEvent&)>;
    static constexpr int initialiseDelayMs = 100;
    static constexpr int loadDelayMs = 300;
    static constexpr int interstitialShowMs = 5000;
    static constexpr float bannerWidth = 240;
    static constexpr float bannerHeight = 25;

    AdClient(Timers& timers, const VirtualClock& clock, Trace* trace);

    /// Initialises the client; every later event goes to this handler.
    void init(const std::string& applicationId, Handler handler);
    /// Fetches an advert of the kind; a Loaded event follows (Failed for an unknown unit id).
    void load(AdKind kind, const std::string& unitId);
    /// The banner's height in content units.
    float height() const { return bannerHeight; }
    /// Shows an advert; the banner's top edge at y, measured in content units from the top of the
    /// visible screen. An interstitial that has not loaded shows nothing.
    void show(AdKind kind, float y = 0);

    bool bannerShown() const { return bannerShown_; }
    float bannerY() const { return bannerY_; }
    bool interstitialShown() const { return interstitialShown_; }
    /// A touch while the interstitial covers the screen closes it; returns true when it did.
    bool closeInterstitialOnTouch();
    /// Closes the interstitial once it has been up long enough.
    void advance(int64_t nowMs);
    /// Puts the adverts shown into the frame: the interstitial covering the whole content area,
    /// the banner (bannerWidth x bannerHeight) on the window's bottom edge.
    void addTo(FrameContent& frame) const;

private:
    void deliver(AdEvent event);

    Timers& timers_;
    const VirtualClock& clock_;
    Trace* trace_;
    Handler handler_;
    std::string applicationId_;
    bool bannerLoaded_ = false;
    bool interstitialLoaded_ = false;
    bool bannerShown_ = false;
    float bannerY_ = 0;
    bool interstitialShown_ = false;
    int64_t interstitialSinceMs_ = 0;
};

}  // namespace drift
