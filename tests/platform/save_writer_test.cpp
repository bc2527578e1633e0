// Saving on a thread of its own: each write is traced when the game makes it, reads see the
// newest value while it is still on its way, the disk gets every write in order, quitting waits
// for all of them, and a kill at any moment leaves each file at an old or a new value.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/documents.h"
#include "platform/save_writer.h"
#include "runtime/trace.h"
#include "runtime/virtual_clock.h"
#include "tests/support/test_files.h"

namespace drift {
namespace {

namespace fs = std::filesystem;
using drift::testing::fileText;
using drift::testing::freshDir;

// A disk that writes only when the test lets it, and tells what it was given, in order.
class GatedDisk {
public:
    explicit GatedDisk(Documents& documents) : documents_(documents) {}
    SaveWriter::Store store() {
        return [this](const DocumentUpdate& update) {
            std::unique_lock<std::mutex> lock(mutex_);
            open_.wait(lock, [this] { return allowed_ > 0; });
            --allowed_;
            written_.insert(written_.end(), update.begin(), update.end());
            lock.unlock();
            return documents_.store(update);
        };
    }
    void allow(int writes) {
        {
            std::lock_guard<std::mutex> guard(mutex_);
            allowed_ += writes;
        }
        open_.notify_all();
    }
    std::vector<std::pair<std::string, std::string>> written() {
        std::lock_guard<std::mutex> guard(mutex_);
        return written_;
    }

private:
    Documents& documents_;
    std::mutex mutex_;
    std::condition_variable open_;
    int allowed_ = 0;
    std::vector<std::pair<std::string, std::string>> written_;
};

TEST(SaveWriter, TracesAtOnceAndReadsTheNewestValueWhileItIsStillOnItsWay) {
    const fs::path dir = freshDir();
    VirtualClock clock;
    Trace trace(clock);
    ASSERT_TRUE(trace.open((dir / "trace.jsonl").string()));
    Documents documents((dir / "docs").string(), writeTracer(trace));
    ASSERT_TRUE(documents.replace("bestPercent.txt", "10"));  // on disk before the writer starts
    GatedDisk disk(documents);
    {
        SaveWriter writer(documents, disk.store());
        EXPECT_TRUE(documents.replace("bestPercent.txt", "11"));
        EXPECT_TRUE(documents.replace("bestPercent.txt", "12"));
        EXPECT_TRUE(documents.replace("currentPercent.txt", "3"));
        // Nothing is on disk yet, but every read sees what the game wrote last.
        EXPECT_EQ(fileText(dir / "docs" / "bestPercent.txt"), "10");
        EXPECT_FALSE(fileText(dir / "docs" / "currentPercent.txt"));
        EXPECT_EQ(documents.readText("bestPercent.txt"), "12");
        EXPECT_EQ(documents.readText("currentPercent.txt"), "3");
        EXPECT_EQ(writer.backlog(), 3u);
        // After the first of them is saved, the newest one is still what a read gives.
        disk.allow(1);
        while (writer.backlog() > 2) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(fileText(dir / "docs" / "bestPercent.txt"), "11");
        EXPECT_EQ(documents.readText("bestPercent.txt"), "12");
        disk.allow(2);
        writer.flush();
        EXPECT_EQ(writer.backlog(), 0u);
        EXPECT_EQ(fileText(dir / "docs" / "bestPercent.txt"), "12");
        EXPECT_EQ(fileText(dir / "docs" / "currentPercent.txt"), "3");
    }
    // In the order they were made.
    const std::vector<std::pair<std::string, std::string>> order = {
        {"bestPercent.txt", "11"}, {"bestPercent.txt", "12"}, {"currentPercent.txt", "3"}};
    EXPECT_EQ(disk.written(), order);

    trace.flush();
    std::ifstream in(dir / "trace.jsonl");
    std::vector<std::string> texts;
    for (std::string line; std::getline(in, line);) {
        const nlohmann::json event = nlohmann::json::parse(line);
        EXPECT_EQ(event["ev"], "write");
        EXPECT_FALSE(event.contains("ok")) << line;
        texts.push_back(event["text"]);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"10", "11", "12", "3"}));
}

TEST(SaveWriter, QuittingWaitsUntilEveryWriteIsOnDisk) {
    const fs::path dir = freshDir();
    Documents documents(dir.string(), nullptr);
    {
        // A slow disk: every write takes 20 ms.
        SaveWriter writer(documents, [&documents](const DocumentUpdate& update) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            return documents.store(update);
        });
        for (int i = 1; i <= 5; ++i) documents.replace("totalAttempt.txt", std::to_string(i));
        documents.replace("completions.txt", "2");
    }
    EXPECT_EQ(fileText(dir / "totalAttempt.txt"), "5");
    EXPECT_EQ(fileText(dir / "completions.txt"), "2");
    // No temporary file is left, and reads go to the disk again.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir)) ++files;
    EXPECT_EQ(files, 2);
    EXPECT_TRUE(documents.replace("completions.txt", "3"));
    EXPECT_EQ(fileText(dir / "completions.txt"), "3");
}

TEST(SaveWriter, AWriteTheDiskRefusesIsSaidAndTheGamePlaysOn) {
    const fs::path dir = freshDir();
    std::ofstream(dir / "plain") << "a regular file where a directory should be";
    Documents documents((dir / "plain" / "docs").string(), nullptr);
    std::vector<std::string> warnings;
    documents.setWarningSink([&warnings](const std::string& line) { warnings.push_back(line); });
    {
        SaveWriter writer(documents);
        // Taken for saving; the disk's answer comes later, on the writer's thread.
        EXPECT_TRUE(documents.replace("bestPercent.txt", "40"));
        writer.flush();
        // It stays pending, and reads see it, until a later save gets it to the disk.
        EXPECT_EQ(documents.readText("bestPercent.txt"), "40");
        EXPECT_EQ(documents.pendingCount(), 1u);
    }
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("bestPercent.txt"), std::string::npos) << warnings[0];
    EXPECT_FALSE(documents.finish());
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[1].find("newest values are lost"), std::string::npos) << warnings[1];
}

TEST(SaveWriter, AKillAtAnyMomentLeavesTheOldOrTheNewValue) {
    const fs::path dir = freshDir();
    for (int round = 0; round < 20; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Documents documents(dir.string(), nullptr);
            SaveWriter writer(documents);
            for (long i = 1;; ++i) {
                documents.replace("totalAttempt.txt", std::to_string(i));
                if (i % 8 == 0) writer.flush();
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500 + 731 * round % 9000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        const std::optional<std::string> text = fileText(dir / "totalAttempt.txt");
        if (!text) continue;  // killed before its first save
        ASSERT_FALSE(text->empty()) << "round " << round;
        for (const char c : *text) ASSERT_TRUE(c >= '0' && c <= '9') << "round " << round << ": " << *text;
    }
}

}  // namespace
}  // namespace drift
