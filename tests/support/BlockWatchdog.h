#pragma once
// Ends the test program when a step that must return at once blocks instead (an open of a FIFO,
// say): a blocked call cannot fail an assertion, so a watchdog thread aborts with a message.

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

class BlockWatchdog {
public:
    BlockWatchdog(std::string what, std::chrono::seconds limit)
        : what_(std::move(what)), thread_([this, limit] { Watch(limit); })
    {
    }
    ~BlockWatchdog()
    {
        {
            const std::lock_guard lock(mutex_);
            done_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }
    BlockWatchdog(const BlockWatchdog&) = delete;
    BlockWatchdog& operator=(const BlockWatchdog&) = delete;

private:
    void Watch(std::chrono::seconds limit)
    {
        std::unique_lock lock(mutex_);
        if (wake_.wait_for(lock, limit, [this] { return done_; }))
            return;
        std::fprintf(stderr, "blocked for %lld s: %s\n", static_cast<long long>(limit.count()), what_.c_str());
        std::abort();
    }

    std::string what_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    std::thread thread_;
};
