// The sound device opening beside the first frames: nothing waits for it, nothing sounds before
// it is open, sounds loaded meanwhile play once it is, and a device that never opens leaves the
// game silent.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio_backend.h"

namespace drift {
namespace {

// Records what reaches the device.
struct DeviceLog {
    std::vector<std::string> calls;
};

class FakeDevice : public AudioBackend {
public:
    explicit FakeDevice(DeviceLog& log) : log_(log) {}
    int loadSound(const std::string& path) override { return add("loadSound " + path, path); }
    int loadStream(const std::string& path) override { return add("loadStream " + path, path); }
    void playSound(int handle) override { log_.calls.push_back("playSound " + std::to_string(handle)); }
    void playStream(int handle) override { log_.calls.push_back("playStream " + std::to_string(handle)); }
    void stopAll() override { log_.calls.push_back("stopAll"); }
    bool rewindAll() override {
        log_.calls.push_back("rewindAll");
        return false;
    }
    void resumeAll() override { log_.calls.push_back("resumeAll"); }

private:
    int add(const std::string& call, const std::string& path) {
        log_.calls.push_back(call);
        if (path == "missing.wav") return -1;
        return 10 + loaded_++;
    }
    DeviceLog& log_;
    int loaded_ = 0;
};

// Calls rewindAll until the device answers (it fails its rewinds, the stand-in succeeds).
bool waitUntilOpen(AudioBackend& audio) {
    for (int i = 0; i < 2000; ++i) {
        if (!audio.rewindAll()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

TEST(OpeningAudio, NothingWaitsForTheDeviceAndEarlyLoadsPlayOnceItIsOpen) {
    DeviceLog log;
    std::promise<void> letOpen;
    std::shared_future<void> mayOpen = letOpen.get_future().share();
    std::unique_ptr<AudioBackend> audio = makeOpeningAudio([&log, mayOpen]() -> std::unique_ptr<AudioBackend> {
        mayOpen.wait();
        return std::make_unique<FakeDevice>(log);
    });
    // The device is still opening: loads give handles, the rest does nothing and a rewind succeeds.
    const int jump = audio->loadSound("jump.mp3");
    const int music = audio->loadStream("music.mp3");
    const int missing = audio->loadSound("missing.wav");
    audio->playSound(jump);
    audio->playStream(music);
    audio->stopAll();
    audio->resumeAll();
    EXPECT_TRUE(audio->rewindAll());
    EXPECT_TRUE(log.calls.empty());

    letOpen.set_value();
    ASSERT_TRUE(waitUntilOpen(*audio));
    // The early loads reached the device first, in order; then the rewind that found it open.
    const std::vector<std::string> opened = {"loadSound jump.mp3", "loadStream music.mp3", "loadSound missing.wav",
                                             "rewindAll"};
    EXPECT_EQ(log.calls, opened);
    log.calls.clear();

    const int later = audio->loadSound("explosion.wav");
    audio->playSound(jump);
    audio->playStream(music);
    audio->playSound(missing);  // could not be loaded: nothing to play
    audio->playSound(later);
    audio->playSound(99);  // no such handle
    audio->stopAll();
    audio->resumeAll();
    const std::vector<std::string> played = {
        "loadSound explosion.wav", "playSound 10", "playStream 11", "playSound 12", "stopAll", "resumeAll"};
    EXPECT_EQ(log.calls, played);
}

TEST(OpeningAudio, ADeviceThatNeverOpensLeavesTheGameSilent) {
    std::unique_ptr<AudioBackend> audio = makeOpeningAudio([] { return std::unique_ptr<AudioBackend>(); });
    const int jump = audio->loadSound("jump.mp3");
    EXPECT_GE(jump, 0);
    for (int i = 0; i < 50; ++i) {
        audio->playSound(jump);
        EXPECT_TRUE(audio->rewindAll());
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

TEST(OpeningAudio, DestroyedWhileTheDeviceIsStillOpening) {
    DeviceLog log;
    {
        std::unique_ptr<AudioBackend> audio = makeOpeningAudio([&log]() -> std::unique_ptr<AudioBackend> {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            return std::make_unique<FakeDevice>(log);
        });
        audio->loadSound("jump.mp3");
    }
    // It waited for the opening and closed the device without touching it.
    EXPECT_TRUE(log.calls.empty());
}

}  // namespace
}  // namespace drift
