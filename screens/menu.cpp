/*
 * Builds the menu's five route buttons and a sound switch made of two overlapping images, then,
 * before each showing, starts the adverts and restores the switch from its saved file. A tap on
 * the switch changes the images, the shared playing flag and the file together, so the next entry
 * finds the same setting. Since showBefore works on objects made in create, create has to run
 * first.
 */
#include "screens/menu.h"

#include <vector>

#include "scene/director.h"
#include "scene/game_state.h"
#include "platform/documents.h"
#include "screens/advert_handler.h"
#include "screens/button_pair.h"

namespace drift {

namespace {

const char* const soundFile = soundSettingFile;

class MenuScene : public Scene {
public:
    explicit MenuScene(Context& ctx) : Scene(ctx, Route::Menu) {}

    void create() override {
        View& v = view();
        v.newBackground("background2.png");
        struct Entry {
            ButtonImages images;
            float x, y;
            Route route;
        };
        const Entry entries[] = {
            {{"playBtn", "playNowButton.png", "play2Btn", "playNow2Button.png"}, 100, 174, Route::Level},
            {{"blindBtn", "blindButton.png", "blind2Btn", "blind2Button.png"}, 380, 174, Route::BlindLevel},
            {{"statsBtn", "statsButton.png", "stats2Btn", "stats2Button.png"}, 100, 244, Route::Statistics},
            {{"howToBtn", "howToButton.png", "howTo2Btn", "howTo2Button.png"}, 380, 244, Route::Practice},
            // The about button stands where its pressed image is, under the second row, so the
            // about screen can be reached.
            {{"aboutBtn", "aboutButton.png", "about2Btn", "about2Button.png"}, 240, 284, Route::About},
        };
        for (const Entry& entry : entries) {
            Context* c = &ctx;
            // Copied by value into the action, because the entries array is gone once create
            // returns, long before a tap.
            const Route route = entry.route;
            buttons_.push_back(makeButtonPair(v, entry.images, 175, 40, entry.x, entry.y, Activation::Tap,
                                              [c, route] { c->director.gotoScene(route); }));
        }
        // Both images share one spot and the visible one tells the present state, so a tap on the
        // "on" image switches sound off.
        soundOn_ = &v.newImage("soundOnBtn", "soundOn.png", 60, 60, 240, 208);
        soundOff_ = &v.newImage("soundOffBtn", "soundOff.png", 60, 60, 240, 208);
        soundOn_->onTap = [this] {
            showSound(false);
            ctx.state.setAudioPlaying(false);
            saveSound("1");
            return true;
        };
        soundOff_->onTap = [this] {
            showSound(true);
            ctx.state.setAudioPlaying(true);
            saveSound("0");
            return true;
        };
    }

    void showBefore() override {
        // Runs on every entry to the menu. The handler is built from the context alone and holds
        // no pointer to this scene.
        ctx.ads.init(ctx.adSettings.applicationId, makeAdvertHandler(ctx));
        for (const ButtonPair& button : buttons_) button.reset();
        ctx.state.savedSound = ctx.documents.readText(soundFile);
        const std::optional<std::string>& saved = ctx.state.savedSound;
        // Without a saved text sound starts on, and "0" is written so that later entries take the
        // branch below.
        if (!saved) {
            saveSound("0");
            showSound(true);
            ctx.state.setAudioPlaying(true);
        } else if (*saved == "0") {
            showSound(true);
            ctx.state.setAudioPlaying(true);
        } else if (*saved == "1") {
            showSound(false);
            ctx.state.setAudioPlaying(false);
        }
        // Any other text leaves both images as they are (both visible, the "off" one on top) and
        // the flag unchanged; the next tap on the switch writes a regular value again.
    }

private:
    void showSound(bool on) {
        soundOn_->visible = on;
        soundOff_->visible = !on;
    }
    // The stored digit runs against intuition: "0" means sound on and "1" means off. Shared state
    // keeps the same digit as the file; savedSound still holds what showBefore read.
    void saveSound(const std::string& value) {
        ctx.state.savedSoundNumber = value;
        ctx.documents.replace(soundFile, value);
    }

    std::vector<ButtonPair> buttons_;
    DisplayObject* soundOn_ = nullptr;
    DisplayObject* soundOff_ = nullptr;
};

}  // namespace

std::unique_ptr<Scene> makeMenuScene(Context& ctx) {
    return std::make_unique<MenuScene>(ctx);
}

}  // namespace drift
