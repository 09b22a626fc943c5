#pragma once

#ifndef _WIN32

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

// Opening a pipe for reading waits until a writer comes. Should the code under test wait
// so, this writer comes after a while, so that the test fails where it would otherwise hang.
class PipeWriterOnTimeout {
public:
    explicit PipeWriterOnTimeout(std::string path)
        : path_(std::move(path)), writer_([this] {
              std::unique_lock lock(mutex_);
              if (!finished_.wait_for(lock, std::chrono::seconds(30), [this] { return done_; })) {
                  waited_ = true;
                  std::ofstream(path_) << "x";
              }
          }) {}
    ~PipeWriterOnTimeout() {
        if (writer_.joinable())
            finish();
    }

    // Whether the code under test had to wait for the writer.
    bool finish() {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        finished_.notify_one();
        writer_.join();
        return waited_;
    }

private:
    std::string path_;
    std::mutex mutex_;
    std::condition_variable finished_;
    bool done_ = false;
    bool waited_ = false;
    std::thread writer_;
};

#endif
