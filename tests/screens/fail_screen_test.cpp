// The fail screens: their two lines read from the mode's files, their objects, their buttons and
// the interstitial flag that only the normal one arms.
#include <gtest/gtest.h>

#include "stats/statistics.h"
#include "tests/support/game_harness.h"

namespace drift::testing {
namespace {

// Counts over the whole trace since the harness was built, so results add up within a test: they
// show how often a value was set, which the current state can't tell. Matching the value as well
// keeps a reset to "no" out of a count of "si".
int countFlag(GameHarness& h, const std::string& name, const std::string& value) {
    int count = 0;
    for (auto& e : h.trace("flag"))
        if (e["name"] == name && e["value"] == value) ++count;
    return count;
}

// Scene and step must both match, so other steps of the same scene and the same step of other
// scenes are left out. The count is cumulative over the harness's life.
int countSteps(GameHarness& h, const std::string& scene, const std::string& step) {
    int count = 0;
    for (auto& e : h.trace("scene"))
        if (e["scene"] == scene && e["step"] == step) ++count;
    return count;
}

// One row of the table: which files exist on entry, and the exact two lines they must produce.
struct LineCase {
    const char* label;
    const char* scene;
    // An unset optional means the file is not created at all, while an empty string creates an
    // empty file. The screen tells the two apart: the first gives "?" in the line, the second
    // gives nothing in its place.
    std::optional<std::string> normalPercent, normalAttempt, blindPercent, blindAttempt;
    std::string percentLine, attemptLine;
};

class FailLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(FailLines, ShowTheModesFilesAsText) {
    const LineCase& c = GetParam();
    GameHarness h;
    // The pairs hold pointers into the parameter, so one table serves both to write the files and
    // to compare them afterwards.
    const std::pair<const char*, const std::optional<std::string>*> files[] = {
        {"currentPercent.txt", &c.normalPercent},
        {"currentAttempt.txt", &c.normalAttempt},
        {"currentBlindPercent.txt", &c.blindPercent},
        {"currentBlindAttempt.txt", &c.blindAttempt},
    };
    // Here *text asks whether the case has this file and **text is its content. The files must be
    // in place before the screen is entered, since that is when its lines are made.
    for (const auto& [name, text] : files)
        if (*text) h.writeFile(name, **text);

    // gotoScene only begins the change; the scene has to be run in before its objects can be
    // looked up by name.
    ASSERT_TRUE(h.game().director().gotoScene(routeNamed(c.scene)));
    ASSERT_TRUE(h.runUntilScene(c.scene));
    ASSERT_NE(h.object("percent"), nullptr);
    ASSERT_NE(h.object("attemptNumber"), nullptr);
    EXPECT_EQ(h.object("percent")->text(), c.percentLine);
    EXPECT_EQ(h.object("attemptNumber")->text(), c.attemptLine);
    // The screen only reads: every file is as it was, and a missing one stays missing.
    for (const auto& [name, text] : files) EXPECT_EQ(h.file(name), *text) << name;
}

// Stands for a file that must not exist, to keep the rows of the table short.
const std::optional<std::string> none;

// The "normal" and "blind" rows hold the same four files and differ only in the scene, so a screen
// that read the other mode's files would show 81 and 9 in place of 37 and 5. The two "Missing"
// rows fill the other mode's files to prove that there is no falling back on them, and
// "onlyAttemptMissing" that each line falls back to "?" on its own. The labels become test names,
// so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    KnownFiles, FailLines,
    ::testing::Values(LineCase{"normal", "fail", std::string("37"), std::string("5"), std::string("81"),
                               std::string("9"), "You completed 37% of the level!", "This was attempt #5"},
                      LineCase{"blind", "blindFail", std::string("37"), std::string("5"), std::string("81"),
                               std::string("9"), "You completed 81% of the level!", "This was attempt #9"},
                      LineCase{"deathBeforeAnyStep", "fail", std::string("0"), std::string("1"), none, none,
                               "You completed 0% of the level!", "This was attempt #1"},
                      LineCase{"overHundred", "blindFail", none, none, std::string("104"), std::string("12"),
                               "You completed 104% of the level!", "This was attempt #12"},
                      // Read whole, with no conversion: what the file holds stands in the line unchanged.
                      LineCase{"textAsItStands", "fail", std::string("007"), std::string("3abc"), none, none,
                               "You completed 007% of the level!", "This was attempt #3abc"},
                      LineCase{"emptyFiles", "fail", std::string(""), std::string(""), none, none,
                               "You completed % of the level!", "This was attempt #"},
                      LineCase{"normalMissing", "fail", none, none, std::string("50"), std::string("2"),
                               "You completed ?% of the level!", "This was attempt #?"},
                      LineCase{"blindMissing", "blindFail", std::string("50"), std::string("2"), none, none,
                               "You completed ?% of the level!", "This was attempt #?"},
                      LineCase{"onlyAttemptMissing", "fail", std::string("64"), none, none, none,
                               "You completed 64% of the level!", "This was attempt #?"}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.label); });

TEST(FailScreen, HasItsObjectsInDrawingOrderWithThePressedImagesHidden) {
    for (const char* scene : {"fail", "blindFail"}) {
        SCOPED_TRACE(scene);
        GameHarness h;
        h.writeFile("currentPercent.txt", "1");
        h.writeFile("currentAttempt.txt", "1");
        ASSERT_TRUE(h.game().director().gotoScene(routeNamed(scene)));
        ASSERT_TRUE(h.runUntilScene(scene));
        // The order of this list is what the test compares, index by index, so adding or moving an
        // object in the scene means changing the table too.
        const auto& objects = h.game().director().current()->view().objects();
        struct Expected {
            const char* name;
            const char* image;
            float width, height, x, y;
            bool visible;
        };
        // Each pressed image has the size and position of its normal one, so that showing it
        // covers the button exactly.
        const Expected expected[] = {
            {"background", "fail.png", 480, 320, 0, 0, true},
            {"playBtn", "playAgainButton.png", 200, 50, 130, 240, true},
            {"play2Btn", "playAgainButton2.png", 200, 50, 130, 240, false},
            {"mainBtn", "mainMenuButton.png", 200, 50, 350, 240, true},
            {"main2Btn", "mainMenuButton2.png", 200, 50, 350, 240, false},
        };
        // Five images and two texts. This must stop the test on failure, because the loops below
        // index up to 6.
        ASSERT_EQ(objects.size(), 7u);
        for (size_t i = 0; i < 5; ++i) {
            const DisplayObject& o = *objects[i];
            SCOPED_TRACE(expected[i].name);
            EXPECT_EQ(o.name, expected[i].name);
            EXPECT_EQ(o.kind, ObjectKind::Image);
            EXPECT_EQ(o.imageFile, expected[i].image);
            EXPECT_FLOAT_EQ(o.width, expected[i].width);
            EXPECT_FLOAT_EQ(o.height, expected[i].height);
            EXPECT_FLOAT_EQ(o.x, expected[i].x);
            EXPECT_FLOAT_EQ(o.y, expected[i].y);
            EXPECT_EQ(o.visible, expected[i].visible);
        }
        // At (0, 0) with 480 by 320, a centre anchor would cover only x -240 to 240 and y -160 to
        // 160; the top left one fills 0 to 480 and 0 to 320.
        EXPECT_TRUE(objects[0]->anchorTopLeft);
        const char* textNames[] = {"percent", "attemptNumber"};
        const float textY[] = {160, 190};
        for (size_t i = 0; i < 2; ++i) {
            // The texts follow the five images, so i = 0 and 1 give objects 5 and 6, drawn above
            // the background.
            const DisplayObject& o = *objects[5 + i];
            EXPECT_EQ(o.name, textNames[i]);
            EXPECT_EQ(o.kind, ObjectKind::Text);
            EXPECT_EQ(o.fontSize, 24);
            EXPECT_FLOAT_EQ(o.color.r, 1);
            EXPECT_FLOAT_EQ(o.color.g, 1);
            EXPECT_FLOAT_EQ(o.color.b, 1);
            EXPECT_FLOAT_EQ(o.x, 240);
            EXPECT_FLOAT_EQ(o.y, textY[i]);
        }
    }
}

TEST(FailScreen, TheLinesAreReadAgainOnEveryVisit) {
    GameHarness h;
    h.writeFile("currentPercent.txt", "12");
    h.writeFile("currentAttempt.txt", "4");
    ASSERT_TRUE(h.game().director().gotoScene(Route::Fail));
    ASSERT_TRUE(h.runUntilScene("fail"));
    EXPECT_EQ(h.object("percent")->text(), "You completed 12% of the level!");

    // The statistics change in between (as a level visit changes them): the screen shows them anew.
    StatisticsStore& store = h.game().statistics().of(PlayMode::Normal);
    // Saved as numbers through the store, not with writeFile, so this also checks that what the
    // store writes is text the screen can show as it stands.
    store.savetoCurrentPercentFile(55);
    store.savetoCurrentAttemptFile(5);
    // The target is the scene already being shown; it must be built again and not skipped.
    ASSERT_TRUE(h.game().director().gotoScene(Route::Fail));
    ASSERT_TRUE(h.runUntilScene("fail"));
    EXPECT_EQ(h.object("percent")->text(), "You completed 55% of the level!");
    EXPECT_EQ(h.object("attemptNumber")->text(), "This was attempt #5");
    // Two creations, one for each visit, prove that the new text comes from a rebuilt screen.
    EXPECT_EQ(countSteps(h, "fail", "create"), 2);
}

TEST(FailScreen, NormalFailArmsTheInterstitialOnEveryEntryAndBlindFailNever) {
    GameHarness h;
    // Starting from "no" makes any later "si" the work of a scene entered below.
    ASSERT_EQ(h.game().state().mostrarInterstitial(), "no");

    ASSERT_TRUE(h.game().director().gotoScene(Route::BlindFail));
    ASSERT_TRUE(h.runUntilScene("blindFail"));
    EXPECT_EQ(h.game().state().mostrarInterstitial(), "no");
    // The trace is checked besides the state, as it would also reveal a flag that was armed and
    // then cleared on the way.
    EXPECT_EQ(countFlag(h, "mostrarInterstitial", "si"), 0);

    // Play again from the blind fail screen leads to the blind level, and a death there back to
    // blindFail: still nothing armed.
    h.tap(130, 240);
    ASSERT_TRUE(h.runUntilScene("blindLevel"));
    // The death is stood in for by going straight to the screen it leads to.
    ASSERT_TRUE(h.game().director().gotoScene(Route::BlindFail));
    ASSERT_TRUE(h.runUntilScene("blindFail"));
    EXPECT_EQ(countFlag(h, "mostrarInterstitial", "si"), 0);

    ASSERT_TRUE(h.game().director().gotoScene(Route::Fail));
    ASSERT_TRUE(h.runUntilScene("fail"));
    EXPECT_EQ(h.game().state().mostrarInterstitial(), "si");
    EXPECT_EQ(countFlag(h, "mostrarInterstitial", "si"), 1);

    // The menu's advert handler would clear it after showing the interstitial; a second death in
    // the normal mode, through play again, arms it again.
    h.game().state().setMostrarInterstitial("no");
    h.tap(130, 240);
    ASSERT_TRUE(h.runUntilScene("level1"));
    // Entering the level does not arm the flag, so the "si" below can only come after it.
    EXPECT_EQ(h.game().state().mostrarInterstitial(), "no");
    ASSERT_TRUE(h.game().director().gotoScene(Route::Fail));
    ASSERT_TRUE(h.runUntilScene("fail"));
    EXPECT_EQ(h.game().state().mostrarInterstitial(), "si");
    EXPECT_EQ(countFlag(h, "mostrarInterstitial", "si"), 2);
    // The level counted its attempt, so this fail screen shows it.
    EXPECT_EQ(h.object("percent")->text(), "You completed 0% of the level!");
    // The number is 1 although blindLevel was entered earlier: that visit adds nothing to the
    // normal mode's attempts.
    EXPECT_EQ(h.object("attemptNumber")->text(), "This was attempt #1");
}

TEST(FailScreen, ButtonsActWhenTheFingerLiftsAndLeadToTheirScenes) {
    struct Way {
        const char* scene;
        float x, y;
        const char* pressed;
        const char* target;
    };
    const Way ways[] = {
        {"fail", 130, 240, "play2Btn", "level1"},
        {"fail", 350, 240, "main2Btn", "menu"},
        {"blindFail", 130, 240, "play2Btn", "blindLevel"},
        {"blindFail", 350, 240, "main2Btn", "menu"},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(std::string(way.scene) + " -> " + way.target);
        GameHarness h;
        ASSERT_TRUE(h.game().director().gotoScene(routeNamed(way.scene)));
        ASSERT_TRUE(h.runUntilScene(way.scene));
        // Start-up and the change to this screen have left entries already, so only the growth
        // from here on counts.
        const size_t gotosBefore = h.trace("goto").size();
        h.down(way.x, way.y);
        h.frames(3);
        EXPECT_FALSE(h.game().director().changing()) << "a tap button must wait for the finger to lift";
        // While the finger is held, the pressed image stays hidden too.
        EXPECT_FALSE(h.object(way.pressed)->visible);
        h.up(way.x, way.y);
        ASSERT_TRUE(h.game().director().changing());
        // Once the change has begun, the pressed image belongs to the screen being left, so it is
        // looked up there and not through the current scene.
        Scene* left = h.game().director().leaving();
        ASSERT_NE(left, nullptr);
        EXPECT_TRUE(left->view().find(way.pressed)->visible);
        auto gotos = h.trace("goto");
        // Exactly one change for one tap; a second request would make this gotosBefore + 2.
        ASSERT_EQ(gotos.size(), gotosBefore + 1);
        EXPECT_EQ(gotos.back()["scene"], way.target);
        EXPECT_EQ(gotos.back()["effect"], "fade");
        EXPECT_EQ(gotos.back()["ms"], 800);
        ASSERT_TRUE(h.runUntilScene(way.target));
    }
}

TEST(FailScreen, AFingerThatLiftsOffTheButtonDoesNothing) {
    GameHarness h;
    ASSERT_TRUE(h.game().director().gotoScene(Route::Fail));
    ASSERT_TRUE(h.runUntilScene("fail"));
    h.down(130, 240);
    // Both buttons are 50 high and placed at y 240, so y 100 is well clear of them.
    h.move(240, 100);
    h.up(240, 100);
    // Leaves time for a delayed change to show itself before the checks.
    h.frames(30);
    EXPECT_EQ(h.currentScene(), "fail");
    // The scene's name alone might miss a change that has begun but not yet arrived.
    EXPECT_FALSE(h.game().director().changing());
    EXPECT_FALSE(h.object("play2Btn")->visible);
}

}  // namespace
}  // namespace drift::testing
