#include "level/level_scene.h"

#include "scene/game_state.h"
#include "scene/scene_audio.h"
#include "level/arena.h"
#include "level/contact_rules.h"
#include "level/level_objects.h"
#include "platform/audio.h"
#include "platform/physics.h"
#include "stats/number_text.h"
#include "stats/statistics.h"

namespace drift {

namespace {

const Color hudColour{0, 0.7f, 0.9f};
constexpr int hudFontSize = 19;

class LevelScene : public Scene {
public:
    LevelScene(Context& ctx, PlayMode mode, const std::vector<LevelRecord>& layout)
        : Scene(ctx, routeTo(Screen::Level, mode)),
          mode_(mode),
          layout_(layout),
          store_(ctx.statistics.of(mode)),
          rules_(ctx, store_, mode, LevelExits{routeTo(Screen::Fail, mode), routeTo(Screen::Celebration, mode)},
                 [this](int delayMs, std::function<void()> action) { after(delayMs, std::move(action)); }) {}

    void load() override {
        ctx.physics.start();
        ctx.physics.pause();
        store_.startAttempt();
    }

    void create() override {
        GameState& state = ctx.state;
        state.jumpSound = ctx.audio.loadSound("Audio/jump.mp3");
        state.moveSound = ctx.audio.loadSound("Audio/move.ogg");
        state.explosionSound = ctx.audio.loadSound("Audio/explosion.wav");
        state.finishSound = ctx.audio.loadSound("Audio/finishLine.wav");
        state.backgroundMusic =
            ctx.audio.loadStream(blind() ? "Audio/backgroundMusic.wav" : "Audio/backgroundMusic.mp3");

        View& v = view();
        DisplayObject& finishLine = createFinishLine(v);
        // An attempt count that could not be read is shown as unknown, as the statistics screen does.
        const AttemptValues& attempt = store_.attempt();
        v.newText("attempt", attempt.currentAttemptKnown ? wholeNumberText(attempt.currentAttempt) : "?", hudFontSize,
                  hudColour, 100, 30);
        DisplayObject& completion = v.newText("completion", "0%", hudFontSize, hudColour, 380, 30);
        if (blind()) createBlindMessage(v);
        const SidePanels panels = createSidePanels(ctx, v);

        for (const LevelRecord& record : layout_) {
            DisplayObject& object = createLevelObject(v, ctx.physics, record, blind());
            objects_.all.push_back(&object);
            objects_.records.push_back(&record);
            objects_.byName[record.name] = &object;
            objects_.batches[record.batch].push_back(&object);
            if (kindParameters(record.kind)->hazard) objects_.hazards.insert(&object);
        }

        const SpikeWalls walls = createSpikeWalls(ctx, v);
        DisplayObject& specialSensor = createSpecialSensor(ctx, v);

        DisplayObject& block = createPlayerBlock(ctx, v, 150, 70);
        attachControls(ctx, panels, block);
        rules_.attach(objects_, walls, specialSensor, finishLine, block, completion);
    }

    void showAfter() override {
        startSceneSound(ctx, ctx.state.backgroundMusic, "backgroundMusic");
        ctx.physics.start();
        ctx.physics.setGravity(0, 9.8f);
    }

    bool panelsAreControls() const override { return true; }
    bool waitsToResume() const override { return true; }

    void hideBefore() override {
        store_.leaveLevel();
        silenceOnLeaving(ctx);
    }

private:
    bool blind() const { return mode_ == PlayMode::Blind; }

    DisplayObject& createFinishLine(View& v) {
        DisplayObject& line = v.newImage("finishLine", "finishLine.png", 480, 50, 240, -595);
        line.direction = "Down";
        line.visible = false;
        BodyDef def;
        def.type = BodyType::Dynamic;
        def.density = 200;
        def.friction = 10;
        def.bounce = 0;
        def.sensor = true;
        def.gravityScale = 0.008f;
        def.awake = false;
        def.active = false;
        ctx.physics.addBody(line, def);
        return line;
    }

    // The blind level's message rises out of view and is swallowed by the top wall like any
    // object drifting up; it counts nothing and wakes nothing.
    void createBlindMessage(View& v) {
        DisplayObject& message = v.newText("blindMessage", "Same level just blind!", hudFontSize, hudColour, 240, 40);
        message.direction = "Up";
        BodyDef def;
        def.type = BodyType::Dynamic;
        def.density = 30;
        def.friction = 0.1f;
        def.bounce = 0;
        def.sensor = true;
        def.gravityScale = -0.1f;
        ctx.physics.addBody(message, def);
    }

    PlayMode mode_;
    const std::vector<LevelRecord>& layout_;
    StatisticsStore& store_;
    ContactRules rules_;
    LevelObjects objects_;
};

}  // namespace

std::unique_ptr<Scene> makeLevelScene(Context& ctx, PlayMode mode, const std::vector<LevelRecord>& layout) {
    return std::make_unique<LevelScene>(ctx, mode, layout);
}

}  // namespace drift
