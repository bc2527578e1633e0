// Touch routing on a plain view: the topmost taker first, handled events stop, taps complete only
// on the object they went down on, and any-touch handlers see every event that reaches them.
#include <gtest/gtest.h>

#include <vector>

#include "runtime/display.h"
#include "runtime/touch_router.h"

namespace drift {
namespace {

// Each test builds its own view, router and log, so a touch left down at the end of one test
// cannot leak into the next. The handlers capture `this` and write to `log`, which works because
// the view holding them lives in the same fixture.
class TouchRouting : public ::testing::Test {
protected:
    View view{"test", nullptr, nullptr, nullptr};
    TouchRouter router;
    std::vector<std::string> log;

    // The callback answers true for every event, so these tests cover no delivery in which it says
    // false. `entry` is the scene entry the event arrives in; tests that leave it out stay in
    // entry 1 throughout.
    TouchOutcome send(TouchPhase phase, float x, float y, uint64_t entry = 1) {
        return router.deliver(view, entry, TouchEvent{phase, x, y}, [] { return true; });
    }
    // The handler writes to the log before it returns `handles`, so an object that declines an
    // event still leaves a trace of having seen it. `name` is captured as a bare pointer and must
    // outlive the object; the callers pass string literals.
    DisplayObject& anyTouch(const char* name, float x, float y, bool handles) {
        DisplayObject& o = view.newImage(name, "x.png", 40, 40, x, y);
        o.onTouch = [this, name, handles](const TouchEvent& e) {
            log.push_back(std::string(name) + (e.phase == TouchPhase::Began   ? ":began"
                                               : e.phase == TouchPhase::Moved ? ":moved"
                                                                              : ":ended"));
            return handles;
        };
        return o;
    }
    // Sets only `onTap`, so such an object logs nothing on going down or moving, just on a
    // completed tap.
    DisplayObject& tapper(const char* name, float x, float y) {
        DisplayObject& o = view.newImage(name, "x.png", 40, 40, x, y);
        o.onTap = [this, name] {
            log.push_back(std::string(name) + ":tap");
            return true;
        };
        return o;
    }
};

TEST_F(TouchRouting, TheTopmostTakerGetsTheEventAndAHandledEventStopsThere) {
    anyTouch("below", 100, 100, true);
    // Returns false, so an event that gets this far is logged here and then goes on to "below".
    anyTouch("middle", 100, 100, false);
    // Created last and therefore topmost: later objects lie over earlier ones at the same place.
    anyTouch("top", 100, 100, true);
    EXPECT_EQ(send(TouchPhase::Began, 100, 100).target, "top");
    EXPECT_EQ(log, (std::vector<std::string>{"top:began"}));
    view.find("top")->visible = false;  // hidden objects take no touches
    log.clear();
    // With "top" hidden, "middle" sees the event first and declines, then "below" handles it.
    // `target` names the object that handled the event, not the first one that saw it.
    EXPECT_EQ(send(TouchPhase::Moved, 100, 100).target, "below");
    EXPECT_EQ(log, (std::vector<std::string>{"middle:moved", "below:moved"}));
    log.clear();
    EXPECT_EQ(send(TouchPhase::Ended, 300, 300).target, "") << "nothing under the finger";
    EXPECT_TRUE(log.empty());
}

TEST_F(TouchRouting, AnyTouchActsOnEveryEventIncludingAFingerSlidingOnto) {
    anyTouch("button", 100, 100, true);
    // Goes down on empty ground, so the log starts with the first move onto the button rather than
    // with a began.
    send(TouchPhase::Began, 300, 300);
    send(TouchPhase::Moved, 100, 100);
    send(TouchPhase::Moved, 105, 100);
    send(TouchPhase::Ended, 100, 105);
    EXPECT_EQ(log, (std::vector<std::string>{"button:moved", "button:moved", "button:ended"}));
}

TEST_F(TouchRouting, ATapActsOnLiftOnlyOnTheObjectItWentDownOn) {
    tapper("a", 100, 100);
    tapper("b", 200, 100);
    EXPECT_FALSE(send(TouchPhase::Began, 100, 100).tap);
    EXPECT_TRUE(log.empty()) << "nothing happens while the finger is down";
    // The finger may drift as long as it stays on the object: "a" is 40 wide and high around (100,
    // 100), so (102, 98) is still inside.
    const TouchOutcome lifted = send(TouchPhase::Ended, 102, 98);
    EXPECT_TRUE(lifted.tap);
    EXPECT_EQ(lifted.target, "a");
    EXPECT_EQ(log, (std::vector<std::string>{"a:tap"}));

    log.clear();
    send(TouchPhase::Began, 100, 100);
    // Slides from "a" to "b". The lift then taps neither: "a" is no longer under the finger, and
    // the touch did not go down on "b".
    send(TouchPhase::Moved, 200, 100);
    EXPECT_FALSE(send(TouchPhase::Ended, 200, 100).tap) << "lifted on another object";
    send(TouchPhase::Began, 100, 100);
    EXPECT_FALSE(send(TouchPhase::Ended, 100, 100, 2).tap) << "the scene was rebuilt in between";
    send(TouchPhase::Began, 100, 100);
    // Place and entry both match here, so nothing but the forgotten touch can stop the tap.
    router.forget();
    EXPECT_FALSE(send(TouchPhase::Ended, 100, 100).tap);
    EXPECT_TRUE(log.empty());
}

TEST_F(TouchRouting, ATouchActsOnlyInTheSceneEntryItWentDownIn) {
    anyTouch("button", 100, 100, true);
    tapper("tapper", 200, 100);
    struct Case {
        const char* what;
        uint64_t downEntry;  ///< 0: the touch went down where no scene took it (forgotten)
        float downX;
    };
    const Case cases[] = {
        {"held on the any-touch button into the next entry", 1, 100},
        {"went down elsewhere and slides onto the button in the next entry", 1, 300},
        {"went down during a scene change", 0, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        // Forgetting also clears what the previous case left in the router, so the moves below
        // belong to no known touch.
        if (c.downEntry == 0) {
            router.forget();
        } else {
            send(TouchPhase::Began, c.downX, 100, c.downEntry);
            log.clear();
        }
        // The following events all come in entry 2, first over the any-touch button and then over
        // the tapper, so neither kind of handler may act on the old touch.
        EXPECT_EQ(send(TouchPhase::Moved, 100, 100, 2).target, "");
        EXPECT_EQ(send(TouchPhase::Moved, 200, 100, 2).target, "");
        const TouchOutcome lifted = send(TouchPhase::Ended, 200, 100, 2);
        EXPECT_EQ(lifted.target, "");
        EXPECT_FALSE(lifted.tap);
        EXPECT_TRUE(log.empty());
        // The next touch begins in the new entry and acts there as usual.
        EXPECT_EQ(send(TouchPhase::Began, 100, 100, 2).target, "button");
        EXPECT_EQ(send(TouchPhase::Moved, 101, 100, 2).target, "button");
        EXPECT_EQ(send(TouchPhase::Ended, 101, 100, 2).target, "button");
        EXPECT_EQ(log, (std::vector<std::string>{"button:began", "button:moved", "button:ended"}));
    }
}

TEST_F(TouchRouting, RotatedObjectsAreHitByTheirTurnedBox) {
    DisplayObject& bar = anyTouch("bar", 100, 100, true);
    // `anyTouch` makes a 40 by 40 box, so the size is changed afterwards. The point (100, 140) is
    // 40 below the centre, within half the turned height of 50; (140, 100) is 40 to the side,
    // beyond half the turned width of 5. An unturned box would give the opposite answers.
    bar.width = 100;
    bar.height = 10;
    bar.rotation = 90;  // now 10 wide and 100 high
    EXPECT_EQ(send(TouchPhase::Began, 100, 140).target, "bar");
    EXPECT_EQ(send(TouchPhase::Began, 140, 100).target, "");
}

}  // namespace
}  // namespace drift
