#include "app/resume_notice.h"

namespace drift {

namespace {

class ResumeNotice : public Overlay {
public:
    explicit ResumeNotice(const TextMeasurer& fonts) : view_("notice", nullptr, nullptr, &fonts) {
        view_.newText("tapToResume", "tap to resume", 16, Color{1, 1, 1}, 240, 160);
    }

    const View& view() const override { return view_; }
    // The touch that comes down resumes the game; moves and lifts of a touch that was already
    // down when the notice appeared are nobody's.
    OverlayAnswer touch(const TouchEvent& event) override {
        return event.phase == TouchPhase::Began ? OverlayAnswer::Close : OverlayAnswer::Take;
    }
    // The back button waits too: nothing happens in a level the player has not come back to.
    OverlayAnswer back() override { return OverlayAnswer::Take; }

private:
    View view_;
};

}  // namespace

std::unique_ptr<Overlay> makeResumeNotice(const TextMeasurer& fonts) {
    return std::make_unique<ResumeNotice>(fonts);
}

}  // namespace drift
