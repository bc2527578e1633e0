#include "app/pause_notice.h"

namespace drift {

namespace {

class PauseNotice : public Overlay {
public:
    explicit PauseNotice(const Fonts& fonts) : view_("notice", nullptr, nullptr, &fonts) {
        // Two lines, so that the second fits the arena between the side panels.
        view_.newText("paused", pauseTitle, 24, Color{1, 1, 1}, 240, 145);
        view_.newText("pauseHelp", pauseHelp, 12, Color{1, 1, 1}, 240, 172);
    }

    const View& view() const override { return view_; }
    // The touch that comes down goes on; moves and lifts of a touch that was already down when
    // the notice appeared are nobody's.
    OverlayAnswer touch(const TouchEvent& event) override {
        return event.phase == TouchPhase::Began ? OverlayAnswer::Close : OverlayAnswer::Take;
    }

private:
    View view_;
};

class QuitNotice : public Overlay {
public:
    explicit QuitNotice(const Fonts& fonts) : view_("notice", nullptr, nullptr, &fonts) {
        view_.newText("quit", quitText, 16, Color{1, 1, 1}, 240, 20);
    }

    const View& view() const override { return view_; }
    bool holdsClock() const override { return false; }
    OverlayAnswer touch(const TouchEvent&) override { return OverlayAnswer::Pass; }

private:
    View view_;
};

}  // namespace

std::unique_ptr<Overlay> makePauseNotice(const Fonts& fonts) {
    return std::make_unique<PauseNotice>(fonts);
}

std::unique_ptr<Overlay> makeQuitNotice(const Fonts& fonts) {
    return std::make_unique<QuitNotice>(fonts);
}

}  // namespace drift
