// Telling a changed view from a still one: every change that shows is seen, and what cannot show
// (hidden objects, bodies without an image, a frame with nothing changed) is not.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/display.h"

namespace drift {
namespace {

// Holds a view that has already been looked at, so each test starts from a still picture and any
// change reported comes from the test itself.
class ViewChangesTest : public ::testing::Test {
protected:
    void SetUp() override {
        image = &view.newImage("block", "greenBlock.png", 20, 20, 100, 100);
        label = &view.newText("label", "12%", 18, Color{1, 1, 1}, 240, 20);
        hidden = &view.newImage("hidden", "blueWall.png", 40, 10, 200, 200);
        // Hidden before the first look, so its being out of sight is part of the remembered state.
        hidden->visible = false;
        wall = &view.newShape("wall", 480, 10, 240, 5);
        ASSERT_TRUE(changes.changedSince(&view));  // the first look always counts
        // The second look shows that looking also records: with nothing touched in between, the
        // same view is no longer a change.
        ASSERT_FALSE(changes.changedSince(&view));
    }

    View view{"test", nullptr, nullptr, nullptr};
    ViewChanges changes;
    // These point at objects held by `view` and are used after more objects were added, so the
    // tests rely on added objects not moving the earlier ones.
    DisplayObject* image = nullptr;
    DisplayObject* label = nullptr;
    DisplayObject* hidden = nullptr;
    DisplayObject* wall = nullptr;
};

// One edit to a view and whether a drawn frame would differ after it. `make` gets the view itself
// as well, for the cases that add or remove objects.
struct Change {
    const char* what;
    std::function<void(View&, DisplayObject& image, DisplayObject& label, DisplayObject& hidden)> make;
    bool shows;
};

TEST_F(ViewChangesTest, SeesEveryChangeThatShowsAndNoOther) {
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
        // Every case gets a new view and a new `ViewChanges`. On a shared view one case would
        // spoil the next: after "removed", for example, the reference to the image would no longer
        // be usable.
        View fresh{"test", nullptr, nullptr, nullptr};
        DisplayObject& o = fresh.newImage("block", "greenBlock.png", 20, 20, 100, 100);
        DisplayObject& t = fresh.newText("label", "12%", 18, Color{1, 1, 1}, 240, 20);
        DisplayObject& h = fresh.newImage("hidden", "blueWall.png", 40, 10, 200, 200);
        h.visible = false;
        ViewChanges seen;
        // This look sets the state to compare with and must come before the edit. Without it the
        // next look would be the first one and count as a change whatever the edit did.
        ASSERT_TRUE(seen.changedSince(&fresh));
        c.make(fresh, o, t, h);
        EXPECT_EQ(seen.changedSince(&fresh), c.shows) << c.what;
        // The look above must have stored the new state, so a change is reported once and not on
        // every later frame.
        EXPECT_FALSE(seen.changedSince(&fresh)) << c.what << ", looked at twice";
    }
}

TEST_F(ViewChangesTest, AnotherViewOrNoneIsAChange) {
    View other{"other", nullptr, nullptr, nullptr};
    // The other view is empty and has never been seen here; changing to it counts even though
    // neither view was edited.
    EXPECT_TRUE(changes.changedSince(&other));
    EXPECT_FALSE(changes.changedSince(&other));
    // No view is a state of its own: going to it is a change, staying with it is not.
    EXPECT_TRUE(changes.changedSince(nullptr));
    EXPECT_FALSE(changes.changedSince(nullptr));
    // Coming back counts too, although `view` is just as it was when last seen, because the
    // comparison is with the latest look and not with an older one of the same view.
    EXPECT_TRUE(changes.changedSince(&view));
}

TEST_F(ViewChangesTest, ForgettingMakesTheNextLookAChange) {
    // The view is left alone, so only the dropped memory can make the next look a change; that
    // look stores the state again.
    changes.forget();
    EXPECT_TRUE(changes.changedSince(&view));
    EXPECT_FALSE(changes.changedSince(&view));
}

TEST_F(ViewChangesTest, AMoveAndItsUndoBetweenTwoLooksIsNoChange) {
    // Only what a frame would show counts, not what happened in between.
    image->x += 10;
    // The position goes from 100 to 110 and back to exactly 100, and the text returns to "12%". A
    // flag raised by each write would report a change here; comparing what is there now does not.
    image->x -= 10;
    label->setText("99%");
    label->setText("12%");
    EXPECT_FALSE(changes.changedSince(&view));
}

}  // namespace
}  // namespace drift
