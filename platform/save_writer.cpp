/*
 * Queues document writes and carries them out in order on one worker thread. Each accepted write
 * is recorded twice under the mutex: in queue_ as work to do, and in unsaved_ as the file's newest
 * text, which pending returns. The mutex is released during the store itself, so accept and
 * pending do not wait for the disk.
 */
#include "platform/save_writer.h"

namespace drift {

SaveWriter::SaveWriter(Documents& documents, Store store) : documents_(documents), store_(std::move(store)) {
    if (!store_)
        store_ = [this](const std::string& file, const std::string& text) { return documents_.store(file, text); };
    // Started only once store_ is set, because run calls it.
    thread_ = std::thread([this] { run(); });
    documents_.setWriteQueue(this);
}

SaveWriter::~SaveWriter() {
    // Detaching comes first, so no new writes are handed over while the worker empties the queue.
    documents_.setWriteQueue(nullptr);
    {
        std::lock_guard<std::mutex> guard(mutex_);
        stopping_ = true;
    }
    work_.notify_one();
    thread_.join();
}

void SaveWriter::accept(const std::string& file, const std::string& text) {
    {
        std::lock_guard<std::mutex> guard(mutex_);
        queue_.emplace_back(file, text);
        // Two quick writes to one file leave the second text with count 2; finishing the first
        // lowers it to 1, and pending still returns the second.
        auto& [newest, count] = unsaved_[file];
        newest = text;
        ++count;
        ++backlog_;
    }
    work_.notify_one();
}

std::optional<std::string> SaveWriter::pending(const std::string& file) const {
    std::lock_guard<std::mutex> guard(mutex_);
    auto it = unsaved_.find(file);
    if (it == unsaved_.end()) return std::nullopt;
    return it->second.first;
}

void SaveWriter::flush() {
    std::unique_lock<std::mutex> lock(mutex_);
    // Tests backlog_ rather than queue_, since the write in progress has already left the queue.
    finished_.wait(lock, [this] { return backlog_ == 0; });
}

std::size_t SaveWriter::backlog() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return backlog_;
}

void SaveWriter::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        // Stopping only once the queue is empty: every write taken reaches the disk.
        work_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;
        const std::pair<std::string, std::string> job = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        store_(job.first, job.second);
        lock.lock();
        // The file's value stays pending until its newest write is done, so a read in between
        // never sees an older value from the disk.
        auto it = unsaved_.find(job.first);
        if (it != unsaved_.end() && --it->second.second == 0) unsaved_.erase(it);
        --backlog_;
        if (backlog_ == 0) finished_.notify_all();
    }
}

}  // namespace drift
