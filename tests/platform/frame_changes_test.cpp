// Telling a changed frame from a still one: every change of a view that shows is seen, and what
// cannot show (hidden objects, bodies without an image, a frame with nothing changed) is not.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/draw_list.h"
#include "runtime/display.h"
#include "runtime/frame_builder.h"

namespace drift {
namespace {

// Each test starts with a FrameChanges that has already taken in this view, so a true from its
// next look can come only from what the test did in between. The object pointers refer to what the
// view created in SetUp.
class FrameChangesTest : public ::testing::Test {
protected:
    void SetUp() override {
        image = &view.newImage("block", "greenBlock.png", 20, 20, 100, 100);
        label = &view.newText("label", "12%", 18, Color{1, 1, 1}, 240, 20);
        hidden = &view.newImage("hidden", "blueWall.png", 40, 10, 200, 200);
        // This image and the bodiless wall below belong to the view from the start, so the
        // baseline already holds objects that must not count.
        hidden->visible = false;
        wall = &view.newShape("wall", 480, 10, 240, 5);
        ASSERT_TRUE(changes.changedSince(frameOf(&view)));  // the first look always counts
        // The same content looked at again has to be still. Without this check, a later true could
        // come from a comparison that reports a change every time.
        ASSERT_FALSE(changes.changedSince(frameOf(&view)));
    }

    View view{"test", nullptr, nullptr, nullptr};
    FrameChanges changes;
    DisplayObject* image = nullptr;
    DisplayObject* label = nullptr;
    DisplayObject* hidden = nullptr;
    DisplayObject* wall = nullptr;
};

// One row of the table: an edit to a view and whether the next look must report it. The text in
// what only labels a failure.
struct Change {
    const char* what;
    // The objects come in a fixed order, image, label, hidden, and each edit uses just the ones it
    // needs. They share a type, so swapping two in the call would still compile and quietly test
    // the wrong object.
    std::function<void(View&, DisplayObject& image, DisplayObject& label, DisplayObject& hidden)> make;
    bool shows;
};

TEST_F(FrameChangesTest, SeesEveryChangeThatShowsAndNoOther) {
    // The false rows matter as much as the true ones. Setting "12%" over "12%" calls setText yet
    // must not count, so the result has to rest on the content and not on a setter having run. A
    // tap handler changes behaviour but nothing drawn. The quarter-unit move shows that positions
    // are not rounded to whole units before they are compared.
    const std::vector<Change> cases = {
        {"moved across", [](View&, DisplayObject& o, DisplayObject&, DisplayObject&) { o.x += 0.25f; }, true},
        {"moved down", [](View&, DisplayObject& o, DisplayObject&, DisplayObject&) { o.y -= 3; }, true},
        {"turned", [](View&, DisplayObject& o, DisplayObject&, DisplayObject&) { o.rotation = 45; }, true},
        {"resized", [](View&, DisplayObject& o, DisplayObject&, DisplayObject&) { o.width = 30; }, true},
        {"new image", [](View&, DisplayObject& o, DisplayObject&, DisplayObject&) { o.imageFile = "fail.png"; }, true},
        {"anchored", [](View&, DisplayObject& o, DisplayObject&, DisplayObject&) { o.anchorTopLeft = true; }, true},
        {"hidden", [](View&, DisplayObject& o, DisplayObject&, DisplayObject&) { o.visible = false; }, true},
        {"removed", [](View& v, DisplayObject& o, DisplayObject&, DisplayObject&) { v.remove(o); }, true},
        {"text", [](View&, DisplayObject&, DisplayObject& t, DisplayObject&) { t.setText("13%"); }, true},
        {"same text again", [](View&, DisplayObject&, DisplayObject& t, DisplayObject&) { t.setText("12%"); }, false},
        {"colour", [](View&, DisplayObject&, DisplayObject& t, DisplayObject&) { t.color.g = 0.5f; }, true},
        {"font size", [](View&, DisplayObject&, DisplayObject& t, DisplayObject&) { t.fontSize = 20; }, true},
        {"shown", [](View&, DisplayObject&, DisplayObject&, DisplayObject& h) { h.visible = true; }, true},
        {"appeared",
         [](View& v, DisplayObject&, DisplayObject&, DisplayObject&) { v.newImage("n", "x.png", 1, 1, 0, 0); }, true},
        {"hidden one moved", [](View&, DisplayObject&, DisplayObject&, DisplayObject& h) { h.x += 50; }, false},
        {"bodiless shape added",
         [](View& v, DisplayObject&, DisplayObject&, DisplayObject&) { v.newShape("s", 10, 10, 5, 5); }, false},
        {"handler set", [](View&, DisplayObject& o, DisplayObject&, DisplayObject&) { o.onTap = [] { return true; }; },
         false},
        {"nothing", [](View&, DisplayObject&, DisplayObject&, DisplayObject&) {}, false},
    };
    for (const Change& c : cases) {
        // Each row gets its own view and its own FrameChanges, so edits do not add up: after
        // "removed", a shared view would have no block left for the rows that follow.
        View fresh{"test", nullptr, nullptr, nullptr};
        DisplayObject& o = fresh.newImage("block", "greenBlock.png", 20, 20, 100, 100);
        DisplayObject& t = fresh.newText("label", "12%", 18, Color{1, 1, 1}, 240, 20);
        DisplayObject& h = fresh.newImage("hidden", "blueWall.png", 40, 10, 200, 200);
        h.visible = false;
        FrameChanges seen;
        ASSERT_TRUE(seen.changedSince(frameOf(&fresh)));
        c.make(fresh, o, t, h);
        // The first look after the edit gives the verdict. A look also stores the frame it was
        // given, so the second one compares the edited view with itself and must be false, even
        // for rows where the first was true.
        EXPECT_EQ(seen.changedSince(frameOf(&fresh)), c.shows) << c.what;
        EXPECT_FALSE(seen.changedSince(frameOf(&fresh))) << c.what << ", looked at twice";
    }
}

TEST_F(FrameChangesTest, AnotherViewIsAChangeUnlessItLooksTheSame) {
    View other{"other", nullptr, nullptr, nullptr};
    // The other view is empty, so the block and label seen in SetUp have gone.
    EXPECT_TRUE(changes.changedSince(frameOf(&other)));
    EXPECT_FALSE(changes.changedSince(frameOf(&other)));
    EXPECT_FALSE(changes.changedSince(frameOf(nullptr))) << "an empty view and none look alike";
    // Besides checking that the objects' return is seen, this look makes the full view the
    // baseline for the copy below.
    EXPECT_TRUE(changes.changedSince(frameOf(&view)));
    // The copy has another name and leaves out the hidden image and the wall, yet must count as
    // the same. Views are compared by what they put in the frame, not by identity or by number of
    // objects.
    View copy{"copy", nullptr, nullptr, nullptr};
    copy.newImage("block", "greenBlock.png", 20, 20, 100, 100);
    copy.newText("label", "12%", 18, Color{1, 1, 1}, 240, 20);
    EXPECT_FALSE(changes.changedSince(frameOf(&copy))) << "a view that looks the same shows nothing new";
}

TEST_F(FrameChangesTest, TheFadeTheCoverAndTheEdgePictureAreChanges) {
    // The frame holds pointers to these strings, so they have to outlive its use in the loop.
    const std::string cover = "cover.png", edge = "edge.png", otherEdge = "other.png";
    FrameContent frame = frameOf(&view);
    // The steps build on one another and their order matters: the cover is set before it is
    // cleared, and the edge picture has its size before one step swaps only the picture and the
    // next only narrows it from 240 to 200.
    const std::vector<std::function<void(FrameContent&)>> changesInTurn = {
        [](FrameContent& f) { f.fadeDarkness = 0.25f; },
        [&](FrameContent& f) { f.cover = &cover; },
        [](FrameContent& f) { f.cover = nullptr; },
        [&](FrameContent& f) {
            // Picture and size are set in one step because together they make up the first
            // appearance of the edge.
            f.edgePicture = &edge;
            f.edgeWidth = 240;
            f.edgeHeight = 25;
        },
        [&](FrameContent& f) { f.edgePicture = &otherEdge; },
        [](FrameContent& f) { f.edgeWidth = 200; },
        [](FrameContent& f) { f.overFade.push_back(f.items.front()); },
        [](FrameContent& f) { f.items.erase(f.items.begin()); },
    };
    for (size_t i = 0; i < changesInTurn.size(); ++i) {
        // The edit is applied to the same frame each time, so each step is compared with the
        // result of the one before. Two looks per step show that it counts once and is then
        // remembered.
        changesInTurn[i](frame);
        EXPECT_TRUE(changes.changedSince(frame)) << i;
        EXPECT_FALSE(changes.changedSince(frame)) << i;
    }
}

TEST_F(FrameChangesTest, ForgettingMakesTheNextLookAChange) {
    // SetUp ended with a look at this same view that found nothing new, so only forgetting can
    // make the next one true.
    changes.forget();
    EXPECT_TRUE(changes.changedSince(frameOf(&view)));
    EXPECT_FALSE(changes.changedSince(frameOf(&view)));
}

TEST_F(FrameChangesTest, AMoveAndItsUndoBetweenTwoLooksIsNoChange) {
    // Only what a frame would show counts, not what happened in between.
    image->x += 10;
    // Going from 100 to 110 and back is exact in floating point, so x ends on the very value that
    // was last seen.
    image->x -= 10;
    label->setText("99%");
    label->setText("12%");
    EXPECT_FALSE(changes.changedSince(frameOf(&view)));
}

}  // namespace
}  // namespace drift
