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
/// is attached, Documents traces each update when the game makes it and hands it over here; this
/// thread then stores it in the same all-or-nothing form as Documents::store does, one update
/// after another in the order they were made. Every read through the Documents sees the newest
/// value written, also while it is still being saved. Destroying the writer (however the game
/// quits) waits until every update it took is on disk; a wait of more than a second is said once
/// on the warning sink, so that a game whose window has gone does not seem to hang.
class SaveWriter : public WriteQueue {
public:
    /// What stores one update on the writer's thread; Documents::store unless a test puts in its own.
    using Store = std::function<bool(const DocumentUpdate& update)>;

    /// Starts the thread and attaches the writer to documents.
    explicit SaveWriter(Documents& documents, Store store = {});
    /// Detaches from the documents, finishes every write taken and stops the thread.
    ~SaveWriter() override;
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    void accept(const DocumentUpdate& update) override;
    std::optional<std::string> pending(const std::string& file) const override;

    /// Waits until every update taken so far is on disk (or has failed).
    void flush();
    /// Updates taken and not finished yet, the one being written included.
    std::size_t backlog() const;

private:
    void run();

    Documents& documents_;
    Store store_;
    mutable std::mutex mutex_;
    std::condition_variable work_, finished_;
    std::deque<DocumentUpdate> queue_;
    /// Per file: the newest text taken and how many of its writes are not finished.
    std::map<std::string, std::pair<std::string, int>> unsaved_;
    std::size_t backlog_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace drift
