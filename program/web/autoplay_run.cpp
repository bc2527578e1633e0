// The browser's build has no autoplayer: its look-ahead runs in processes of its own, which a
// page cannot start.
#include "program/autoplay_run.h"
#include "program/say.h"

namespace drift {

namespace {

class NoAutoplayRun : public AutoplayRun {
public:
    explicit NoAutoplayRun(bool asked) : asked_(asked) {}

    std::optional<int> start() override {
        if (!asked_) return std::nullopt;
        say("--autoplay is not available in this build");
        return 2;
    }
    std::optional<int> play(Game&) override { return std::nullopt; }
    int finish(int code) const override { return code; }

private:
    bool asked_;
};

}  // namespace

std::unique_ptr<AutoplayRun> makeAutoplayRun(const CommandLine& line) {
    return std::make_unique<NoAutoplayRun>(!line.autoplay.empty());
}

}  // namespace drift
