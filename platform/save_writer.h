#pragma once
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "platform/documents.h"

namespace drift {

/// Saves the documents on a thread of its own, so that a slow disk never stalls a frame. While it
/// is attached, Documents::replace traces each write when the game makes it and hands it over
/// here; this thread then writes it in the same atomic form (temporary file, fsync, rename,
/// directory fsync), one after another in the order they were made. Every read through the
/// Documents sees the newest value written, also while it is still being saved. Destroying the
/// writer (however the game quits) waits until every write it took is on disk.
class SaveWriter : public WriteQueue {
public:
    /// What does one write on the writer's thread; Documents::store unless a test puts in its own.
    using Store = std::function<bool(const std::string& file, const std::string& text)>;

    /// Starts the thread and attaches the writer to documents.
    explicit SaveWriter(Documents& documents, Store store = {});
    /// Detaches from the documents, finishes every write taken and stops the thread.
    ~SaveWriter() override;
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    void accept(const std::string& file, const std::string& text) override;
    std::optional<std::string> pending(const std::string& file) const override;

    /// Waits until every write taken so far is on disk (or has failed).
    void flush();
    /// Writes taken and not finished yet, the one being written included.
    std::size_t backlog() const;

private:
    void run();

    Documents& documents_;
    Store store_;
    mutable std::mutex mutex_;
    std::condition_variable work_, finished_;
    std::deque<std::pair<std::string, std::string>> queue_;
    /// Per file: the newest text taken and how many of its writes are not finished.
    std::map<std::string, std::pair<std::string, int>> unsaved_;
    std::size_t backlog_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace drift
