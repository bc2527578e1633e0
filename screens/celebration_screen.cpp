#include "screens/celebration_screen.h"

#include <string>

#include "scene/director.h"
#include "scene/game_state.h"
#include "scene/scene_audio.h"
#include "runtime/audio.h"
#include "runtime/physics.h"
#include "screens/button_pair.h"

namespace drift {

namespace {

constexpr int playAgainDelayMs = 10;
constexpr int layers = 10;
constexpr float layerSpacing = 100;

// Walls and blocks share one material: heavy, slippery and fully elastic, so the blocks keep
// bouncing about in the box.
BodyDef celebrationBody(BodyType type) {
    BodyDef def;
    def.type = type;
    def.density = 30;
    def.friction = 0.1f;
    def.bounce = 1;
    return def;
}

struct Wall {
    const char* name;
    float x, y, width, height, rotation;
};

// A floor 15 units above the bottom edge, two side walls reaching far above the screen, and two
// ledges over the buttons that the outer columns of blocks strike.
const Wall walls[] = {
    {"wall1", 240, 330, 480, 50, 0}, {"wall2", -10, 160, 1000, 50, 90}, {"wall3", 490, 160, 1000, 50, 90},
    {"wall4", 150, 130, 50, 10, 0},  {"wall5", 320, 130, 50, 10, 0},
};

struct BlockColumn {
    const char* image;
    float width, height, x;
    float layer0Y;  ///< centre of the block in layer 0; each further layer stands layerSpacing higher
};

// One block of each image per layer; every block starts wholly above the visible area.
const BlockColumn blockColumns[] = {
    {"hundredWhite.png", 100, 40, 100, -50},  {"hundredBlue.png", 100, 40, 100, -110},
    {"hundredGreen.png", 80, 20, 360, -50},   {"hundredRed.png", 80, 20, 360, -110},
    {"hundredYellow.png", 80, 20, 240, -140},
};

class CelebrationScene : public Scene {
public:
    CelebrationScene(Context& ctx, PlayMode mode)
        : Scene(ctx, routeTo(Screen::Celebration, mode)), level_(routeTo(Screen::Level, mode)) {}

    void load() override {
        // Nothing moves while the scene is built and faded in.
        ctx.physics.start();
        ctx.physics.pause();
    }

    void create() override {
        ctx.state.crowdSound = ctx.audio.loadStream("Audio/clapping.mp3");
        View& v = view();

        for (const Wall& wall : walls) {
            DisplayObject& shape = v.newShape(wall.name, wall.width, wall.height, wall.x, wall.y);
            shape.rotation = wall.rotation;
            ctx.physics.addBody(shape, celebrationBody(BodyType::Static));
        }

        int number = 0;
        for (int layer = 0; layer < layers; ++layer) {
            for (const BlockColumn& column : blockColumns) {
                const float y = column.layer0Y - layerSpacing * layer;
                const std::string name = "hundred" + std::to_string(++number);
                DisplayObject& block = v.newImage(name, column.image, column.width, column.height, column.x, y);
                ctx.physics.addBody(block, celebrationBody(BodyType::Dynamic));
            }
        }

        Context* c = &ctx;
        playButton_ = makeButtonPair(v, {"playBtn", "playAgainButton.png", "play2Btn", "playAgainButton2.png"}, 200, 40,
                                     130, 160, Activation::Tap, [this] { playAgain(); });
        mainButton_ = makeButtonPair(v, {"mainBtn", "mainMenuButton.png", "main2Btn", "mainMenuButton2.png"}, 200, 40,
                                     350, 160, Activation::Tap, [c] { c->director.gotoScene(Route::Menu); });
    }

    void showBefore() override {
        playButton_.reset();
        mainButton_.reset();
    }

    void showAfter() override {
        startSceneSound(ctx, ctx.state.crowdSound, "crowdSound");
        ctx.physics.start();
        ctx.physics.setGravity(0, 9.8f);
    }

    void hideBefore() override { silenceOnLeaving(ctx); }

private:
    void playAgain() {
        // A second tap while the change is pending must not schedule a second entry of the level.
        if (playAgainPending_) return;
        playAgainPending_ = true;
        after(playAgainDelayMs, [this] { ctx.director.gotoScene(level_); });
    }

    Route level_;
    ButtonPair playButton_, mainButton_;
    bool playAgainPending_ = false;
};

}  // namespace

std::unique_ptr<Scene> makeCelebrationScene(Context& ctx, PlayMode mode) {
    return std::make_unique<CelebrationScene>(ctx, mode);
}

}  // namespace drift
