// The completion celebrations: the box and its fifty blocks, the applause rule, and the two buttons
// with the play-again delay.
#include <gtest/gtest.h>

#include "tests/support/game_harness.h"

namespace drift::testing {
namespace {

struct BlockStart {
    std::string name, image;
    float width, height, x, y;
};

// The fifty blocks layer by layer, one of each image per layer, each layer 100 units higher.
std::vector<BlockStart> expectedBlocks() {
    // x and y0 give the centre of the block in the lowest layer. Heights above the top of the
    // screen are negative.
    struct Column {
        const char* image;
        float width, height, x, y0;
    };
    const Column columns[] = {
        {"hundredWhite.png", 100, 40, 100, -50},  {"hundredBlue.png", 100, 40, 100, -110},
        {"hundredGreen.png", 80, 20, 360, -50},   {"hundredRed.png", 80, 20, 360, -110},
        {"hundredYellow.png", 80, 20, 240, -140},
    };
    std::vector<BlockStart> blocks;
    // The name is built before push_back adds the entry, so size() + 1 runs from 1 to 50. With k =
    // 2 the third column gives hundred13 at y = -50 - 200 = -250.
    for (int k = 0; k < 10; ++k)
        for (const Column& c : columns)
            blocks.push_back(
                {"hundred" + std::to_string(blocks.size() + 1), c.image, c.width, c.height, c.x, c.y0 - 100.0f * k});
    return blocks;
}

// Gives the time of the last matching entry, as later matches overwrite earlier ones, or -1 when
// the step never happened.
int64_t stepTime(GameHarness& h, const std::string& scene, const std::string& step) {
    int64_t t = -1;
    for (auto& e : h.trace("scene"))
        if (e["scene"] == scene && e["step"] == step) t = e["t"];
    return t;
}

// A failed ASSERT here returns from this helper only. The calling test is marked as failed but
// carries on with its next line.
void enter(GameHarness& h, const std::string& scene) {
    ASSERT_TRUE(h.game().director().gotoScene(routeNamed(scene)));
    ASSERT_TRUE(h.runUntilScene(scene));
}

TEST(Celebration, BuildsTheBoxTheBlocksAndTheButtonsInDrawingOrder) {
    for (const char* scene : {"100Percent", "blind100Percent"}) {
        SCOPED_TRACE(scene);
        GameHarness h;
        enter(h, scene);
        const auto& objects = h.game().director().current()->view().objects();
        // The checks below index by position: 0 to 4 are walls, 5 to 54 blocks and 55 to 58
        // buttons. A wrong count must therefore end the test before anything is indexed.
        ASSERT_EQ(objects.size(), 5u + 50u + 4u);

        struct Wall {
            const char* name;
            float x, y, width, height, rotation;
        };
        // Positions are centres. The side walls are 1000 by 50 shapes turned by 90 degrees, so
        // wall2 at x = -10 has its inner face at 15 and wall3 at x = 490 has its own at 465. The
        // floor's top is at 330 - 25 = 305.
        const Wall walls[] = {
            {"wall1", 240, 330, 480, 50, 0}, {"wall2", -10, 160, 1000, 50, 90}, {"wall3", 490, 160, 1000, 50, 90},
            {"wall4", 150, 130, 50, 10, 0},  {"wall5", 320, 130, 50, 10, 0},
        };
        for (size_t i = 0; i < 5; ++i) {
            const DisplayObject& o = *objects[i];
            SCOPED_TRACE(walls[i].name);
            EXPECT_EQ(o.name, walls[i].name);
            EXPECT_EQ(o.kind, ObjectKind::Shape);
            EXPECT_FALSE(o.visible);
            EXPECT_FLOAT_EQ(o.x, walls[i].x);
            EXPECT_FLOAT_EQ(o.y, walls[i].y);
            EXPECT_FLOAT_EQ(o.width, walls[i].width);
            EXPECT_FLOAT_EQ(o.height, walls[i].height);
            EXPECT_FLOAT_EQ(o.rotation, walls[i].rotation);
            ASSERT_TRUE(h.game().physics().hasBody(o));
            EXPECT_FALSE(h.game().physics().isSensor(o));
            EXPECT_FLOAT_EQ(h.game().physics().mass(o), 0) << "walls are static";
        }

        const std::vector<BlockStart> blocks = expectedBlocks();
        for (size_t i = 0; i < blocks.size(); ++i) {
            const DisplayObject& o = *objects[5 + i];
            SCOPED_TRACE(blocks[i].name);
            EXPECT_EQ(o.name, blocks[i].name);
            EXPECT_EQ(o.imageFile, blocks[i].image);
            EXPECT_TRUE(o.visible);
            EXPECT_FLOAT_EQ(o.width, blocks[i].width);
            EXPECT_FLOAT_EQ(o.height, blocks[i].height);
            ASSERT_TRUE(h.game().physics().hasBody(o));
            EXPECT_FALSE(h.game().physics().isSensor(o));
            // Density 30 over the block's area in square metres.
            const float area = (o.width / 30.0f) * (o.height / 30.0f);
            // At 30 units a metre a 100 by 40 block covers about 4.44 square metres and weighs
            // about 133.3, and an 80 by 20 block about 53.3.
            EXPECT_NEAR(h.game().physics().mass(o), 30 * area, 1e-3);
            EXPECT_FLOAT_EQ(h.game().physics().gravityScale(o), 1);
        }

        // The buttons come in pairs at the same place: the even index is the normal image, shown
        // at first, and the odd one is the pressed image, hidden until a tap.
        const char* buttons[] = {"playBtn", "play2Btn", "mainBtn", "main2Btn"};
        const char* images[] = {"playAgainButton.png", "playAgainButton2.png", "mainMenuButton.png",
                                "mainMenuButton2.png"};
        const float xs[] = {130, 130, 350, 350};
        for (size_t i = 0; i < 4; ++i) {
            const DisplayObject& o = *objects[55 + i];
            EXPECT_EQ(o.name, buttons[i]);
            EXPECT_EQ(o.imageFile, images[i]);
            EXPECT_FLOAT_EQ(o.width, 200);
            EXPECT_FLOAT_EQ(o.height, 40);
            EXPECT_FLOAT_EQ(o.x, xs[i]);
            EXPECT_FLOAT_EQ(o.y, 160);
            EXPECT_EQ(o.visible, i % 2 == 0);
            EXPECT_FALSE(h.game().physics().hasBody(o));
        }
        for (auto& e : h.trace("text")) EXPECT_NE(e["scene"], scene) << "the celebration shows no text";
    }
}

TEST(Celebration, BlocksWaitAboveTheScreenUntilTheFadeInEndsThenFall) {
    GameHarness h;
    const std::vector<BlockStart> blocks = expectedBlocks();
    // The second pass goes from the celebration to itself, after the blocks of the first visit
    // have fallen and bounced. The position checks then fail if any of that state is carried over.
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE("visit " + std::to_string(visit));
        ASSERT_TRUE(h.game().director().gotoScene(Route::Celebration));
        // Every frame of the fade: nothing has moved and nothing is on screen yet.
        while (h.game().director().changing()) {
            for (const BlockStart& b : blocks) {
                const DisplayObject* o = h.object(b.name);
                ASSERT_NE(o, nullptr);
                ASSERT_FLOAT_EQ(o->x, b.x) << b.name;
                ASSERT_FLOAT_EQ(o->y, b.y) << b.name;
                ASSERT_FLOAT_EQ(o->rotation, 0) << b.name;
                // y is the centre and the rotation is 0, so y plus half the height is the lower
                // edge. The lowest blocks, 40 high at y = -50, reach exactly -30, which is why
                // equality is allowed.
                ASSERT_LE(o->y + o->height / 2, -30) << b.name << " would be seen";
            }
            // Physics must stay stopped during the fade, or the blocks would begin to fall before
            // the scene is fully shown.
            EXPECT_FALSE(h.game().physics().isRunning());
            h.frames(1);
        }
        ASSERT_EQ(h.currentScene(), "100Percent");
        EXPECT_TRUE(h.game().physics().isRunning());
        EXPECT_FALSE(h.object("play2Btn")->visible);
        EXPECT_FALSE(h.object("main2Btn")->visible);
        // Half a second more of free fall under (0, 9.8) m/s^2 at 30 units a metre adds 147 units/s
        // straight down; no block has reached a ledge yet.
        std::vector<float> shownSpeed;
        // The speeds are taken as a starting point because the blocks may already have begun to
        // fall in the frame that ended the fade. Only the gain over the next 15 frames is
        // compared.
        shownSpeed.reserve(blocks.size());
        for (const BlockStart& b : blocks) shownSpeed.push_back(h.game().physics().velocity(*h.object(b.name)).y);
        h.frames(15);
        for (size_t i = 0; i < blocks.size(); ++i) {
            const BlockStart& b = blocks[i];
            const DisplayObject* o = h.object(b.name);
            // From rest, half a second of fall covers 0.5 * 9.8 * 0.25 * 30 = 36.75 units, so a
            // limit of 30 leaves some room for the way the physics steps.
            EXPECT_GT(o->y, b.y + 30) << b.name << " should be falling";
            EXPECT_NEAR(h.game().physics().velocity(*o).y - shownSpeed[i], 147, 0.5) << b.name;
            EXPECT_NEAR(h.game().physics().velocity(*o).x, 0, 1e-3) << b.name;
        }
        // The elastic ledges and floor send blocks back up.
        h.frames(45);
        // y grows downwards, so a negative vertical speed means a block on its way up. One is
        // enough, because how many have bounced by now depends on the collisions.
        int rising = 0;
        for (const BlockStart& b : blocks)
            if (h.game().physics().velocity(*h.object(b.name)).y < 0) ++rising;
        EXPECT_GT(rising, 0);
        // The second visit must start from the table again.
    }
}

// audioRewind has three states: no value means that no rewind has been recorded, while false and
// true are the outcome of one. The cases cover no value and false apart, though both let the
// applause play.
struct ApplauseCase {
    const char* label;
    bool soundOn;
    std::optional<bool> audioRewind;
    bool plays, resumes;
};

class Applause : public ::testing::TestWithParam<ApplauseCase> {};

TEST_P(Applause, FollowsTheSoundAndRewindFlags) {
    const ApplauseCase& c = GetParam();
    for (const char* scene : {"100Percent", "blind100Percent"}) {
        SCOPED_TRACE(scene);
        GameHarness h;
        h.game().state().setAudioPlaying(c.soundOn);
        // Without a value the flag is left untouched, since writing false would turn the
        // never-rewound case into the failed one.
        if (c.audioRewind) h.game().state().setAudioRewind(*c.audioRewind);
        ASSERT_TRUE(h.game().director().gotoScene(routeNamed(scene)));
        h.frames(5);
        EXPECT_TRUE(h.trace("sound").empty()) << "nothing sounds during the fade-in";
        ASSERT_TRUE(h.runUntilScene(scene));
        // Runs on for a second after the scene is shown, so that a late or repeated sound would
        // also be in the trace.
        h.frames(30);
        // The applause has to carry the same time as the showAfter step, so it starts with that
        // step and not some frames later.
        const int64_t shownAt = stepTime(h, scene, "showAfter");
        auto sounds = h.trace("sound");
        if (c.plays) {
            ASSERT_EQ(sounds.size(), 1u);
            EXPECT_EQ(sounds[0]["name"], "crowdSound");
            EXPECT_EQ(sounds[0]["file"], "Audio/clapping.mp3");
            EXPECT_EQ(sounds[0]["t"], shownAt);
            EXPECT_EQ(h.game().state().crowdSound.file, "Audio/clapping.mp3");
            EXPECT_TRUE(h.game().state().crowdSound.stream);
        } else {
            EXPECT_TRUE(sounds.empty());
        }
        int resumes = 0;
        for (auto& e : h.trace("audio"))
            if (e["op"] == "resumeAll") ++resumes;
        EXPECT_EQ(resumes, c.resumes ? 1 : 0);
    }
}

// With the sound on, exactly one thing happens: a rewind flag of true resumes the audio, and no
// value or false plays the applause. With the sound off neither happens, whatever the flag says.
INSTANTIATE_TEST_SUITE_P(Flags, Applause,
                         ::testing::Values(ApplauseCase{"soundOnNeverRewound", true, std::nullopt, true, false},
                                           ApplauseCase{"soundOnRewindFailed", true, false, true, false},
                                           ApplauseCase{"soundOnRewound", true, true, false, true},
                                           ApplauseCase{"soundOffNeverRewound", false, std::nullopt, false, false},
                                           ApplauseCase{"soundOffRewound", false, true, false, false}),
                         [](const ::testing::TestParamInfo<ApplauseCase>& info) {
                             return std::string(info.param.label);
                         });

TEST(Celebration, LeavingStopsAndRewindsAllAudioAndKeepsTheSecondResult) {
    GameHarness h;
    enter(h, "100Percent");
    ASSERT_FALSE(h.game().state().audioRewind().has_value());
    // Entering the scene has already filled the trace, so only entries from this index on belong
    // to the tap.
    const size_t before = h.trace().size();
    h.tap(350, 160);
    auto events = h.trace();
    std::vector<std::string> seen;
    for (size_t i = before; i < events.size(); ++i) {
        const auto& e = events[i];
        if (e["ev"] == "audio") seen.push_back(e["op"].get<std::string>());
        if (e["ev"] == "flag" && e["name"] == "audioRewind") seen.push_back("flag:" + e["value"].dump());
        if (e["ev"] == "scene" && e["scene"] == "100Percent") seen.push_back(e["step"].get<std::string>());
    }
    // The order is part of the check: the audio stops before it is rewound, and the flag is
    // written once, after the second rewindAll, so the result of the first never shows up in it.
    EXPECT_EQ(seen, (std::vector<std::string>{"hideBefore", "stopAll", "rewindAll", "rewindAll", "flag:true"}));
    EXPECT_EQ(h.game().state().audioRewind(), true);
}

TEST(Celebration, PlayAgainShowsThePressedImageAtOnceAndChangesSceneTenMsLater) {
    struct Way {
        const char* scene;
        const char* level;
    };
    for (const Way way : {Way{"100Percent", "level1"}, Way{"blind100Percent", "blindLevel"}}) {
        SCOPED_TRACE(way.scene);
        GameHarness h;
        enter(h, way.scene);
        // Entering the celebration may leave goto entries of its own, so the test compares with
        // this count instead of with zero.
        const size_t gotosBefore = h.trace("goto").size();
        const int64_t tappedAt = h.game().nowMs();
        h.tap(130, 160);
        EXPECT_TRUE(h.object("play2Btn")->visible);
        EXPECT_FALSE(h.object("main2Btn")->visible);
        EXPECT_FALSE(h.game().director().changing()) << "the change must wait for the timer";
        EXPECT_EQ(h.trace("goto").size(), gotosBefore);
        // A frame lasts a thirtieth of a second, about 33 ms, so a single one is enough for the 10
        // ms timer to fall due.
        h.frames(1);
        auto gotos = h.trace("goto");
        ASSERT_EQ(gotos.size(), gotosBefore + 1);
        EXPECT_EQ(gotos.back()["scene"], way.level);
        EXPECT_EQ(gotos.back()["effect"], "fade");
        EXPECT_EQ(gotos.back()["ms"], 800);
        EXPECT_GE(gotos.back()["t"].get<int64_t>(), tappedAt + 10);
        ASSERT_TRUE(h.runUntilScene(way.level));
    }
}

// The first two taps both land before the timer has run, and the third after the change has begun.
// All three together must lead to one goto, one load and one counted attempt.
TEST(Celebration, ASecondTapWhileTheChangeIsPendingEntersTheLevelOnce) {
    GameHarness h;
    enter(h, "100Percent");
    h.tap(130, 160);
    h.tap(130, 160);
    h.frames(1);
    h.tap(130, 160);  // during the fade: taken by nothing
    ASSERT_TRUE(h.runUntilScene("level1"));
    // These 40 frames take about 1.3 s, longer than the 800 ms fade, so a second change still
    // waiting would have had time to show up in the counts.
    h.frames(40);
    int gotos = 0;
    for (auto& e : h.trace("goto"))
        if (e["scene"] == "level1") ++gotos;
    EXPECT_EQ(gotos, 1);
    int loads = 0;
    for (auto& e : h.trace("scene"))
        if (e["scene"] == "level1" && e["step"] == "load") ++loads;
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(h.file("totalAttempt.txt"), "1") << "one entry counts one attempt";
    EXPECT_EQ(h.currentScene(), "level1");
}

TEST(Celebration, MainMenuChangesSceneAtOnce) {
    for (const char* scene : {"100Percent", "blind100Percent"}) {
        SCOPED_TRACE(scene);
        GameHarness h;
        enter(h, scene);
        const int64_t tappedAt = h.game().nowMs();
        // The tap is split into down and up here to show which half starts the change.
        h.down(350, 160);
        EXPECT_FALSE(h.game().director().changing()) << "a tap button waits for the finger to lift";
        h.up(350, 160);
        EXPECT_TRUE(h.game().director().changing());
        // The pressed image belongs to the scene being left, so it is looked up in that scene's
        // view while the change is under way.
        Scene* left = h.game().director().leaving();
        ASSERT_NE(left, nullptr);
        EXPECT_TRUE(left->view().find("main2Btn")->visible);
        EXPECT_FALSE(left->view().find("play2Btn")->visible);
        auto gotos = h.trace("goto");
        EXPECT_EQ(gotos.back()["scene"], "menu");
        // The equal time shows that no timer lies between the lift and the change, unlike the
        // play-again button with its 10 ms.
        EXPECT_EQ(gotos.back()["t"], tappedAt);
        ASSERT_TRUE(h.runUntilScene("menu"));
    }
}

}  // namespace
}  // namespace drift::testing
