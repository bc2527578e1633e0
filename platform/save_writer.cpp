#include "platform/save_writer.h"

#include <chrono>

#include "platform/warnings.h"

namespace drift {

SaveWriter::SaveWriter(Documents& documents, Store store) : documents_(documents), store_(std::move(store)) {
    if (!store_) store_ = [this](const DocumentUpdate& update) { return documents_.store(update); };
    thread_ = std::thread([this] { run(); });
    documents_.setWriteQueue(this);
}

SaveWriter::~SaveWriter() {
    documents_.setWriteQueue(nullptr);
    {
        std::unique_lock<std::mutex> lock(mutex_);
        stopping_ = true;
        work_.notify_one();
        // A disk that stalls (a slow network folder, a dying drive) keeps the process alive after
        // its window has gone: say what it is waiting for.
        if (!finished_.wait_for(lock, std::chrono::seconds(1), [this] { return backlog_ == 0; }))
            warn("still saving to " + documents_.dir() + " (" + std::to_string(backlog_) +
                 " update(s) left); the disk is slow to answer");
    }
    work_.notify_one();
    thread_.join();
}

void SaveWriter::accept(const DocumentUpdate& update) {
    {
        std::lock_guard<std::mutex> guard(mutex_);
        queue_.push_back(update);
        for (const auto& [file, text] : update) {
            auto& [newest, count] = unsaved_[file];
            newest = text;
            ++count;
        }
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
        const DocumentUpdate job = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        store_(job);
        lock.lock();
        // A file's value stays pending here until its newest write is done, so a read in between
        // never sees an older value from the disk (a write that failed stays pending in the
        // Documents, which reads see next).
        for (const auto& entry : job) {
            auto it = unsaved_.find(entry.first);
            if (it != unsaved_.end() && --it->second.second == 0) unsaved_.erase(it);
        }
        --backlog_;
        if (backlog_ == 0) finished_.notify_all();
    }
}

}  // namespace drift
