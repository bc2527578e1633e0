/*
 * Builds one attempt at the level in a given play mode and hands its course to the contact rules.
 * load() opens the attempt in the mode's statistics and leaves physics paused, create() builds the
 * objects, texts and controls, and showAfter() starts the music and the simulation. Tags kept in
 * tags_ tell the rules what an object is. The rules get the finished objects through attach() and
 * the ways out through outcomes(), whose callbacks send the director to the mode's exit.
 */
#include "level/level_scene.h"

#include <algorithm>

#include "scene/game_state.h"
#include "scene/scene_audio.h"
#include "level/arena.h"
#include "level/contact_rules.h"
#include "level/level_objects.h"
#include "level/object_tags.h"
#include "scene/director.h"
#include "runtime/audio.h"
#include "runtime/physics.h"
#include "stats/number_text.h"
#include "stats/statistics.h"

namespace drift {

namespace {

const Color hudColour{0, 0.7f, 0.9f};
constexpr int hudFontSize = 19;

class LevelScene : public Scene {
public:
    LevelScene(Context& ctx, PlayMode mode, const LevelData& level)
        : Scene(ctx, routeTo(Screen::Level, mode)),
          mode_(mode),
          level_(level),
          store_(ctx.statistics.of(mode)),
          rules_(ctx, store_, mode, level, outcomes(),
                 [this](int delayMs, std::function<void()> action) { after(delayMs, std::move(action)); }) {}

    // Physics stays paused from here until showAfter() starts it again, so the bodies that
    // create() adds do not move while the level is still being built. The attempt opened here is
    // the one whose number create() displays.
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

        // `all` and `records` grow together, so one index fits both. The stored record pointers
        // point into level_.records, which must not be resized while the scene lives. If two
        // records share a name, byName keeps the later one, while `all` and the batch keep both.
        for (const LevelRecord& record : level_.records) {
            DisplayObject& object = createLevelObject(v, ctx.physics, level_, record, blind());
            tags_.tag(object, recordTags(record));
            objects_.all.push_back(&object);
            objects_.records.push_back(&record);
            objects_.byName[record.name] = &object;
            objects_.batches[record.batch].push_back(&object);
            // The same kind flag also goes into the object's tags in recordTags(), so a change to
            // what counts as a hazard belongs in both places.
            if (level_.findKind(record.kind)->hazard) objects_.hazards.insert(&object);
        }

        const SpikeWalls walls = createSpikeWalls(ctx, v);
        tags_.tag(*walls.bottom, wallTags(Wall::Bottom));
        tags_.tag(*walls.top, wallTags(Wall::Top));
        DisplayObject& specialSensor = createSpecialSensor(ctx, v);

        DisplayObject& block = createPlayerBlock(ctx, v, level_.playerStart.x, level_.playerStart.y);
        ObjectTags player;
        player.player = true;
        tags_.tag(block, player);
        attachControls(ctx, panels, block);
        // Attaching comes last because the rules take the finished registry, walls, sensor, finish
        // line, player block and completion text together.
        rules_.attach(objects_, walls, specialSensor, finishLine, block, completion);
    }

    void showAfter() override {
        startSceneSound(ctx, ctx.state.backgroundMusic, "backgroundMusic");
        ctx.physics.start();
        // Positive y points down, so a positive gravity scale makes a body fall and a negative one
        // makes it rise.
        ctx.physics.setGravity(0, 9.8f);
    }

    bool panelsAreControls() const override { return true; }
    bool waitsToResume() const override { return true; }
    bool leavingByItself() const override { return rules_.decided(); }

    void hideBefore() override {
        store_.leaveLevel();
        silenceOnLeaving(ctx);
    }

private:
    bool blind() const { return mode_ == PlayMode::Blind; }
    const LevelExits& exits() const { return blind() ? level_.blindExits : level_.normalExits; }

    // Called while the scene is still being constructed, which works because the callbacks only
    // capture `this`; the exit is looked up when one of them runs.
    LevelOutcomes outcomes() {
        return {[this] { ctx.director.gotoScene(exits().died); },
                [this] { ctx.director.gotoScene(exits().completed); }};
    }

    // The lift pair is matched by myName, so a record without one is never part of it, whereas
    // hidden objects are matched by the record's name.
    ObjectTags recordTags(const LevelRecord& record) const {
        ObjectTags tags;
        tags.identity = record.myName;
        tags.drift = driftOf(record.direction);
        tags.progressStep = record.isEven;
        tags.hazard = level_.findKind(record.kind)->hazard;
        const LevelRoles& roles = level_.roles;
        if (roles.lift && record.myName) {
            const std::vector<std::string>& pair = roles.lift->pair;
            tags.liftPair = std::find(pair.begin(), pair.end(), *record.myName) != pair.end();
        }
        tags.hidden = std::find(roles.hidden.begin(), roles.hidden.end(), record.name) != roles.hidden.end();
        return tags;
    }

    static ObjectTags wallTags(Wall wall) {
        ObjectTags tags;
        tags.wall = wall;
        // A wall is recognised by its rule, not by an identity; it drifts nowhere.
        return tags;
    }

    // The finish line starts invisible, asleep and inactive, and nothing in this class changes
    // that later; the rules receive it through attach(). It is tagged as drifting down although it
    // has no layout record.
    DisplayObject& createFinishLine(View& v) {
        DisplayObject& line =
            v.newImage("finishLine", "finishLine.png", 480, 50, level_.finishLine.x, level_.finishLine.y);
        ObjectTags tags;
        tags.drift = Drift::Down;
        tags_.tag(line, tags);
        line.visible = false;
        BodyDef def;
        def.type = BodyType::Dynamic;
        def.density = 200;
        def.friction = 10;
        def.bounce = 0;
        def.sensor = true;
        def.gravityScale = level_.finishLineGravityScale;
        def.awake = false;
        def.active = false;
        ctx.physics.addBody(line, def);
        return line;
    }

    // The blind level's message rises out of view and is swallowed by the top wall like any
    // object drifting up; it counts nothing and wakes nothing.
    void createBlindMessage(View& v) {
        // Under the gravity of 9.8 set in showAfter(), the scale of -0.1 gives an acceleration of
        // -0.98, a slow climb.
        DisplayObject& message = v.newText("blindMessage", "Same level just blind!", hudFontSize, hudColour, 240, 40);
        ObjectTags tags;
        tags.drift = Drift::Up;
        tags_.tag(message, tags);
        BodyDef def;
        def.type = BodyType::Dynamic;
        def.density = 30;
        def.friction = 0.1f;
        def.bounce = 0;
        def.sensor = true;
        def.gravityScale = -0.1f;
        ctx.physics.addBody(message, def);
    }

    // Members are initialised in the order declared here. rules_ is built from mode_, level_ and
    // store_, so it has to stay below them.
    PlayMode mode_;
    const LevelData& level_;
    // The tagged objects hold addresses into this store as user data, so it must outlive any
    // reading of their tags.
    LevelTags tags_;
    StatisticsStore& store_;
    ContactRules rules_;
    LevelObjects objects_;
};

}  // namespace

std::unique_ptr<Scene> makeLevelScene(Context& ctx, PlayMode mode, const LevelData& level) {
    return std::make_unique<LevelScene>(ctx, mode, level);
}

}  // namespace drift
