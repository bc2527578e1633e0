// The main menu's sound switch, its setting file and its advert handler.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/game_harness.h"

namespace drift::testing {
namespace {

// fileBefore without a value means that no file exists. flag is an optional too, because the game
// has three states: sound on, sound off, and not decided when the file holds neither of the known
// texts.
struct SoundCase {
    const char* label;
    std::optional<std::string> fileBefore;
    bool onVisible, offVisible;
    std::optional<bool> flag;
    std::optional<std::string> fileAfter;
};

class SoundSetting : public ::testing::TestWithParam<SoundCase> {};

TEST_P(SoundSetting, IsReadEachTimeTheMenuIsShown) {
    const SoundCase& c = GetParam();
    // The file has to be written before the harness is built, because building it already starts
    // the game and shows the menu, which reads the setting.
    const std::string dir = freshDir("data");
    if (c.fileBefore) {
        // Binary mode keeps the bytes exactly as given, including line ends. The temporary stream
        // closes at the end of the statement, so the content is on disk before the game starts.
        std::ofstream(dir + "/savedSound.txt", std::ios::binary) << *c.fileBefore;
    }
    GameHarness h(dir);
    EXPECT_EQ(h.object("soundOnBtn")->visible, c.onVisible);
    EXPECT_EQ(h.object("soundOffBtn")->visible, c.offVisible);
    EXPECT_EQ(h.game().state().isAudioPlaying(), c.flag);
    EXPECT_EQ(h.file("savedSound.txt"), c.fileAfter);
    // The state keeps what was read and not what was written afterwards: with a missing file it
    // stays without a value although the file now holds "0".
    EXPECT_EQ(h.game().state().savedSound, c.fileBefore);
}

// In the file "0" means on and "1" means off. The comparison is exact, so "0" with a line end is
// not taken as "0". The binary case passes its length of 4 because it contains a zero byte;
// without the length the string would end after two bytes.
INSTANTIATE_TEST_SUITE_P(
    AllContents, SoundSetting,
    ::testing::Values(SoundCase{"missing", std::nullopt, true, false, true, std::string("0")},
                      SoundCase{"on", std::string("0"), true, false, true, std::string("0")},
                      SoundCase{"off", std::string("1"), false, true, false, std::string("1")},
                      // Anything else leaves both images visible, the flag unset and the file alone.
                      SoundCase{"empty", std::string(""), true, true, std::nullopt, std::string("")},
                      SoundCase{"lineEnd", std::string("0\n"), true, true, std::nullopt, std::string("0\n")},
                      SoundCase{"binary", std::string("\x01\xff\x00z", 4), true, true, std::nullopt,
                                std::string("\x01\xff\x00z", 4)}),
    [](const ::testing::TestParamInfo<SoundCase>& info) { return std::string(info.param.label); });

TEST(SoundSwitch, TogglesAndIsKeptAcrossRestarts) {
    const std::string dir = freshDir("data");
    {
        // The inner block ends the first game before a second one opens the same directory, which
        // is what makes this a restart.
        GameHarness h(dir);
        h.tap(240, 208);  // sound on -> off
        EXPECT_FALSE(h.object("soundOnBtn")->visible);
        EXPECT_TRUE(h.object("soundOffBtn")->visible);
        EXPECT_EQ(h.game().state().isAudioPlaying(), false);
        EXPECT_EQ(h.file("savedSound.txt"), "1");
        EXPECT_EQ(h.game().state().savedSoundNumber, "1");
    }
    {
        GameHarness h(dir);
        // Nothing was tapped yet in this second game, so the "off" can only come from the file.
        EXPECT_EQ(h.game().state().isAudioPlaying(), false);
        EXPECT_TRUE(h.object("soundOffBtn")->visible);
        h.tap(240, 208);  // off -> on
        h.tap(240, 208);  // on -> off
        h.tap(240, 208);  // off -> on
        // Starting from off, three taps end on on. An odd number passes through both directions
        // and still ends in a state other than the one loaded.
        EXPECT_EQ(h.file("savedSound.txt"), "0");
        EXPECT_EQ(h.game().state().isAudioPlaying(), true);
        EXPECT_TRUE(h.object("soundOnBtn")->visible);
        EXPECT_FALSE(h.object("soundOffBtn")->visible);
    }
}

TEST(SoundSwitch, AnIrregularFileIsMendedByTheNextTap) {
    const std::string dir = freshDir("data");
    std::ofstream(dir + "/savedSound.txt") << "0\n";
    GameHarness h(dir);
    h.tap(240, 208);  // reaches soundOffBtn, drawn above: switches sound on
    // The whole content is replaced: the line end is gone, so the next start will recognise the
    // setting.
    EXPECT_EQ(h.file("savedSound.txt"), "0");
    EXPECT_EQ(h.game().state().isAudioPlaying(), true);
    EXPECT_TRUE(h.object("soundOnBtn")->visible);
    EXPECT_FALSE(h.object("soundOffBtn")->visible);
}

TEST(AdvertHandler, LoadsBothKindsAndPlacesTheBannerAtTheBottomEdge) {
    GameHarness h;
    h.frames(30);
    auto ads = h.trace("ad");
    // The check is fatal because the first three entries are read by index below.
    ASSERT_GE(ads.size(), 4u);
    EXPECT_EQ(ads[0]["op"], "init");
    EXPECT_EQ(ads[1]["op"], "load");
    EXPECT_EQ(ads[1]["kind"], "interstitial");
    EXPECT_EQ(ads[2]["op"], "load");
    EXPECT_EQ(ads[2]["kind"], "banner");
    int bannerShows = 0;
    // The banner's height is taken off the visible height, so its lower edge meets the lower edge
    // of the window whatever size the banner has.
    const float expectedY = h.game().context().visibleHeight() - h.game().context().ads.height();
    for (auto& e : ads) {
        if (e["op"] == "show") {
            EXPECT_EQ(e["kind"], "banner");
            EXPECT_FLOAT_EQ(e["y"].get<float>(), expectedY);
            ++bannerShows;
        }
    }
    // One loaded event for each kind: each places the banner again.
    EXPECT_EQ(bannerShows, 2);
    EXPECT_TRUE(h.game().context().ads.bannerShown());
    EXPECT_GT(expectedY, 320) << "the default window leaves a band below the content for the banner";
}

TEST(AdvertHandler, ShowsTheInterstitialOnceWhenArmed) {
    GameHarness h;
    // Lets the advert events of the start pass while the flag is still "no"; otherwise they could
    // use up the arming that follows.
    h.frames(30);
    h.game().state().setMostrarInterstitial("si");
    h.tap(240, 284);  // about, and back to the menu: the next advert events arrive there
    ASSERT_TRUE(h.runUntilScene("about"));
    h.tap(300, 260);
    ASSERT_TRUE(h.runUntilScene("menu"));
    h.frames(30);
    int interstitials = 0;
    for (auto& e : h.trace("ad"))
        if (e["op"] == "show" && e["kind"] == "interstitial") ++interstitials;
    // One show and no more: showing it sets the flag back to "no", so later advert events find
    // nothing armed.
    EXPECT_EQ(interstitials, 1);
    EXPECT_EQ(h.game().state().mostrarInterstitial(), "no");
    EXPECT_TRUE(h.game().context().ads.interstitialShown());
    // A touch closes it and reaches nothing beneath.
    h.tap(100, 174);
    EXPECT_FALSE(h.game().context().ads.interstitialShown());
    // A touch that had got through to a menu button would have led to another scene by the end of
    // these frames.
    h.frames(30);
    EXPECT_EQ(h.currentScene(), "menu");
}

// An empty application id in the data folder's settings turns the adverts off: nothing is ever
// loaded or displayed, and the handler runs as it does after a failed load (an armed
// interstitial is still asked for, shows nothing, and the flag is cleared).
TEST(AdvertHandler, AnEmptyApplicationIdLoadsNoAdvertAndRunsTheFailedPath) {
    const std::string data = freshDir("data");
    std::ofstream(data + "/adSettings.json") << R"({"applicationId": ""})";
    GameHarness h(data);
    h.frames(30);
    h.game().state().setMostrarInterstitial("si");
    h.tap(240, 284);  // about, and back to the menu: its advert events arrive there
    ASSERT_TRUE(h.runUntilScene("about"));
    h.tap(300, 260);
    ASSERT_TRUE(h.runUntilScene("menu"));
    h.frames(30);
    std::vector<std::string> ops;
    for (auto& e : h.trace("ad"))
        ops.push_back(e["op"].get<std::string>() + (e["kind"].is_null() ? "" : " " + e["kind"].get<std::string>()));
    EXPECT_EQ(ops, (std::vector<std::string>{"init", "init", "show interstitial"}));
    EXPECT_EQ(h.game().state().mostrarInterstitial(), "no");
    EXPECT_FALSE(h.game().context().ads.bannerShown());
    EXPECT_FALSE(h.game().context().ads.interstitialShown());
}

}  // namespace
}  // namespace drift::testing
