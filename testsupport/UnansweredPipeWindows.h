// A named pipe that nobody ever writes: the Windows counterpart of a FIFO without a
// writer, for tests that a program refuses it by name. A program that opened it all the
// same would wait in its read for ever; the pipe hangs up after a bound, so that such a
// program ends (and fails its test) instead of keeping the test waiting.
#pragma once

#include <windows.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace test_support {

class UnansweredPipe {
  public:
    // `\\.\pipe\<stem>_<process id>`, hung up after `seconds` or when the pipe goes.
    UnansweredPipe(const std::string& stem, double seconds)
        : name_("\\\\.\\pipe\\" + stem + "_" + std::to_string(GetCurrentProcessId())),
          server_(
              CreateNamedPipeA(name_.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_WAIT, 1, 0, 0, 0, nullptr)),
          hangUp_([this, seconds] {
              std::unique_lock<std::mutex> lock(mutex_);
              done_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return gone_; });
              DisconnectNamedPipe(server_);
          }) {}
    ~UnansweredPipe() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            gone_ = true;
        }
        done_.notify_one();
        hangUp_.join();
        if (server_ != INVALID_HANDLE_VALUE) CloseHandle(server_);
    }
    UnansweredPipe(const UnansweredPipe&) = delete;
    UnansweredPipe& operator=(const UnansweredPipe&) = delete;

    bool made() const { return server_ != INVALID_HANDLE_VALUE; }
    const std::string& name() const { return name_; }

  private:
    std::string name_;
    HANDLE server_;
    std::mutex mutex_;
    std::condition_variable done_;
    bool gone_ = false;
    std::thread hangUp_;
};

}  // namespace test_support
